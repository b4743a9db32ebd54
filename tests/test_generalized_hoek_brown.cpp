/*
 * Tests the generalized Hoek-Brown rock-mass code: the constants and strengths computed from
 * sigci, mi, GSI and D, the equivalent Mohr-Coulomb line fitted to the curve, the rock-mass
 * modulus, the intact-rock mi table, and the curve drawn on the chart. Functions such as
 * ComputeRockMass, ReadRockMass, ReadEquivalentMohrCoulomb and DrawRockMass are called directly.
 * Document commands are driven through DocumentFixture, and its recorded events, messages, box
 * texts and drawn lines are compared afterwards. Text readers return a variant holding either the
 * value or a Message titled "Rock mass", and the refusal cases expect nothing to be drawn.
 * Independent reference formulas and distance helpers in the anonymous namespace check the drawn
 * chords against the exact curve.
 */
#include "core/criteria/generalized_hoek_brown.h"
#include "core/criteria/intact_rock_mi.h"
#include "core/text/numeric_text.h"
#include "document_fixture.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace tq;
using Box = ParameterBox;

namespace {

// Builds the texts of the four rock-mass boxes; every other field of RockMassTexts keeps its
// default, so application, depth, cutoff and modulus texts come from the struct's own
// initialisers.
RockMassTexts Texts(const char* sigci, const char* mi, const char* gsi, const char* disturbance)
{
    RockMassTexts texts;
    texts.sigci = sigci;
    texts.mi = mi;
    texts.gsi = gsi;
    texts.disturbance = disturbance;
    return texts;
}

// The published worked example as a tunnel 100 m deep.
RockMassTexts WorkedTunnel()
{
    // Base of most refusal rows, each of which alters one field of it.
    RockMassTexts texts = Texts("50", "10", "45", "0");
    texts.application = RockMassApplication::Tunnel;
    texts.depth = "100";
    return texts;
}

// Hands the numbers straight to ComputeRockMass, skipping the text reading and its checks.
RockMass Mass(double sigci, double mi, double gsi, double disturbance)
{
    return ComputeRockMass({sigci, mi, gsi, disturbance});
}

QString Five(double value)
{
    // Rounds to five significant digits before formatting, so 1.40256 becomes "1.4026" and the
    // tensile strength becomes "-0.079073", the form in which values appear in boxes and messages.
    return QString::fromStdString(NumberText(RoundToSignificant(value, 5)));
}

ChartScale Scale(const char* sig1Max, const char* sig3Max, int shift = 0)
{
    // shift defaults to 0; as the edge checks below bear out, x spans 3400 chart units over
    // sig3Max and y spans -6800 over sig1Max, so "200","100" gives 34 units per MPa on both axes.
    return ReadChartScale(sig1Max, sig3Max, shift);
}

double Sig3At(const ChartScale& scale, double x)
{
    // Inverts the chart's x mapping x = AxisX(shift) + t·sigma3 to turn a drawn x back into
    // sigma3; with shift 0 and t 34, x 17 gives 0.5.
    return (x - chart::AxisX(scale.shift)) / scale.t;
}

// The curve written out as the criterion states it, independently of the code under test.
double Sigma1(const RockMass& r, double sig3)
{
    // The power base is not clamped, so below the tensile strength it turns negative and std::pow
    // with the non-integer exponent a gives NaN; callers keep sigma3 inside the curve's range.
    return sig3 + r.input.sigci * std::pow(r.mb * sig3 / r.input.sigci + r.s, r.a);
}

// Perpendicular distance from p to the infinite line through a and b, not to the segment, computed
// as |cross(b−a, p−a)| / |b−a|.
double DistanceToLine(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // Coincident a and b fall back to the distance from a, which avoids dividing by zero.
    if (length == 0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    return std::fabs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / length;
}

// How far a point lies from a polyline, in chart units.
double DistanceToPolyline(QPointF p, const QList<QLineF>& lines)
{
    // Starts at infinity, so an empty polyline returns infinity and fails any distance bound.
    double nearest = std::numeric_limits<double>::infinity();
    for (const QLineF& line : lines) {
        const QPointF d = line.p2() - line.p1();
        const double lengthSquared = d.x() * d.x() + d.y() * d.y();
        // Projects p onto the segment as a fraction of its length; a zero-length segment uses its
        // first point.
        double along = lengthSquared == 0 ? 0 : QPointF::dotProduct(p - line.p1(), d) / lengthSquared;
        // Clamping to 0..1 keeps the foot on the segment, so a point past an end is measured to
        // that end.
        along = std::clamp(along, 0.0, 1.0);
        const QPointF foot = line.p1() + along * d;
        nearest = std::min(nearest, std::hypot(p.x() - foot.x(), p.y() - foot.y()));
    }
    return nearest;
}

} // namespace

// Registers RockMassTexts with Qt's meta-type system so QTest::addColumn and QFETCH can carry it
// through data rows.
Q_DECLARE_METATYPE(RockMassTexts)

class GeneralizedHoekBrownTest : public QObject {
    Q_OBJECT
private slots:
    // Hoek, Carranza-Torres and Corkum (2002): sigci 50, mi 10, GSI 45, D 0, a tunnel at 100 m.
    void workedExample()
    {
        // Each tolerance is half a unit in the last quoted digit, for example mb 1.40256 within
        // 5e-6; the Five checks then pin the text shown to users.
        const RockMass r = Mass(50, 10, 45, 0);
        QVERIFY(std::fabs(r.mb - 1.40256) < 5e-6);
        QVERIFY(std::fabs(r.s - 0.0022181) < 5e-8);
        QVERIFY(std::fabs(r.a - 0.50809) < 5e-6);
        QVERIFY(std::fabs(r.globalStrength - 7.8098) < 5e-5);
        QVERIFY(std::fabs(r.tensileStrength - -0.07907) < 5e-6);
        QCOMPARE(Five(r.mb), "1.4026");
        QCOMPARE(Five(r.s), "0.0022181");
        QCOMPARE(Five(r.a), "0.50809");
        QCOMPARE(Five(r.tensileStrength), "-0.079073");
        QCOMPARE(Five(r.uniaxialStrength), "2.2413");
        QCOMPARE(Five(r.globalStrength), "7.8098");

        // Needs the tunnel application and depth; the read yields either the line or a Message, so
        // the alternative is checked before std::get.
        const auto read = ReadEquivalentMohrCoulomb(r, WorkedTunnel());
        QVERIFY(std::holds_alternative<EquivalentMohrCoulomb>(read));
        const auto& line = std::get<EquivalentMohrCoulomb>(read);
        QVERIFY(std::fabs(line.frictionAngle - 47.16) < 5e-3);
        QVERIFY(std::fabs(line.cohesion - 0.583) < 5e-4);
        QCOMPARE(Five(line.sig3Max), "1.3525");
        QCOMPARE(Five(line.cohesion), "0.5834");
        QCOMPARE(Five(line.frictionAngle), "47.155");
    }

