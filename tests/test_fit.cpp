/*
 * Tests, with Qt Test, how triaxial points are picked from tab-separated text, fitted by the
 * Mohr-Coulomb and Hoek-Brown criteria, refused with a message, and used, drawn and saved by a
 * document. Helpers in the anonymous namespace build exact point text from known curves, unwrap a
 * fit outcome that is either a fit or a Message, and compare numbers by relative tolerance. The
 * pure tests pass SelectPoints output straight to FitMohrCoulomb or FitHoekBrown. The document
 * tests go through a DocumentFixture that opens a written points file and records events; forget()
 * clears the record before the step under check, so only that step's events are compared.
 * Data-driven tests pair a _data slot that adds rows with a same-named slot that fetches each
 * column.
 */
#include "core/criteria/fit.h"
#include "core/criteria/band_lines.h"
#include "core/criteria/fit_bands.h"
#include "core/document/chart_data.h"
#include "core/document/plot_legend.h"
#include "core/document/project_file.h"
#include "core/points/point_selection.h"
#include "document_fixture.h"

#include <QtTest>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace tq;

// QTest::addColumn and QFETCH need these types registered as metatypes before they can carry them
// as columns of a data row.
Q_DECLARE_METATYPE(tq::HoekBrownMethod)
Q_DECLARE_METATYPE(tq::HoekBrownOptions)

