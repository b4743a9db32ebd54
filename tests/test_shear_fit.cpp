// The fits to direct-shear tests. Exact data must give back the parameters it was made from;
// noisy data must give the figures computed outside this program with scipy's
// Levenberg–Marquardt (scipy.optimize.curve_fit(f, sn, tau, p0, method='lm', xtol=ftol=1e-14),
// standard errors sqrt(diag(pcov)), t = scipy.stats.t.ppf(0.975, n - p), r² = 1 - SSR / SST,
// s = sqrt(SSR / (n - p))) at
//   sn    = 0.5, 1, 2, 3, 4, 6, 8, 10
//   noise = 0.03, -0.02, 0.05, -0.04, 0.01, -0.06, 0.04, -0.02
// on Barton-Bandis JRC 10, JCS 100, phi_r 30 (capped at 70 degrees), the power curve
// 1.2 sn^0.7 + 0.3 and Mohr-Coulomb 0.5 + sn tan 35, each tau rounded to 4 decimals.
#include "core/criteria/shear_fit.h"

#include "fit_checks.h"

#include <QtTest>

#include <cmath>
#include <string>
#include <vector>

using namespace tq;

namespace {

// Turns a fit's outcome into one string for comparison: "fitted" when no Message came back,
// "titled …" when the Message has a title other than "Fit", otherwise the Message's text. A fit
// that succeeds, or refuses under the wrong title, therefore fails the prefix check in refusals()
// with a readable reason.
template <typename Fit>
QString Refused(const FitOutcome<Fit>& outcome)
{
    const auto* refusal = std::get_if<Message>(&outcome);
    if (!refusal)
        return "fitted";
    if (refusal->title != "Fit")
        return "titled " + QString::fromStdString(refusal->title);
    return QString::fromStdString(refusal->text);
}

// The eight normal stresses named at the top. ExactTests evaluates each criterion at them, and the
// noisy cases pair their tau lists with them, position by position.
const std::vector<double> kSigmaN{0.5, 1, 2, 3, 4, 6, 8, 10};

ShearTests Tests(const std::vector<double>& sigmaN, const std::vector<double>& tau)
{
    ShearTests tests;
    for (std::size_t i = 0; i < sigmaN.size(); ++i)
        tests.add({sigmaN[i], tau[i], PointType::I, i + 1});
    return tests;
}

// Evaluates the given criterion at every kSigmaN with no noise, so a fit on the result should land
// on the parameters it was made from.
template <typename F>
ShearTests ExactTests(F tau)
{
    std::vector<double> taus;
    for (const double sigmaN : kSigmaN)
        taus.push_back(tau(sigmaN));
    return Tests(kSigmaN, taus);
}

// The standard error and both bounds must match within 1e-6, and the spread must be present at
// all.
void CheckSpread(const std::optional<Spread>& spread, double se, double low, double high)
{
    QVERIFY(spread);
    QVERIFY_NEAR(spread->standardError, se, 1e-6);
    QVERIFY_NEAR(spread->low, low, 1e-6);
    QVERIFY_NEAR(spread->high, high, 1e-6);
}

} // namespace

class TestShearFit : public QObject {
    Q_OBJECT

private slots:
    void exactDataGivesBackItsParameters()
    {
        // JCS is handed to the fit rather than fitted, so it comes back exactly and is compared
        // with QCOMPARE, while JRC and phi_r are only near.
        const BartonBandis joint{12, 80, 28};
        const auto bb = Fitted(FitBartonBandis(ExactTests([&](double s) { return BartonBandisTau(joint, s); }), 80));
        QVERIFY_NEAR(bb.joint.jrc, 12, 1e-8);
        QVERIFY_NEAR(bb.joint.phiR, 28, 1e-8);
        QCOMPARE(bb.joint.jcs, 80.0);
        QVERIFY_NEAR(bb.quality.r2, 1, 1e-12);

        // The curve 1.2 sn^0.7 + 0.3. d is compared exactly below because the fit leaves it at 0.
        const PowerCurve curve{1.2, 0.7, 0.3, 0};
        const auto power = Fitted(FitPowerCurve(ExactTests([&](double s) { return PowerCurveTau(curve, s); })));
        QVERIFY_NEAR(power.curve.a, 1.2, 1e-8);
        QVERIFY_NEAR(power.curve.b, 0.7, 1e-8);
        QVERIFY_NEAR(power.curve.c, 0.3, 1e-8);
        QCOMPARE(power.curve.d, 0.0);

        // tan 35° ≈ 0.7002, so at sn = 10 tau = 0.5 + 7.002 = 7.502. Eight points give
        // quality.points 8.
        const auto mc = Fitted(FitMohrCoulombShear(ExactTests([](double s) { return 0.5 + s * std::tan(35 * M_PI / 180); })));
        QVERIFY_NEAR(mc.cohesion, 0.5, 1e-10);
        QVERIFY_NEAR(mc.frictionAngle, 35, 1e-10);
        QVERIFY_NEAR(mc.quality.r2, 1, 1e-12);
        QCOMPARE(mc.quality.points, std::size_t(8));
    }