    // Values worked out separately (double precision, straight from the formulas).
    void constants_data()
    {
        QTest::addColumn<QList<double>>("input");    // sigci, mi, GSI, D
        QTest::addColumn<QList<double>>("expected"); // mb, s, a, sigma_t, sigma_c, sigma_cm
        QTest::newRow("GSI 5") << QList<double>{50, 10, 5, 0}
                               << QList<double>{0.336125038496, 2.60483650025e-05, 0.619209779462, -0.00387480282918,
                                                0.0725064161637, 1.94068500076};
        QTest::newRow("D 1") << QList<double>{50, 10, 45, 1}
                             << QList<double>{0.196717549965, 0.000104464143832, 0.508085739094, -0.0265518109213,
                                              0.474530396492, 2.83625961612};
        QTest::newRow("GSI 0, D 1") << QList<double>{50, 10, 0, 1}
                                    << QList<double>{0.00790490323120, 5.77774851942e-08, 0.666454561033,
                                                     -0.000365453462897, std::nan(""), std::nan("")};
        QTest::newRow("GSI 60") << QList<double>{150, 32, 60, 0}
                                << QList<double>{7.66883316614, 0.011743628457, 0.502840500848, -0.229701733027,
                                                 16.0512804251, 56.1942132538};
    }
    void constants()
    {
        QFETCH(QList<double>, input);
        QFETCH(QList<double>, expected);
        const RockMass r = Mass(input[0], input[1], input[2], input[3]);
        // Same order as the expected column, so index i compares like with like.
        const double got[] = {r.mb, r.s, r.a, r.tensileStrength, r.uniaxialStrength, r.globalStrength};
        for (int i = 0; i < 6; ++i)
            if (!std::isnan(expected[i]))
                QVERIFY2(std::fabs(got[i] / expected[i] - 1) < 1e-10, qPrintable(QString::number(i)));
    }

    void gsi100IsTheOriginalCriterion()
    {
        // With GSI 100 and D 0 the criterion reduces to mb = mi, s = 1 and a = 0.5.
        const RockMass r = Mass(100, 10, 100, 0);
        QCOMPARE(r.mb, 10.0);
        QCOMPARE(r.s, 1.0);
        QCOMPARE(r.a, 0.5);
        // sigma1 = sig3 + 100·sqrt(10·sig3/100 + 1) = sig3 + sqrt(1000·sig3 + 10000); at sig3 = -9
        // the root is sqrt(1000) ≈ 31.6, just right of the tensile end at -10.
        for (const double sig3 : {-9.0, 0.0, 1.0, 21.0, 400.0})
            QVERIFY(std::fabs(r.sigma1(sig3) - (sig3 + std::sqrt(1000 * sig3 + 10000))) < 1e-9);
    }