namespace {

// Points lines "sigma1 TAB sigma3 TAB type" with CR LF, the numbers written in full.
std::string PointsText(const std::vector<std::pair<double, double>>& points, const char* type = "i")
{
    std::string text;
    // Each pair is (sigma1, sigma3); 17 significant digits in 'g' format round-trip a double, so
    // the parsed point equals the computed one and exact fits stay exact.
    for (const auto& [sig1, sig3] : points)
        text += QString::number(sig1, 'g', 17).toStdString() + '\t' + QString::number(sig3, 'g', 17).toStdString() + '\t' +
                type + "\r\n";
    return text;
}

// Five points on sigma1 = sigma3 + sqrt(m·ucs·sigma3 + s·ucs²); e.g. ucs 100, m 10, s 1 at sigma3
// 5 gives 5 + sqrt(15000) ≈ 127.47, and at sigma3 0 with s 1 the point is (ucs, 0).
std::vector<std::pair<double, double>> IntactHoekBrown(double ucs, double m, double s = 1)
{
    std::vector<std::pair<double, double>> points;
    for (const double sig3 : {0.0, 5.0, 10.0, 20.0, 40.0})
        points.push_back({sig3 + std::sqrt(m * ucs * sig3 + s * ucs * ucs), sig3});
    return points;
}

// Points on sigma1 = sigma3 + sqrt(100 sigma3 + 1e-9): a curve whose UCS is 3.2e-5 MPa.
std::vector<std::pair<double, double>> DegenerateHoekBrown()
{
    std::vector<std::pair<double, double>> points;
    // The sigma3 values are squares, so the root is just above 10, 20, 30, 40, 50 and sigma1 just
    // above 11, 24, 39, 56, 75.
    for (const double sig3 : {1.0, 4.0, 9.0, 16.0, 25.0})
        points.push_back({sig3 + std::sqrt(100 * sig3 + 1e-9), sig3});
    return points;
}

// Granite-like triaxial results with scatter, sigma1 TAB sigma3. The reference figures below were
// computed once from these very numbers, outside this program: the straight lines as exact
// rational least squares (Python's fractions), the least-squares Hoek-Brown fit on sigma1 by a
// Gauss-Newton iteration from the linear start, converged to 1e-14 (s = 1).
const std::string kNoisyTable = "112.4\t0\ti\r\n127.9\t0\ti\r\n136.2\t2\ti\r\n148.1\t5\ti\r\n157.6\t5\ti\r\n"
                                "171.3\t10\ti\r\n186.0\t10\ti\r\n209.5\t15\ti\r\n222.4\t20\ti\r\n276.8\t30\ti\r\n"
                                "301.9\t40\ti\r\n";
// mc* are the Mohr-Coulomb intercept, slope, R² and standard error; linear* the Hoek-Brown
// regression fit, with linearRegressionR2 checked against the fit's linearR2 and linearR2 against
// its r2; lsq* the least-squares fit.
struct Reference {
    double mcStrength = 128.212233695652, mcFactor = 4.669820652174, mcR2 = 0.978348766607, mcError = 9.470785173338;
    double linearUcs = 122.010785386143, linearM = 11.504593848288, linearRegressionR2 = 0.984242340026,
           linearR2 = 0.988738559885;
    double lsqUcs = 121.229078213387, lsqM = 11.679583151800, lsqR2 = 0.988806486519;
} const kReference;

// The tolerance is relative to expected, e.g. 100 with 1e-11 allows 1e-9; an expected 0 passes
// only on exact equality.
bool Near(double actual, double expected, double relative)
{
    return std::abs(actual - expected) <= relative * std::abs(expected);
}

// On failure prints the expression text and both values to 15 digits; actual is evaluated twice,
// so it must have no side effects.
#define QVERIFY_NEAR(actual, expected, relative)                                                                   \
    QVERIFY2(Near(actual, expected, relative),                                                                     \
             qPrintable(QString("%1 is %2, expected %3").arg(#actual).arg(actual, 0, 'g', 15).arg(expected, 0, 'g', 15)))

template <typename Fit>
Fit Fitted(const FitOutcome<Fit>& outcome)
{
    // A refusal ends the whole run through qFatal with its text, so tests that expect a fit can
    // just call Fitted; std::get is reached only when the outcome holds no Message.
    if (const auto* refusal = std::get_if<Message>(&outcome))
        qFatal("refused: %s", refusal->text.c_str());
    return std::get<Fit>(outcome);
}

// The default fixedS of 1 holds s at 1; nullopt frees s, which FitHoekBrown accepts only with
// heldUcs set, as the refusal rows show. Fields not set here keep their HoekBrownOptions defaults.
HoekBrownOptions Options(HoekBrownMethod method, std::optional<double> fixedS = 1.0,
                         std::optional<double> heldUcs = std::nullopt)
{
    HoekBrownOptions options;
    options.method = method;
    options.fixedS = fixedS;
    options.heldUcs = heldUcs;
    return options;
}

} // namespace

// Each private slot runs as one test; a slot named with _data supplies rows to the slot of the
// same name.
class FitTest : public QObject {
    Q_OBJECT
private slots:
    // A fit takes every line of the chosen types with two whole numbers and sigma1 >= sigma3,
    // inside the chart or far outside it; headings and slips are left out and counted.
    void selectionLeavesOutWhatIsNoPoint()
    {
        // Expected from this text: three not-numbers (the heading, "12,5", the empty field), one
        // with sigma1 below sigma3 ("20 30"), while the empty and two-field lines are skipped
        // uncounted and "I" and "F" are picked like "i" and "f".
        const std::string text = "Sig1\tSig3\tType\r\n"   // a heading: not numbers
                                 "\r\n"                    // empty: no type field, skipped
                                 "150\t20\ti\r\n"
                                 " 90 \t 5\tb\r\n"         // spaces around the numbers
                                 "1e4\t-300\tf\r\n"        // far outside the chart
                                 "80\t-12.5\tx\textra\r\n" // a fourth field is ignored
                                 "12,5\t3\ti\r\n"          // a typing slip: not a number
                                 "150\t\ti\r\n"            // an empty field: not a number
                                 "20\t30\tb\r\n"           // sigma1 below sigma3
                                 "40\t40\tI\r\n"           // equal stresses are a point
                                 "60\t10\r\n"              // two fields: skipped
                                 "70\t8\tF";               // no final line break
        // PointTypes{} picks all four types, so the "x" line with its extra field is in and the
        // heading counts as not a number.
        const SelectedPoints all = SelectPoints(text, PointTypes{});
        QCOMPARE(all.sig1, (std::vector<double>{150, 90, 1e4, 80, 40, 70}));
        QCOMPARE(all.sig3, (std::vector<double>{20, 5, -300, -12.5, 40, 8}));
        QCOMPARE(all.leftOut.notNumbers, std::size_t(3));
        QCOMPARE(all.leftOut.sig1BelowSig3, std::size_t(1));
        QCOMPARE(LeftOutText(all.leftOut), std::string("left out: 3 not numbers, 1 with σ1 below σ3"));

        // Only the chosen types are looked at, so the heading (type "Type") counts only with "other".
        const SelectedPoints intact = SelectPoints(text, PointTypes{true, false, false, false});
        // Only the "i" and "I" lines: 150 and 40, with "12,5" and the empty field as its two
        // not-numbers; the "20 30" line is type b and so not counted.
        QCOMPARE(intact.sig1, (std::vector<double>{150, 40}));
        QCOMPARE(LeftOutText(intact.leftOut), std::string("left out: 2 not numbers, 0 with σ1 below σ3"));
        const SelectedPoints others = SelectPoints(text, PointTypes{false, false, false, true});
        // Only the "x" line survives; the one not-number is the heading, whose type "Type" falls
        // under other.
        QCOMPARE(others.sig1, (std::vector<double>{80}));
        QCOMPARE(others.leftOut.notNumbers, std::size_t(1));
    }

    void mohrCoulombRecoversItsLine()
    {
        std::vector<std::pair<double, double>> points;
        // Points on sigma1 = 40 + 4.5·sigma3 are exact in binary, so the fit gives R² of exactly 1
        // and a standard error printed as 0.
        for (const double sig3 : {0.0, 5.0, 10.0, 20.0, 40.0})
            points.push_back({40 + 4.5 * sig3, sig3});
        const MohrCoulombFit fit = Fitted(FitMohrCoulomb(SelectPoints(PointsText(points), PointTypes{})));
        QCOMPARE(fit.points, std::size_t(5));
        QCOMPARE(FitValueText(fit.strength), std::string("40"));
        QCOMPARE(FitValueText(fit.factor), std::string("4.5"));
        QCOMPARE(fit.r2, 1.0);
        QCOMPARE(FitValueText(*fit.standardError), std::string("0"));
    }

    void mohrCoulombThroughTwoPointsHasNoStandardError()
    {
        // Through (0, 100) and (10, 140) the line has slope 40/10 = 4; two points fix it exactly
        // and leave nothing to measure scatter, so standardError stays empty.
        const MohrCoulombFit fit = Fitted(FitMohrCoulomb(SelectPoints("100\t0\ti\r\n140\t10\ti\r\n", PointTypes{})));
        QCOMPARE(FitValueText(fit.factor), std::string("4"));
        QCOMPARE(fit.standardError, std::nullopt);
    }

    void hoekBrownRecoversIntactRock_data()
    {
        QTest::addColumn<HoekBrownMethod>("method");
        // One row per Hoek-Brown method, so both must recover the same made curve.
        QTest::newRow("linear regression") << HoekBrownMethod::LinearRegression;
        QTest::newRow("least squares on sigma1") << HoekBrownMethod::LeastSquares;
    }
    void hoekBrownRecoversIntactRock()
    {
        QFETCH(HoekBrownMethod, method);
        // ucs 100 and m 10 with s 1; s comes back as exactly 1 because Options holds it fixed, and
        // linearR2 is reported only by the regression method.
        const SelectedPoints points = SelectPoints(PointsText(IntactHoekBrown(100, 10)), PointTypes{});
        const HoekBrownFit fit = Fitted(FitHoekBrown(points, Options(method)));
        QCOMPARE(fit.points, std::size_t(5));
        QCOMPARE(FitValueText(fit.ucs), std::string("100"));
        QCOMPARE(FitValueText(fit.m), std::string("10"));
        QCOMPARE(fit.s, 1.0);
        QCOMPARE(FitValueText(fit.r2), std::string("1"));
        QCOMPARE(fit.linearR2.has_value(), method == HoekBrownMethod::LinearRegression);
    }

    void noisyTableMatchesAnIndependentComputation()
    {
        const SelectedPoints points = SelectPoints(kNoisyTable, PointTypes{});
        // All eleven table lines are type i with valid numbers, so none is left out.
        QCOMPARE(points.count(), std::size_t(11));

        const MohrCoulombFit mc = Fitted(FitMohrCoulomb(points));
        QVERIFY_NEAR(mc.strength, kReference.mcStrength, 1e-11);
        QVERIFY_NEAR(mc.factor, kReference.mcFactor, 1e-11);
        QVERIFY_NEAR(mc.r2, kReference.mcR2, 1e-11);
        QVERIFY_NEAR(*mc.standardError, kReference.mcError, 1e-11);

        const HoekBrownFit linear = Fitted(FitHoekBrown(points, Options(HoekBrownMethod::LinearRegression)));
        QVERIFY_NEAR(linear.ucs, kReference.linearUcs, 1e-11);
        QVERIFY_NEAR(linear.m, kReference.linearM, 1e-11);
        QVERIFY_NEAR(*linear.linearR2, kReference.linearRegressionR2, 1e-11);
        QVERIFY_NEAR(linear.r2, kReference.linearR2, 1e-11);

        const HoekBrownFit lsq = Fitted(FitHoekBrown(points, Options(HoekBrownMethod::LeastSquares)));
        // The iterative fit is held to 1e-8 on ucs and m but 1e-10 on R², which moves only to
        // second order near the minimum; iterations > 0 shows the solver took at least one step.
        QVERIFY_NEAR(lsq.ucs, kReference.lsqUcs, 1e-8);
        QVERIFY_NEAR(lsq.m, kReference.lsqM, 1e-8);
        QVERIFY_NEAR(lsq.r2, kReference.lsqR2, 1e-10);
        QVERIFY(lsq.iterations > 0);
    }

    // With s free the curve depends on sigma-ci, m and s only through m*sigma-ci and
    // s*sigma-ci^2, so s is fitted only with sigma-ci held; then m and s come out as made.
    void heldUcsFitsMAndS()
    {
        // Made with ucs 100, m 2, s 0.1: sigma1 = sigma3 + sqrt(200·sigma3 + 1000), e.g. 31.62 at
        // sigma3 0. fixedS nullopt frees s and heldUcs 100 holds ucs, so ucs must come back as
        // exactly 100.
        const auto made = IntactHoekBrown(100, 2, 0.1);
        const HoekBrownFit fit = Fitted(FitHoekBrown(SelectPoints(PointsText(made), PointTypes{}),
                                                     Options(HoekBrownMethod::LeastSquares, std::nullopt, 100.0)));
        QCOMPARE(fit.ucs, 100.0);
        QVERIFY_NEAR(fit.m, 2.0, 1e-9);
        QVERIFY_NEAR(fit.s, 0.1, 1e-9);
        // Checks the fitted curve itself through HoekBrownSig1, not only the parameters, at each
        // made point.
        for (const auto& [sig1, sig3] : made)
            QVERIFY_NEAR(HoekBrownSig1(sig3, fit.ucs, fit.m, fit.s), sig1, 1e-9);

        // Through scattered points, with sigma-ci held at the best one for s = 1, the solver
        // finds that very curve again.
        const HoekBrownFit noisy = Fitted(FitHoekBrown(SelectPoints(kNoisyTable, PointTypes{}),
                                                       Options(HoekBrownMethod::LeastSquares, std::nullopt, kReference.lsqUcs)));
        // The solver must iterate from its start and still land on m of the s = 1 fit with s at 1.
        QVERIFY(noisy.iterations > 0);
        QVERIFY_NEAR(noisy.m, kReference.lsqM, 1e-7);
        QVERIFY_NEAR(noisy.s, 1.0, 1e-7);
        QVERIFY_NEAR(noisy.r2, kReference.lsqR2, 1e-10);
    }

    void refusals_data()
    {
        // criterion is "MC" or "HB"; options matter only for HB rows, and message is the exact
        // text of the expected refusal.
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("points");
        QTest::addColumn<HoekBrownOptions>("options");
        QTest::addColumn<QString>("message");
        const HoekBrownOptions linear = Options(HoekBrownMethod::LinearRegression);
        const HoekBrownOptions lsq = Options(HoekBrownMethod::LeastSquares);
        // Least squares with s free and ucs held at 100.
        const HoekBrownOptions free = Options(HoekBrownMethod::LeastSquares, std::nullopt, 100.0);
        const QString sNeedsUcs = "s can be fitted only with σci known: σ1 depends on σci, m and s only through m·σci and s·σci²";
        // Lines end in bare LF here, which SelectPoints takes as well as CR LF.
        const QString threePoints = "100\t0\ti\n150\t10\ti\n190\t20\ti\n";

        // Empty text gives no points at all.
        QTest::newRow("MC without points") << "MC" << "" << linear << "too few points to fit: 0 (at least 2 are needed)";
        // The heading is not a number and "20 30" has sigma1 below sigma3, leaving one point.
        QTest::newRow("MC one point, the rest no points") << "MC" << "Sig1\tSig3\tType\n100\t0\ti\n20\t30\ti\n" << linear
                                                        << "too few points to fit: 1 (at least 2 are needed)";
        // With no spread in sigma3 the slope of sigma1 against sigma3 has no value.
        QTest::newRow("MC all sigma3 equal") << "MC" << "100\t0.1\ti\n120\t0.1\ti\n130\t0.1\ti\n" << linear
                                             << "all points have the same σ3: σ1 cannot be fitted against σ3";
        // Slopes of -1 here and 0 in the next row are both refused, so the slope must be above 0.
        QTest::newRow("MC falling") << "MC" << "100\t0\ti\n90\t10\ti\n" << linear << "the points do not rise with σ3";
        QTest::newRow("MC level") << "MC" << "100\t0\ti\n100\t10\ti\n100\t20\ti\n" << linear << "the points do not rise with σ3";
        // Through (5, 10) and (10, 30): slope 20/5 = 4, intercept 10 − 4·5 = −10, at or below 0.
        QTest::newRow("MC below the origin") << "MC" << "10\t5\ti\n30\t10\ti\n" << linear
                                             << "the line meets σ3 = 0 at or below σ1 = 0";
        // Squares of 1e200 exceed the largest double, so sums of squares cannot be formed.
        QTest::newRow("MC too large") << "MC" << "1e200\t0\ti\n3e200\t1e200\ti\n" << linear
                                      << "the numbers of the points are too large to fit";

        // The regression method with s free and no held ucs is refused for s before any fitting.
        QTest::newRow("HB s free, sigma-ci fitted") << "HB" << threePoints << Options(HoekBrownMethod::LinearRegression, std::nullopt)
                                                    << sNeedsUcs;
        QTest::newRow("HB fixed s of 0") << "HB" << threePoints << Options(HoekBrownMethod::LeastSquares, 0.0)
                                         << "s must be a number above 0";
        // The limits differ by method: two points here, and a separate wording with s free below.
        QTest::newRow("HB one point") << "HB" << "100\t0\ti\n" << linear << "too few points to fit: 1 (at least 2 are needed)";
        QTest::newRow("HB one point, s free") << "HB" << "150\t10\ti\n" << free
                                              << "too few points to fit: 1 (at least 2 are needed with s free)";
        // Two equal sigma3 values leave the same refusal as Mohr-Coulomb.
        QTest::newRow("HB all sigma3 equal") << "HB" << "100\t5\ti\n120\t5\ti\n" << lsq
                                             << "all points have the same σ3: σ1 cannot be fitted against σ3";
        // (sigma1 - sigma3)^2 = 100, 900, 3600 at sigma3 = 0, 10, 20: the regression meets the axis below 0.
        QTest::newRow("HB negative intercept") << "HB" << "10\t0\ti\n40\t10\ti\n80\t20\ti\n" << linear
                                               << "no real σci: the points do not follow a Hoek-Brown curve";
        // The least-squares method refuses the same points with the same text.
        QTest::newRow("HB negative intercept, least squares")
            << "HB" << "10\t0\ti\n40\t10\ti\n80\t20\ti\n" << lsq << "no real σci: the points do not follow a Hoek-Brown curve";
        // y = 10000, 8100, 7225 gives slope (−15583.3 − 12166.7)/200 = −138.75; that slope is
        // m·σci, so m is negative.
        QTest::newRow("HB m below 0") << "HB" << "100\t0\ti\n100\t10\ti\n105\t20\ti\n" << linear
                                      << "m comes out at 0 or below: the points do not follow a Hoek-Brown curve";
        // sigma1 = sigma3 + sqrt(1000*sigma3 - 100): with sigma-ci held at 10, s comes out at -1.
        QTest::newRow("HB free s below 0") << "HB" << PointsText({{31, 1}, {75, 5}, {10 + std::sqrt(9900.0), 10}}).c_str()
                                           << Options(HoekBrownMethod::LeastSquares, std::nullopt, 10.0)
                                           << "s comes out below 0: the points do not follow a Hoek-Brown curve";
        QTest::newRow("HB too large") << "HB" << "1e200\t0\ti\n3e200\t1e200\ti\n" << linear
                                      << "the numbers of the points are too large to fit";
        // (sigma1 - sigma3)^2 = 100 sigma3 + 1e-9: UCS 3.2e-5, which the box would hold as 0.
        const QString ucsNearZero = PointsText(DegenerateHoekBrown()).c_str();
        // sqrt(1e-9) ≈ 3.16e-5 reads as 0.0000, so the refusal comes from rounding, not from a
        // negative value.
        QTest::newRow("HB UCS rounds to 0") << "HB" << ucsNearZero << linear
                                            << "UCS comes out at 0 in 4 decimals: the curve would be σ1 = σ3";
        QTest::newRow("HB UCS rounds to 0, least squares") << "HB" << ucsNearZero << lsq
                                                           << "UCS comes out at 0 in 4 decimals: the curve would be σ1 = σ3";
    }
    void refusals()
    {
        QFETCH(QString, criterion);
        QFETCH(QString, points);
        QFETCH(HoekBrownOptions, options);
        QFETCH(QString, message);
        const SelectedPoints selected = SelectPoints(points.toStdString(), PointTypes{});
        // Runs at once and yields the Message of a refusal or nullopt for a fit; the two branches
        // exist because the two fits return different outcome types.
        const auto refusal = [&]() -> std::optional<Message> {
            if (criterion == "MC") {
                const auto outcome = FitMohrCoulomb(selected);
                return std::holds_alternative<Message>(outcome) ? std::optional(std::get<Message>(outcome)) : std::nullopt;
            }
            const auto outcome = FitHoekBrown(selected, options);
            return std::holds_alternative<Message>(outcome) ? std::optional(std::get<Message>(outcome)) : std::nullopt;
        }();
        // A fit where a refusal was expected fails here; every refusal row must also carry the
        // title "Fit".
        QVERIFY(refusal);
        QCOMPARE(QString::fromStdString(refusal->text), message);
        QCOMPARE(refusal->title, std::string("Fit"));
    }

    // "Use" types R and K as the command line prints them, and Plot MC then derives the very
    // cohesion and friction angle the fit showed.
    void documentUsesAMohrCoulombFit()
    {
        DocumentFixture f;
        QTemporaryDir dir;
        // The heading line gives the one not-number checked below; the points lie on sigma1 = 40 +
        // 4.5·sigma3.
        f.doc.openFile(WritePointsFile(dir, "mc.txt", "Sig1\tSig3\tType\r\n" + PointsText({{40, 0}, {62.5, 5}, {85, 10}, {130, 20}})));
        f.set(ParameterBox::RockmassStrength, "100");
        f.set(ParameterBox::StrengthFactor, "4");
        f.doc.plotMohrCoulomb();
        // Clears the events of opening, setting R and K and plotting, so only useFit's writes are
        // compared.
        f.forget();

        const auto fit = f.doc.fitMohrCoulomb(PointTypes{});
        QVERIFY(fit);
        QCOMPARE(fit->leftOut.notNumbers, std::size_t(1));
        f.doc.useFit(*fit);
        // useFit writes R and K and empties S, C and F in this order, so old values cannot
        // contradict the fit.
        QCOMPARE(f.events, (QStringList{"R=40", "S=", "C=", "F=", "K=4.5"}));
        const std::size_t drawn = f.drawnAfterFrame().size();
        f.doc.plotMohrCoulomb();
        QCOMPARE(f.messages(), QStringList());
        QCOMPARE(f.text(ParameterBox::Cohesion), QString::fromStdString(NumberText(fit->angles.cohesion)));
        QCOMPARE(f.text(ParameterBox::FrictionAngle), QString::fromStdString(NumberText(fit->angles.frictionAngle)));
        // Cohesion = R/(2·sqrt K) = 40/(2·2.12132) ≈ 9.4281; the angle follows from sin φ = (K −
        // 1)/(K + 1) = 3.5/5.5, about 39.5°.
        QCOMPARE(f.text(ParameterBox::Cohesion), QString("9.4281"));
        // Plotting again adds exactly two primitives past the frame.
        QCOMPARE(f.drawnAfterFrame().size(), drawn + 2);
    }

    void documentUsesAHoekBrownFit()
    {
        DocumentFixture f;
        QTemporaryDir dir;
        // Exact points with ucs 100, m 10, s 1, so useFit writes whole numbers to U, m and s.
        f.doc.openFile(WritePointsFile(dir, "hb.txt", PointsText(IntactHoekBrown(100, 10))));
        f.forget();
        const auto fit = f.doc.fitHoekBrown(PointTypes{}, Options(HoekBrownMethod::LeastSquares));
        QVERIFY(fit);
        f.doc.useFit(*fit);
        QCOMPARE(f.events, (QStringList{"U=100", "m=10", "s=1"}));
        f.doc.plotHoekBrown();
        QCOMPARE(f.messages(), QStringList());
        QVERIFY(f.drawnAfterFrame().size() > 2); // the cutoff and the curve
    }

    void documentShowsARefusalAndWritesNothing()
    {
        DocumentFixture f;
        QTemporaryDir dir;
        // One i and one b line: with intact only, one point is left; the s-free Hoek-Brown call
        // has both points but is refused for s.
        f.doc.openFile(WritePointsFile(dir, "one.txt", "100\t0\ti\r\n150\t10\tb\r\n"));
        f.forget();
        QVERIFY(!f.doc.fitMohrCoulomb(PointTypes{true, false, false, false}));
        QVERIFY(!f.doc.fitHoekBrown(PointTypes{}, Options(HoekBrownMethod::LinearRegression, std::nullopt)));
        // Each refusal shows one message titled "Fit" and no parameter box is written.
        QCOMPARE(f.events, (QStringList{Msg("too few points to fit: 1 (at least 2 are needed)", "Fit"),
                                        Msg("s can be fitted only with σci known: σ1 depends on σci, m and s only "
                                            "through m·σci and s·σci²", "Fit")}));
    }

    // The document leaves out the lines chosen, draws a fit's bands dashed as four plots that the
    // data, the legend and a project name, and keeps both in a project.
    void documentDrawsBandsAndLeavesOutLines()
    {
        DocumentFixture f;
        QTemporaryDir dir;
        f.doc.openFile(WritePointsFile(dir, "granite.txt", kNoisyTable));
        f.doc.setMaximumText(ChartMaximum::Sig1, "400");
        // Stored sorted with the duplicate 3 dropped; 11 is the last of the table's eleven lines,
        // so the numbers count from 1.
        f.doc.setFitLeftOut(FitCriterion::MohrCoulomb, {11, 3, 3});
        QCOMPARE(f.doc.fitLeftOut(FitCriterion::MohrCoulomb), (std::vector<std::size_t>{3, 11}));
        // The left-out lines are kept per criterion; Hoek-Brown's stays empty.
        QVERIFY(f.doc.fitLeftOut(FitCriterion::HoekBrown).empty());
        const auto fit = f.doc.fitMohrCoulomb(PointTypes{});
        // Eleven lines minus the two chosen gives 9, and the fit reports which were dropped.
        QCOMPARE(fit->points, std::size_t(9));
        QCOMPARE(fit->leftOutByChoice, (std::vector<std::size_t>{3, 11}));
        f.doc.useFit(*fit);
        f.doc.plotMohrCoulomb();
        // Counted before the bands, so the loop below checks only band strokes.
        const std::size_t before = f.doc.surface().primitives().size();
        f.doc.plotFitBands(BandLines(*fit, BandsOf(fit->curve)));
        // One Mohr-Coulomb plot plus four band plots, a low and a high line for each band.
        QCOMPARE(f.doc.plots().size(), std::size_t(5));
        // Dashes: no stroke of a band is longer than a dash.
        const auto& primitives = f.doc.surface().primitives();
        // Over 40 new strokes shows the bands are broken up; 0.01 allows for rounding in the
        // length.
        QVERIFY(primitives.size() > before + 40);
        for (std::size_t i = before; i < primitives.size(); ++i)
            QVERIFY(std::hypot(primitives[i].x2 - primitives[i].x1, primitives[i].y2 - primitives[i].y1) <= kBandDash + 0.01);

        const std::string csv = ChartDataCsv(f.doc.plots());
        // The low confidence line is numbered 2 in the CSV and labelled with the fitted R.
        QVERIFY(csv.find("\r\n2,mohr-coulomb-confidence-low,R=" + FitValueText(fit->strength) + " K=") != std::string::npos);
        QVERIFY(csv.find(",mohr-coulomb-prediction-high,") != std::string::npos);
        const std::vector<LegendEntry> legend = LegendEntries(f.doc.plots());
        // Three legend entries for five plots: the four band lines share two dashed entries.
        QCOMPARE(legend.size(), std::size_t(3));
        QCOMPARE(legend[1].sample, LegendEntry::Sample::Dashes);
        QCOMPARE(legend[1].text, std::string("95 % confidence band of the Mohr-Coulomb fit"));
        QCOMPARE(legend[2].text, std::string("95 % prediction band of the Mohr-Coulomb fit"));

        const DocumentState state = f.doc.state();
        // Round-trips the state through project JSON; fitLeftOut[0] is the Mohr-Coulomb list and
        // the fifth plot's band must survive unchanged.
        const auto read = ReadProject(ProjectJson(state));
        QVERIFY(std::holds_alternative<DocumentState>(read));
        const DocumentState& back = std::get<DocumentState>(read);
        QCOMPARE(back.fitLeftOut[0], (std::vector<std::size_t>{3, 11}));
        QCOMPARE((*back.plots)[4].band, (*state.plots)[4].band);
        // Opened again, the chart draws the very same dashes.
        DocumentFixture g;
        // A fresh document restored from the read state must draw the same count of primitives and
        // fit the same nine points.
        g.doc.restore(back);
        QCOMPARE(g.doc.surface().primitives().size(), f.doc.surface().primitives().size());
        QCOMPARE(g.doc.fitMohrCoulomb(PointTypes{})->points, std::size_t(9));
    }

    void solverThatRunsOutOfEvaluationsSaysSo()
    {
        HoekBrownOptions options = Options(HoekBrownMethod::LeastSquares);
        // Two evaluations are too few for the noisy table, so the solver must stop and refuse.
        options.maxEvaluations = 2;
        const auto outcome = FitHoekBrown(SelectPoints(kNoisyTable, PointTypes{}), options);
        QVERIFY(std::holds_alternative<Message>(outcome));
        const QString text = QString::fromStdString(std::get<Message>(outcome).text);
        // The iteration count varies, so only its digits are matched; the evaluation limit appears
        // verbatim.
        QVERIFY2(QRegularExpression("^the least-squares fit did not converge after \\d+ iterations \\(2 evaluations\\)$")
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
    }
};

// Runs the tests with a QCoreApplication and no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(FitTest)
#include "test_fit.moc"