    void bartonBandisOnNoisyData()
    {
        // Barton-Bandis with JRC 10, JCS 100 and phi_r 30 plus the listed noise. With two fitted
        // parameters t has 6 degrees of freedom (≈ 2.447), so the JRC bound is 10.0564 − 2.447 ×
        // 0.45438 ≈ 8.9445.
        const auto fit = Fitted(FitBartonBandis(
            Tests(kSigmaN, {0.6938, 1.1718, 2.194, 2.9841, 3.87, 5.384, 6.9867, 8.371}), 100));
        QVERIFY_NEAR(fit.joint.jrc, 10.05637664, 1e-7);
        QVERIFY_NEAR(fit.joint.phiR, 29.90432929, 1e-7);
        CheckSpread(fit.jrcSpread, 0.4543837363, 8.944539696, 11.16821359);
        CheckSpread(fit.phiRSpread, 0.5305591345, 28.60609785, 31.20256072);
        QVERIFY_NEAR(fit.quality.r2, 0.9997957481, 1e-9);
        QVERIFY_NEAR(*fit.quality.standardError, 0.04254299351, 1e-7);
    }

    void powerCurveOnNoisyData()
    {
        // Three fitted parameters leave 5 degrees of freedom (t ≈ 2.571). For a: 1.15623 − 2.571 ×
        // 0.078986 ≈ 0.95319.
        const auto fit = Fitted(FitPowerCurve(
            Tests(kSigmaN, {1.0687, 1.48, 2.2994, 2.8492, 3.4768, 4.4462, 5.4845, 6.2942})));
        QVERIFY_NEAR(fit.curve.a, 1.156233915, 1e-7);
        QVERIFY_NEAR(fit.curve.b, 0.7118637549, 1e-7);
        QVERIFY_NEAR(fit.curve.c, 0.3547132716, 1e-7);
        CheckSpread(fit.aSpread, 0.07898569612, 0.9531947189, 1.359273111);
        CheckSpread(fit.bSpread, 0.02470661129, 0.6483533887, 0.7753741211);
        CheckSpread(fit.cSpread, 0.09141284624, 0.1197290694, 0.5896974737);
        QVERIFY_NEAR(fit.quality.r2, 0.9995866346, 1e-9);
        QVERIFY_NEAR(*fit.quality.standardError, 0.04496233219, 1e-7);
    }

    void mohrCoulombOnNoisyData()
    {
        // Mohr-Coulomb 0.5 + sn tan 35 plus noise. Its standard error of the residuals is not
        // checked here.
        const auto fit = Fitted(FitMohrCoulombShear(
            Tests(kSigmaN, {0.8801, 1.1802, 1.9504, 2.5606, 3.3108, 4.6412, 6.1417, 7.4821})));
        QVERIFY_NEAR(fit.cohesion, 0.5083528192, 1e-8);
        QVERIFY_NEAR(fit.frictionAngle, 34.91423396, 1e-8);
        CheckSpread(fit.cohesionSpread, 0.02508856558, 0.4469633108, 0.5697423276);
        CheckSpread(fit.frictionAngleSpread, 0.1801696394, 34.47337474, 35.35509319);
        QVERIFY_NEAR(fit.quality.r2, 0.9997307278, 1e-9);
    }