    // Plot HB with cutoff 0 and the rock mass with cutoff 0 draw the same curve for sigma3 >= 0,
    // within a pixel (15 chart units) either way.
    void gsi100DrawsPlotHoekBrownsCurve()
    {
        // Plot HB reads the Ucs, m and s boxes; clearAll empties the drawing before the rock-mass
        // plot, so each linesAfterFrame call holds one curve only.
        DocumentFixture f;
        f.set(Box::Ucs, "100");
        f.set(Box::HoekBrownM, "10");
        f.set(Box::HoekBrownS, "1");
        f.doc.plotHoekBrown();
        const QList<QLineF> hoekBrown = f.linesAfterFrame();
        f.doc.clearAll();
        RockMassTexts texts = Texts("100", "10", "100", "0");
        texts.cutoff = "0";
        QVERIFY(f.doc.plotRockMass(texts));
        const QList<QLineF> rockMass = f.linesAfterFrame();
        QCOMPARE(f.messages(), QStringList());
        // Both start with the vertical cutoff segment at x 0, drawn upward by the rock mass and
        // downward by Plot HB, so the checks below compare points, not line directions.
        QCOMPARE(rockMass.first(), QLineF(0, 0, 0, -3400));
        QCOMPARE(hoekBrown.first(), QLineF(0, -3400, 0, 0));

        double lastHoekBrownX = 0;
        // Every Plot HB vertex, taken as each line's end point, must lie within 15 units of the
        // rock-mass polyline.
        for (const QLineF& line : hoekBrown) {
            QVERIFY(DistanceToPolyline(line.p2(), rockMass) < 15);
            lastHoekBrownX = line.p2().x();
        }
        // Ensures Plot HB's curve runs well along the axis, so the comparison covers more than the
        // cutoff segment.
        QVERIFY(lastHoekBrownX >= 714);
        // Rock-mass vertices are checked only up to where Plot HB's curve stops, since the
        // rock-mass curve may run further.
        for (const QLineF& line : rockMass)
            if (line.p2().x() <= lastHoekBrownX)
                QVERIFY(DistanceToPolyline(line.p2(), hoekBrown) < 15);
    }

    // The equivalent line is the least-squares line through the curve sampled evenly over
    // sigma_t ... sigma3 max.
    void equivalentLineFitsTheCurve_data()
    {
        QTest::addColumn<RockMassTexts>("texts");
        QTest::newRow("tunnel") << WorkedTunnel();
        RockMassTexts general = Texts("50", "10", "45", "0");
        QTest::newRow("general") << general;
        RockMassTexts slope = Texts("100", "25", "75", "0.5");
        slope.application = RockMassApplication::Slope;
        slope.depth = "50";
        slope.unitWeight = "0.026";
        QTest::newRow("slope") << slope;
        RockMassTexts custom = Texts("150", "32", "60", "0");
        custom.application = RockMassApplication::Custom;
        custom.sig3Max = "20";
        QTest::newRow("custom") << custom;
        QTest::newRow("GSI 5") << Texts("50", "10", "5", "0");
        QTest::newRow("D 1") << Texts("50", "10", "45", "1");
    }
    void equivalentLineFitsTheCurve()
    {
        QFETCH(RockMassTexts, texts);
        // std::get would throw if a refusal came back, so these rows must all be valid inputs.
        const RockMass r = std::get<RockMass>(ReadRockMass(texts));
        const auto line = std::get<EquivalentMohrCoulomb>(ReadEquivalentMohrCoulomb(r, texts));
        // 10001 samples give 10000 equal steps from sigma_t to sigma3 max.
        constexpr int kSamples = 10001;
        double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
        for (int i = 0; i < kSamples; ++i) {
            const double sig3 = r.tensileStrength + (line.sig3Max - r.tensileStrength) * i / (kSamples - 1);
            // The max with 0 guards the first sample: at sigma3 = sigma_t the base is zero in
            // theory, but rounding can make it slightly negative and pow would then give NaN.
            const double sig1 = sig3 + r.input.sigci * std::pow(std::max(r.mb * sig3 / r.input.sigci + r.s, 0.0), r.a);
            sumX += sig3;
            sumY += sig1;
            sumXX += sig3 * sig3;
            sumXY += sig3 * sig1;
        }
        // Closed-form least squares: slope = (nΣxy − ΣxΣy)/(nΣx² − (Σx)²), intercept = (Σy −
        // slope·Σx)/n.
        const double slope = (kSamples * sumXY - sumX * sumY) / (kSamples * sumXX - sumX * sumX);
        const double intercept = (sumY - slope * sumX) / kSamples;
        // factor and strength must match the fitted slope and intercept to 0.1%; both numbers go
        // into the failure message.
        QVERIFY2(std::fabs(line.factor / slope - 1) < 1e-3, qPrintable(QString("%1 %2").arg(line.factor).arg(slope)));
        QVERIFY2(std::fabs(line.strength / intercept - 1) < 1e-3,
                 qPrintable(QString("%1 %2").arg(line.strength).arg(intercept)));
    }

    // Each refusal names the field and its range, and the command then writes and draws nothing.
    void refusals_data()
    {
        QTest::addColumn<RockMassTexts>("texts");
        QTest::addColumn<QString>("message");
        // Each row copies the valid worked tunnel and applies one change, so the checked message
        // comes from that change alone.
        auto with = [](auto change) {
            RockMassTexts texts = WorkedTunnel();
            change(texts);
            return texts;
        };
        // Empty or non-numeric text gets the "a number" wording, while a number out of range gets
        // the range alone.
        QTest::newRow("sigci empty") << with([](auto& t) { t.sigci = ""; }) << "σci must be a number above 0";
        QTest::newRow("sigci zero") << with([](auto& t) { t.sigci = "0"; }) << "σci must be above 0";
        QTest::newRow("mi negative") << with([](auto& t) { t.mi = "-10"; }) << "mi must be above 0";
        QTest::newRow("mi a word") << with([](auto& t) { t.mi = "ten"; }) << "mi must be a number above 0";
        QTest::newRow("GSI above 100") << with([](auto& t) { t.gsi = "100.5"; }) << "GSI must be between 0 and 100";
        QTest::newRow("GSI below 0") << with([](auto& t) { t.gsi = "-1"; }) << "GSI must be between 0 and 100";
        QTest::newRow("D above 1") << with([](auto& t) { t.disturbance = "1.5"; }) << "D must be between 0 and 1";
        QTest::newRow("D empty") << with([](auto& t) { t.disturbance = ""; }) << "D must be a number between 0 and 1";
        // The unit weight and depth rows rely on the Tunnel application of the base texts, which
        // makes these fields read.
        QTest::newRow("gamma zero") << with([](auto& t) { t.unitWeight = "0"; }) << "γ must be above 0";
        QTest::newRow("H empty") << with([](auto& t) { t.depth = ""; }) << "H must be a number above 0";
        QTest::newRow("H negative, slope") << with([](auto& t) {
            t.application = RockMassApplication::Slope;
            t.depth = "-20";
        }) << "H must be above 0";
        // -0.08 lies below sigma_t (-0.079073), so the custom sigma3 max is refused; the message
        // quotes sigma_t in the same five-digit form as Five.
        QTest::newRow("sigma3 max at sigma_t") << with([](auto& t) {
            t.application = RockMassApplication::Custom;
            t.sig3Max = "-0.08";
        }) << "σ3max must be above σt, -0.079073 MPa";
        QTest::newRow("sigma3 max a word") << with([](auto& t) {
            t.application = RockMassApplication::Custom;
            t.sig3Max = "max";
        }) << "σ3max must be a number above σt, -0.079073 MPa";
        // mb so small that the tensile strength is beyond any double.
        QTest::newRow("beyond a double") << with([](auto& t) { t.mi = "1e-320"; })
                                         << "These values lead to numbers beyond the range of the calculation";
    }
    void refusals()
    {
        QFETCH(RockMassTexts, texts);
        QFETCH(QString, message);
        DocumentFixture f;
        // A known text in the R box, followed by forget, lets the test show that a refusal writes
        // nothing there and that its message is the only event recorded.
        f.doc.setParameterText(Box::RockmassStrength, "7");
        f.forget();
        QVERIFY(!f.doc.plotEquivalentMohrCoulomb(texts));
        QCOMPARE(f.events, QStringList{Msg(message, "Rock mass")});
        QVERIFY(f.drawnAfterFrame().empty());
        QCOMPARE(f.text(Box::RockmassStrength), "7");
    }

    // Hoek and Diederichs (2006), worked out separately in double precision from the published
    // formulas; Ei typed, and the same Ei as MR times sigci = 50.
    void rockMassModulus_data()
    {
        QTest::addColumn<double>("gsi");
        QTest::addColumn<double>("disturbance");
        QTest::addColumn<double>("intact");
        QTest::addColumn<double>("simplified");
        QTest::addColumn<double>("generalized");
        QTest::newRow("GSI 45") << 45.0 << 0.0 << 20000.0 << 6138.3107403492195 << 4472.998670044386;
        QTest::newRow("GSI 75, the simplified form's middle") << 75.0 << 0.0 << 50000.0 << 50000.0 << 40817.50332488904;
        QTest::newRow("GSI 60, D 0.5") << 60.0 << 0.5 << 30000.0 << 5689.363501593267 << 8156.751543083013;
        QTest::newRow("GSI 30, D 1") << 30.0 << 1.0 << 10000.0 << 86.00627976096297 << 282.2446534670898;
        QTest::newRow("GSI 100") << 100.0 << 0.0 << 70000.0 << 90659.29952831678 << 69602.98895551212;
        QTest::newRow("GSI 0, D 1") << 0.0 << 1.0 << 5000.0 << 5.633644194923554 << 102.7312819634601;
        QTest::newRow("GSI 85, D 0.3") << 85.0 << 0.3 << 60000.0 << 47308.863941271404 << 45351.73188762463;
    }
    void rockMassModulus()
    {
        QFETCH(double, gsi);
        QFETCH(double, disturbance);
        QFETCH(double, intact);
        QFETCH(double, simplified);
        QFETCH(double, generalized);
        const RockMass r = Mass(50, 10, gsi, disturbance);
        // Without Ei only the simplified modulus exists; intact and generalized stay empty.
        const RockMassModulus alone = RockMassModulusOf(gsi, disturbance, std::nullopt);
        QVERIFY(std::fabs(alone.simplified / simplified - 1) < 1e-13);
        QVERIFY(!alone.intact && !alone.generalized);

        // GSI and D texts are empty, yet the read is not refused, so ReadIntactModulus reads only
        // Ei and MR; with both of those empty it yields no value.
        const RockMassTexts texts = Texts("50", "10", "", "");
        QCOMPARE(std::get<std::optional<double>>(ReadIntactModulus(r, texts)), std::nullopt);
        for (const bool asRatio : {false, true}) {
            RockMassTexts typed = texts;
            (asRatio ? typed.modulusRatio : typed.intactModulus) = NumberText(asRatio ? intact / 50 : intact);
            const auto read = ReadIntactModulus(r, typed);
            QVERIFY(std::holds_alternative<std::optional<double>>(read));
            QCOMPARE(std::get<std::optional<double>>(read), std::optional<double>(intact));
            const RockMassModulus modulus = RockMassModulusOf(gsi, disturbance, intact);
            // Ei feeds only the generalized form; the simplified value must equal the one computed
            // without Ei.
            QCOMPARE(modulus.simplified, alone.simplified);
            QCOMPARE(*modulus.intact, intact);
            QVERIFY(std::fabs(*modulus.generalized / generalized - 1) < 1e-13);
        }
    }