    // The tests a fit takes from a shear data text: the first field is sigma_n, the second tau;
    // headings and tests under tension are left out and counted, types not chosen passed over.
    void testsUsedAndLeftOut()
    {
        const std::string text = "σn\tτ\ttype\r\n0.5\t0.45\ti\r\n1\t0.8\tb\r\n-1\t0.2\ti\r\n2\t1.5\ti\r\n"
                                 "abc\t1\ti\r\n4\t2.6\tf\r\n\r\n";
        const ShearTests all = SelectShearTests(text, PointTypes{});
        QCOMPARE(all.count(), std::size_t(4));
        QCOMPARE(all.sigmaN, (std::vector<double>{0.5, 1, 2, 4}));
        QCOMPARE(all.tau, (std::vector<double>{0.45, 0.8, 1.5, 2.6}));
        QCOMPARE(all.lines, (std::vector<std::size_t>{2, 3, 5, 7}));
        QCOMPARE(all.leftOut.notNumbers, std::size_t(2)); // the heading and "abc"
        QCOMPARE(all.leftOut.tensile, std::size_t(1));
        QCOMPARE(ShearLeftOutText(all.leftOut), std::string("left out: 2 not numbers, 1 with σn below 0"));

        // Only type i is chosen. Rows of other types are passed over before their numbers are
        // read, so the heading (type "type") drops out of notNumbers and only "abc" remains.
        const ShearTests onlyI = SelectShearTests(text, PointTypes{true, false, false, false});
        QCOMPARE(onlyI.sigmaN, (std::vector<double>{0.5, 2}));
        QCOMPARE(onlyI.leftOut.notNumbers, std::size_t(1));

        const auto fit = Fitted(FitMohrCoulombShear(all));
        QCOMPARE(fit.quality.points, std::size_t(4));
        // The fit carries the selection's tally: 2 not numbers and 1 tensile make 3.
        QCOMPARE(fit.quality.leftOut.total(), std::size_t(3));
        // Two tests fix a line and leave no spread.
        const auto two = Fitted(FitMohrCoulombShear(Tests({1, 2}, {1, 2})));
        QVERIFY(!two.quality.standardError && !two.cohesionSpread && !two.frictionAngleSpread);
    }

    // Each row's reason is a prefix of the expected message. The last row stops before the figure
    // the message goes on to give.
    void refusals_data()
    {
        QTest::addColumn<QString>("fit");
        QTest::addColumn<std::vector<double>>("sigmaN");
        QTest::addColumn<std::vector<double>>("tau");
        QTest::addColumn<double>("jcs");
        QTest::addColumn<QString>("reason");
        // Four rising normal stresses, shared by the rows that need more than the minimum number
        // of tests.
        const std::vector<double> s{1, 2, 3, 4};
        QTest::newRow("one test") << "mc" << std::vector<double>{1} << std::vector<double>{1} << 0.0
                                  << "too few tests to fit: 1 (at least 2 are needed)";
        QTest::newRow("power, two tests") << "power" << std::vector<double>{1, 2} << std::vector<double>{1, 2} << 0.0
                                          << "too few tests to fit: 2 (at least 3 are needed)";
        QTest::newRow("same sigma_n") << "bb" << std::vector<double>{2, 2, 2} << std::vector<double>{1, 1.1, 0.9} << 50.0
                                      << "all tests have the same σn: τ cannot be fitted against σn";
        QTest::newRow("JCS 0") << "bb" << s << std::vector<double>{1, 2, 3, 4} << 0.0 << "JCS must be a number above 0";
        QTest::newRow("falling tau, MC") << "mc" << s << std::vector<double>{4, 3, 2, 1} << 0.0 << "τ does not rise with σn";
        QTest::newRow("MC below the origin") << "mc" << s << std::vector<double>{0.5, 1.5, 2.5, 3.5} << 0.0
                                             << "the line meets σn = 0 below τ = 0";
        QTest::newRow("convex power") << "power" << s << std::vector<double>{1, 4, 9, 16} << 0.0
                                      << "b comes out at 2, not above 0 and at most 1: the tests do not follow a concave "
                                         "power curve";
        // tau / sigma_n = tan 45 everywhere with a JCS that would need JRC 0 and phi_r 45, then
        // steeper: a rising angle makes JRC negative.
        QTest::newRow("BB, angle rising with sigma_n") << "bb" << s << std::vector<double>{0.5, 1.5, 3, 4.5} << 100.0
                                                       << "JRC comes out at";
    }

    void refusals()
    {
        QFETCH(QString, fit);
        QFETCH(std::vector<double>, sigmaN);
        QFETCH(std::vector<double>, tau);
        QFETCH(double, jcs);
        QFETCH(QString, reason);
        const ShearTests tests = Tests(sigmaN, tau);
        // "mc" and "power" pick their fits, and any other name falls to Barton-Bandis. jcs is used
        // only there, so the other rows pass 0.0.
        const QString refused = fit == "mc"      ? Refused(FitMohrCoulombShear(tests))
                                : fit == "power" ? Refused(FitPowerCurve(tests))
                                                 : Refused(FitBartonBandis(tests, jcs));
        // On failure the whole refusal text is printed, including "fitted" when no refusal came.
        QVERIFY2(refused.startsWith(reason), qPrintable(refused));
    }
};

// No QApplication is created. These tests only call the fitting functions.
QTEST_APPLESS_MAIN(TestShearFit)
#include "test_shear_fit.moc"