    void rockMassModulusRefusals_data()
    {
        QTest::addColumn<QString>("intact");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("message");
        QTest::newRow("Ei zero") << "0" << "" << "Ei must be above 0";
        QTest::newRow("Ei a word") << "hard" << "" << "Ei must be a number above 0";
        QTest::newRow("MR negative") << "" << "-400" << "MR must be above 0";
        // Typing both is refused even when they agree, as 400 × 50 = 20000 does here.
        QTest::newRow("both") << "20000" << "400" << "Type Ei or MR, not both";
        // MR 1e308 times sigci 50 overflows a double.
        QTest::newRow("MR times sigci beyond a double")
            << "" << "1e308" << "These values lead to numbers beyond the range of the calculation";
    }
    void rockMassModulusRefusals()
    {
        QFETCH(QString, intact);
        QFETCH(QString, ratio);
        QFETCH(QString, message);
        RockMassTexts texts = Texts("50", "10", "45", "0");
        texts.intactModulus = intact.toStdString();
        texts.modulusRatio = ratio.toStdString();
        const auto read = ReadIntactModulus(Mass(50, 10, 45, 0), texts);
        QVERIFY(std::holds_alternative<Message>(read));
        QCOMPARE(QString::fromStdString(std::get<Message>(read).text), message);
        QCOMPARE(std::get<Message>(read).title, std::string("Rock mass"));
    }

    // The values of the published table of Hoek and colleagues, with their spread and whether
    // the table gives them in brackets as estimates.
    void intactRockMi_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<double>("mi");
        QTest::addColumn<double>("spread");
        QTest::addColumn<bool>("estimated");
        QTest::newRow("granite") << "Granite" << "Igneous, plutonic light" << 32.0 << 3.0 << false;
        QTest::newRow("marble") << "Marble" << "Metamorphic, non-foliated" << 9.0 << 3.0 << false;
        QTest::newRow("sandstone") << "Sandstone" << "Sedimentary, clastic" << 17.0 << 4.0 << false;
        QTest::newRow("claystone") << "Claystone" << "Sedimentary, clastic" << 4.0 << 2.0 << false;
        QTest::newRow("shale") << "Shale" << "Sedimentary, clastic" << 6.0 << 2.0 << true;
        QTest::newRow("micritic limestone") << "Micritic limestone" << "Sedimentary, carbonates" << 9.0 << 2.0 << true;
        QTest::newRow("anhydrite") << "Anhydrite" << "Sedimentary, evaporites" << 12.0 << 2.0 << false;
        QTest::newRow("chalk") << "Chalk" << "Sedimentary, organic" << 7.0 << 2.0 << false;
        QTest::newRow("quartzite") << "Quartzite" << "Metamorphic, non-foliated" << 20.0 << 3.0 << false;
        QTest::newRow("amphibolite") << "Amphibolite" << "Metamorphic, slightly foliated" << 26.0 << 6.0 << false;
        QTest::newRow("gneiss") << "Gneiss" << "Metamorphic, foliated" << 28.0 << 5.0 << false;
        QTest::newRow("slate") << "Slate" << "Metamorphic, foliated" << 7.0 << 4.0 << false;
        QTest::newRow("gabbro") << "Gabbro" << "Igneous, plutonic dark" << 27.0 << 3.0 << false;
        QTest::newRow("dolerite") << "Dolerite" << "Igneous, plutonic dark" << 16.0 << 5.0 << true;
        QTest::newRow("diabase") << "Diabase" << "Igneous, hypabyssal" << 15.0 << 5.0 << true;
        QTest::newRow("andesite") << "Andesite" << "Igneous, volcanic lava" << 25.0 << 5.0 << false;
        QTest::newRow("tuff") << "Tuff" << "Igneous, volcanic pyroclastic" << 13.0 << 5.0 << true;
    }
    void intactRockMi()
    {
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(double, mi);
        QFETCH(double, spread);
        QFETCH(bool, estimated);
        const auto table = IntactRockMiTable();
        // Entries hold name and group as byte views, converted from UTF-8 for comparison; a name
        // absent from the table fails the next check.
        const auto rock = std::find_if(table.begin(), table.end(),
                                       [&](const IntactRockMi& entry) { return QString::fromUtf8(entry.name.data(), entry.name.size()) == name; });
        QVERIFY(rock != table.end());
        QCOMPARE(QString::fromUtf8(rock->group.data(), rock->group.size()), group);
        QCOMPARE(rock->mi, mi);
        QCOMPARE(rock->spread, spread);
        QCOMPARE(rock->estimated, estimated);
    }

    // Each rock once, the groups together, every value a constant the criterion takes.
    void intactRockMiTableIsWhole()
    {
        const auto table = IntactRockMiTable();
        QCOMPARE(table.size(), std::size_t(42));
        QSet<QString> names;
        QStringList groups;
        for (const IntactRockMi& rock : table) {
            names.insert(QString::fromUtf8(rock.name.data(), rock.name.size()));
            const QString group = QString::fromUtf8(rock.group.data(), rock.group.size());
            // A group is added only when it differs from the previous entry's; meeting a group
            // again later means the table split it, which fails.
            if (groups.isEmpty() || groups.last() != group) {
                QVERIFY2(!groups.contains(group), qPrintable(group));
                groups << group;
            }
            // Each mi lies in 4..32 with a positive spread smaller than mi, so mi minus spread
            // stays above 0.
            QVERIFY(rock.mi >= 4 && rock.mi <= 32 && rock.spread > 0 && rock.spread < rock.mi);
        }
        // The set drops duplicate names, so equal sizes mean each name appears once.
        QCOMPARE(names.size(), qsizetype(table.size()));
        QCOMPARE(groups.size(), 12);
    }

    // Plot reads the rock mass and the cutoff only; "Use in Hoek-Brown panel" the rock mass only.
    void eachCommandReadsWhatItNeeds()
    {
        DocumentFixture f;
        RockMassTexts texts = WorkedTunnel();
        // The equivalent-line command would refuse an empty depth, and "x" is no valid cutoff;
        // Plot reports only the cutoff, so it never reads the depth.
        texts.depth = "";
        texts.cutoff = "x";
        QVERIFY(!f.doc.plotRockMass(texts));
        QCOMPARE(f.messages(), QStringList{Msg("Tension cutoff must be a number, or empty for none", "Rock mass")});
        QVERIFY(f.drawnAfterFrame().empty());

        f.forget();
        // The same texts succeed here because neither cutoff nor depth is read; the events write
        // the worked example's sigci, mb and s in five-digit form.
        QVERIFY(f.doc.useRockMassInHoekBrownPanel(texts));
        QCOMPARE(f.events, (QStringList{"U=50", "m=1.4026", "s=0.0022181"}));
        // GSI belongs to the rock mass itself, so emptying it stops this command too.
        texts.gsi = "";
        f.forget();
        QVERIFY(!f.doc.useRockMassInHoekBrownPanel(texts));
        QCOMPARE(f.events, QStringList{Msg("GSI must be a number between 0 and 100", "Rock mass")});
    }

    // R and K go into the Mohr-Coulomb boxes through their checks, then Plot MC completes and
    // draws them as typed values would be.
    void plotEquivalentMohrCoulomb()
    {
        DocumentFixture f;
        // Saai starts at 1 so the check below shows the command overwrites it.
        f.doc.setParameterText(Box::Saai, "1");
        f.forget();
        const auto line = f.doc.plotEquivalentMohrCoulomb(WorkedTunnel());
        QVERIFY(line);
        QCOMPARE(f.messages(), QStringList());
        QCOMPARE(f.text(Box::RockmassStrength), "2.9739");
        QCOMPARE(f.text(Box::StrengthFactor), "6.4963");
        QCOMPARE(f.text(Box::Saai), "81.2489");
        QCOMPARE(f.text(Box::Cohesion), "0.5834");
        QCOMPARE(f.text(Box::FrictionAngle), "47.1554");
        // R, an empty S, then K are written in that order before anything else.
        QCOMPARE(f.events.mid(0, 3), (QStringList{"R=2.9739", "S=", "K=6.4963"}));
        // Two lines are drawn; the first is the vertical from the origin up to R at 34 chart units
        // per MPa, rounded to whole units.
        QCOMPARE(f.linesAfterFrame().size(), 2);
        QCOMPARE(f.linesAfterFrame().first(), QLineF(0, 0, 0, qRound(-34 * 2.9739)));
    }

    void plotUsesThePen()
    {
        DocumentFixture f;
        // Colour and width are set before plotting, and every drawn primitive must carry red and 3
        // px.
        f.doc.setLineColourText("Red");
        f.doc.chooseLineWidth("3");
        QVERIFY(f.doc.plotRockMass(Texts("50", "10", "45", "0")));
        const std::vector<Primitive> drawn = f.drawnAfterFrame();
        QVERIFY(drawn.size() > 10);
        for (const Primitive& p : drawn) {
            QCOMPARE(p.colour, (Rgb{255, 0, 0}));
            QCOMPARE(p.widthPx, 3);
        }
    }

    void tensilePointIsTheExactRoot_data()
    {
        QTest::addColumn<QList<double>>("input");
        QTest::newRow("worked example") << QList<double>{50, 10, 45, 0};
        QTest::newRow("GSI 0, D 1") << QList<double>{50, 10, 0, 1};
        QTest::newRow("GSI 100") << QList<double>{100, 10, 100, 0};
        QTest::newRow("tiny sigci") << QList<double>{1e-300, 10, 45, 0};
        QTest::newRow("huge sigci") << QList<double>{1e300, 10, 45, 0};
    }
    void tensilePointIsTheExactRoot()
    {
        QFETCH(QList<double>, input);
        const RockMass r = Mass(input[0], input[1], input[2], input[3]);
        // The root must lie strictly between sigma_t and 0; the two sigma1 checks make it the
        // lowest double where sigma1 is not negative, since one step left of it, toward -1e308,
        // sigma1 drops below 0.
        const double root = UniaxialTensilePoint(r);
        QVERIFY(root > r.tensileStrength && root < 0);
        QVERIFY(r.sigma1(root) >= 0);
        QVERIFY(r.sigma1(std::nextafter(root, -1e308)) < 0);
        // The independent formula must also put the root within 1e-12·sigci of zero, a relative
        // bound so the tiny and huge sigci rows are judged alike.
        QVERIFY(std::fabs(Sigma1(r, root)) <= 1e-12 * input[0]);
    }

    // The GSI-60 rock mass with its cutoff of -0.23 typed: the cutoff lies left of the
    // uniaxial tensile point, so the curve starts there, on the tensile side, without a segment.
    void startsAtTheTensilePointOrTheCutoff()
    {
        const RockMass r = Mass(150, 32, 60, 0);
        // 200 and 100 at shift 0 give 34 chart units per MPa, with sigma3 = 0 at x 0.
        const ChartScale scale = Scale("200", "100");
        const double root = UniaxialTensilePoint(r);
        // With no cutoff, and with -0.23 lying left of the root, no segment is drawn and the curve
        // starts at the tensile point on the axis.
        for (const std::optional<double> cutoff : {std::optional<double>(), std::optional<double>(-0.23)}) {
            const auto drawing = DrawRockMass(r, cutoff, scale);
            QVERIFY(drawing && !drawing->cutoff);
            QCOMPARE(drawing->curve.front().x, 34 * root);
            QCOMPARE(drawing->curve.front().y, 0.0);
            // x below -7 puts the root below -7/34 ≈ -0.21, well on the tensile side.
            QVERIFY(drawing->curve.front().x < -7);
        }
        // A cutoff at sigma3 0.5 lies right of the root: a vertical segment runs from x 17 on the
        // axis up to the curve at y ≈ -992.9, where sigma1 ≈ 29.2, and the curve begins at its top
        // end.
        const auto drawing = DrawRockMass(r, 0.5, scale);
        QVERIFY(drawing && drawing->cutoff);
        QCOMPARE(drawing->cutoff->first.x, 17.0);
        QCOMPARE(drawing->cutoff->first.y, 0.0);
        QVERIFY(std::fabs(drawing->cutoff->second.y - -992.8993526577691) < 1e-6);
        QCOMPARE(drawing->curve.front().x, drawing->cutoff->second.x);
        QCOMPARE(drawing->curve.front().y, drawing->cutoff->second.y);
    }

    // No chord strays more than half a pixel at 300 dpi (2.4 chart units) from the curve: checked
    // at 200 points of the curve under each chord.
    void chordsStayWithinHalfAPixel_data()
    {
        QTest::addColumn<QList<double>>("input");
        QTest::addColumn<QString>("sig1Max");
        QTest::addColumn<QString>("sig3Max");
        QTest::addColumn<int>("shift");
        QTest::newRow("worked example") << QList<double>{50, 10, 45, 0} << "200" << "100" << 0;
        QTest::newRow("worked example, close") << QList<double>{50, 10, 45, 0} << "20" << "5" << 1;
        QTest::newRow("tensile corner") << QList<double>{50, 10, 45, 0} << "1" << "0.05" << 4;
        QTest::newRow("GSI 0, D 1, steep start") << QList<double>{50, 10, 0, 1} << "0.5" << "0.01" << 3;
        QTest::newRow("GSI 100") << QList<double>{100, 10, 100, 0} << "200" << "100" << 2;
        QTest::newRow("huge strengths") << QList<double>{1e6, 25, 80, 0} << "1e7" << "1e6" << 0;
    }
    void chordsStayWithinHalfAPixel()
    {
        QFETCH(QList<double>, input);
        QFETCH(QString, sig1Max);
        QFETCH(QString, sig3Max);
        QFETCH(int, shift);
        const RockMass r = Mass(input[0], input[1], input[2], input[3]);
        const ChartScale scale = ReadChartScale(sig1Max.toStdString(), sig3Max.toStdString(), shift);
        const auto drawing = DrawRockMass(r, std::nullopt, scale);
        QVERIFY(drawing);
        const std::vector<ChartPointD>& curve = drawing->curve;
        QVERIFY(curve.size() >= 2);
        double worst = 0;
        for (std::size_t i = 1; i < curve.size(); ++i) {
            const QPointF a(curve[i - 1].x, curve[i - 1].y);
            const QPointF b(curve[i].x, curve[i].y);
            // x must not fall and y must not rise along the curve, since sigma1 grows with sigma3
            // and higher sigma1 means more negative y.
            QVERIFY(b.x() >= a.x() && b.y() <= a.y());
            // Each chord's ends are mapped back to sigma3, and 199 interior points of the exact
            // curve between them are measured against the chord's line.
            const double from = Sig3At(scale, a.x());
            const double to = Sig3At(scale, b.x());
            for (int k = 1; k < 200; ++k) {
                const double sig3 = from + (to - from) * k / 200;
                const QPointF onCurve(scale.x(sig3), scale.y(Sigma1(r, sig3)));
                worst = std::max(worst, DistanceToLine(onCurve, a, b));
            }
        }
        QVERIFY2(worst <= 2.4, qPrintable(QString::number(worst)));
    }

    // The ends lie exactly on the chart's edges, and on the curve.
    void clipsExactlyAtTheEdges()
    {
        const RockMass r = Mass(50, 10, 45, 0);
        // The right end: sigma1 at sigma3 = 100 is about 181, below the top.
        ChartScale scale = Scale("200", "100");
        auto drawing = DrawRockMass(r, std::nullopt, scale);
        QVERIFY(drawing);
        // Right edge at x 3400, with y on the curve at sigma1(100) within 1e-6.
        QCOMPARE(drawing->curve.back().x, 3400.0);
        QVERIFY(std::fabs(drawing->curve.back().y - scale.y(Sigma1(r, 100))) < 1e-6);

        // The top: the curve reaches sigma1 = 20 at sigma3 of about 3.82.
        scale = Scale("20", "5", 1);
        drawing = DrawRockMass(r, std::nullopt, scale);
        QVERIFY(drawing);
        // Top edge at y -6800; the end's x, mapped back, must give sigma1 = 20 within 1e-9 and
        // stop short of the right edge.
        QCOMPARE(drawing->curve.back().y, -6800.0);
        const double crossing = Sig3At(scale, drawing->curve.back().x);
        QVERIFY(std::fabs(Sigma1(r, crossing) - 20) < 1e-9);
        QVERIFY(drawing->curve.back().x < 3400);

        // The left edge of the drawable area: the tensile point lies far left of it.
        scale = Scale("20", "0.01");
        drawing = DrawRockMass(r, std::nullopt, scale);
        QVERIFY(drawing);
        // -1100 is the left bound of the drawable area at shift 0, and the start placed there must
        // lie on the curve.
        QCOMPARE(drawing->curve.front().x, -1100.0);
        QVERIFY(std::fabs(drawing->curve.front().y - scale.y(Sigma1(r, Sig3At(scale, -1100)))) < 1e-6);

        // A cutoff whose curve point lies above the top: the segment alone, up to the top edge.
        scale = Scale("20", "50");
        // sigma1 at sigma3 10 exceeds 20, so only the cutoff segment is drawn, from x 680 (10 MPa
        // at 68 units per MPa) clipped at the top, and the curve stays empty.
        drawing = DrawRockMass(r, 10.0, scale);
        QVERIFY(drawing && drawing->cutoff);
        QCOMPARE(drawing->cutoff->first.x, 680.0);
        QCOMPARE(drawing->cutoff->second.y, -6800.0);
        QVERIFY(drawing->curve.empty());
    }

    void chartTooSmallToShowTheCurve()
    {
        const RockMass r = Mass(50, 10, 45, 0);
        // Maxima of 0.001 leave the whole curve outside, and a cutoff of 150 lies beyond sigma3
        // max 100; in either case no drawing is made.
        QVERIFY(!DrawRockMass(r, std::nullopt, Scale("0.001", "0.001")));
        QVERIFY(!DrawRockMass(r, 150.0, Scale("200", "100")));

        DocumentFixture f;
        f.doc.setMaximumText(ChartMaximum::Sig1, "0.001");
        f.doc.setMaximumText(ChartMaximum::Sig3, "0.001");
        f.forget();
        // The command still returns true here, but it reports that nothing lies inside the chart
        // and draws nothing.
        QVERIFY(f.doc.plotRockMass(Texts("50", "10", "45", "0")));
        QCOMPARE(f.messages(), QStringList{Msg("No part of the rock mass curve lies inside the chart", "Rock mass")});
        QVERIFY(f.drawnAfterFrame().empty());
    }

    // Whatever the strengths and the chart's maxima, the drawing stays inside the chart with
    // finite coordinates, or there is none.
    void neverOverflows()
    {
        // 5 strengths × 3 GSI values × 5 pairs of maxima × 2 shifts give 150 cases, mixing
        // extremes with ordinary values.
        const double strengths[] = {1e-300, 1e-6, 50, 1e300, std::numeric_limits<double>::max()};
        const double gsis[] = {0, 45, 100};
        const char* const maxima[][2] = {{"200", "100"}, {"3e38", "1e-30"}, {"1e-30", "3e38"}, {"3e38", "3e38"}, {"1e-30", "1e-30"}};
        for (const double sigci : strengths)
            for (const double gsi : gsis)
                for (const auto& max : maxima)
                    for (int shift : {0, 4}) {
                        // 17 significant digits let each double round-trip through text unchanged.
                        const auto read = ReadRockMass(Texts(qPrintable(QString::number(sigci, 'g', 17)), "10",
                                                             qPrintable(QString::number(gsi)), "0"));
                        // The only refusal allowed is the out-of-range one; any other message
                        // fails.
                        if (std::holds_alternative<Message>(read)) {
                            QCOMPARE(std::get<Message>(read).text,
                                     std::string("These values lead to numbers beyond the range of the calculation"));
                            continue;
                        }
                        const RockMass& r = std::get<RockMass>(read);
                        const auto drawing = DrawRockMass(r, std::nullopt, Scale(max[0], max[1], shift));
                        // Having no drawing is acceptable, but any drawn curve must stay inside
                        // -1100..3400 by -6800..0.
                        if (!drawing)
                            continue;
                        for (const ChartPointD& p : drawing->curve)
                            QVERIFY2(p.x >= -1100 && p.x <= 3400 && p.y >= -6800 && p.y <= 0,
                                     qPrintable(QString("%1 %2 %3 %4").arg(sigci).arg(gsi).arg(max[0], max[1])));
                    }
    }
};

// Runs the slots without creating a QApplication; the moc include supplies the Q_OBJECT code for a
// class declared in a .cpp file.
QTEST_APPLESS_MAIN(GeneralizedHoekBrownTest)
#include "test_generalized_hoek_brown.moc"
