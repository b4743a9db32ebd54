// The joint criteria in tau-sigma_n: Barton-Bandis with its 70-degree cap and the power curve,
// their input checks, their instantaneous friction angle and cohesion against a numerical
// derivative, and their chords in the shear view. The figures are worked out here from the
// criteria as published, apart from the code under test.
#include "core/criteria/barton_bandis.h"
#include "core/criteria/power_curve.h"

#include <QtTest>

#include <cmath>
#include <numbers>

using namespace tq;

Q_DECLARE_METATYPE(tq::BartonBandis)
Q_DECLARE_METATYPE(tq::PowerCurve)

namespace {

double TanDegrees(double degrees)
{
    return std::tan(degrees * std::numbers::pi / 180);
}

// The chord's distance from the curve at its worst, in chart units, sampled along each chord.
double WorstChordDeviation(const JointCurve& curve, const ShearPolyline& line, const ShearScale& scale)
{
    double worst = 0;
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        const ChartPointD a = line.points[i - 1];
        const ChartPointD b = line.points[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (int k = 1; k < 50; ++k) {
            const double sigmaN = line.stresses[i - 1].sigmaN + (line.stresses[i].sigmaN - line.stresses[i - 1].sigmaN) * k / 50;
            const double x = scale.x(sigmaN);
            const double y = scale.y(curve.tau(sigmaN));
            worst = std::max(worst, std::fabs((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / length);
        }
    }
    return worst;
}

} // namespace

class TestJointCriteria : public QObject {
    Q_OBJECT

private slots:
    void bartonBandisValues()
    {
        const BartonBandis joint{10, 100, 30};
        // phi_r + JRC log10(JCS / 1) = 30 + 10 * 2 = 50 degrees.
        QCOMPARE(BartonBandisTau(joint, 1), 1.19175359259421);
        QVERIFY(std::fabs(BartonBandisTau(joint, 10) - 10 * TanDegrees(40)) < 1e-12);
        // The cap: 30 + 10 log10(100 / sigma_n) reaches 70 at sigma_n = 0.01; below it the angle
        // stays at 70, so tau falls to 0 along a straight line, not up the logarithm.
        QCOMPARE(*BartonBandisCapBelow(joint), 0.01);
        QCOMPARE(BartonBandisAngle(joint, 0.001), 70.0);
        QVERIFY(std::fabs(BartonBandisTau(joint, 0.005) - 0.005 * TanDegrees(70)) < 1e-15);
        QVERIFY(BartonBandisAngle(joint, 0.02) < 70);
        // sigma_n -> 0.
        QCOMPARE(BartonBandisTau(joint, 0), 0.0);
        QVERIFY(BartonBandisTau(joint, 1e-300) >= 0 && BartonBandisTau(joint, 1e-300) < 1e-299);
        QVERIFY(std::isnan(BartonBandisTau(joint, -1)));
        // A smooth joint is plain friction, never capped.
        const BartonBandis smooth{0, 100, 30};
        QVERIFY(!BartonBandisCapBelow(smooth));
        QCOMPARE(BartonBandisTau(smooth, 0), 0.0);
        QVERIFY(std::fabs(BartonBandisTau(smooth, 7) - 7 * TanDegrees(30)) < 1e-12);
    }

    void powerCurveValues()
    {
        const PowerCurve curve{2, 0.5, 1, 3};
        QCOMPARE(PowerCurveTau(curve, 1), 5.0);   // 2 sqrt(4) + 1
        QCOMPARE(PowerCurveTau(curve, 6), 7.0);   // 2 sqrt(9) + 1
        QCOMPARE(PowerCurveTau(curve, -3), 1.0);  // its start
        QVERIFY(std::isnan(PowerCurveTau(curve, -3.5)));
        QCOMPARE(PowerCurveTau(PowerCurve{1.5, 1, -0.5, 0}, 4), 5.5); // b = 1: a straight line
    }

    void inputChecks_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<BartonBandis>("joint");
        QTest::addColumn<PowerCurve>("curve");
        QTest::addColumn<QString>("message");
        const BartonBandis joint{10, 100, 30};
        const PowerCurve curve{1, 0.5, 0, 0};
        QTest::newRow("JRC above 20") << "bb" << BartonBandis{20.5, 100, 30} << curve << "JRC must be between 0 and 20";
        QTest::newRow("JRC below 0") << "bb" << BartonBandis{-1, 100, 30} << curve << "JRC must be between 0 and 20";
        QTest::newRow("JCS 0") << "bb" << BartonBandis{10, 0, 30} << curve << "JCS must be above 0";
        QTest::newRow("phi_r above 50") << "bb" << BartonBandis{10, 100, 51} << curve << "φr must be between 0 and 50";
        QTest::newRow("JRC 20, phi_r 50") << "bb" << BartonBandis{20, 100, 50} << curve << "";
        QTest::newRow("a 0") << "power" << joint << PowerCurve{0, 0.5, 0, 0} << "a must be above 0";
        QTest::newRow("b 0") << "power" << joint << PowerCurve{1, 0, 0, 0} << "b must be above 0 and at most 1";
        QTest::newRow("b above 1") << "power" << joint << PowerCurve{1, 1.01, 0, 0} << "b must be above 0 and at most 1";
        QTest::newRow("d below 0") << "power" << joint << PowerCurve{1, 0.5, 0, -1} << "d must be 0 or above";
        QTest::newRow("b 1, c below 0") << "power" << joint << PowerCurve{1, 1, -2, 0} << "";
    }

    void inputChecks()
    {
        QFETCH(QString, which);
        QFETCH(BartonBandis, joint);
        QFETCH(PowerCurve, curve);
        QFETCH(QString, message);
        const auto refused = which == "bb" ? CheckBartonBandis(joint) : CheckPowerCurve(curve);
        QCOMPARE(refused ? QString::fromStdString(refused->text) : QString(), message);
        if (refused)
            QCOMPARE(QString::fromStdString(refused->title), which == "bb" ? "Barton-Bandis" : "Power curve");
    }

    // phi_i = atan(d tau / d sigma_n) and c_i = tau - sigma_n tan(phi_i), with the slope from a
    // central difference; under the cap they are 70 degrees and 0.
    void instantaneousValues()
    {
        const JointCurve curves[] = {BartonBandisCurve({10, 100, 30}), BartonBandisCurve({17, 60, 25}),
                                     PowerCurveJoint({1.2, 0.7, 0.3, 0.5})};
        for (const JointCurve& curve : curves)
            for (const double sigmaN : {0.3, 1.0, 4.0, 25.0}) {
                const auto values = InstantaneousAt(curve, sigmaN);
                QVERIFY(values);
                const double h = 1e-6 * sigmaN;
                const double slope = (curve.tau(sigmaN + h) - curve.tau(sigmaN - h)) / (2 * h);
                QVERIFY2(std::fabs(TanDegrees(values->frictionAngle) - slope) < 1e-6 * std::max(1.0, slope),
                         qPrintable(QString("at %1: %2 against %3").arg(sigmaN).arg(TanDegrees(values->frictionAngle)).arg(slope)));
                QVERIFY(std::fabs(values->cohesion - (curve.tau(sigmaN) - sigmaN * slope)) < 1e-5);
            }
        const auto capped = InstantaneousAt(BartonBandisCurve({10, 100, 30}), 0.005);
        QVERIFY(capped);
        QVERIFY(std::fabs(capped->frictionAngle - 70) < 1e-9);
        QVERIFY(std::fabs(capped->cohesion) < 1e-15);
        QVERIFY(!InstantaneousAt(BartonBandisCurve({10, 100, 30}), -1));
        QVERIFY(!InstantaneousAt(PowerCurveJoint({1, 0.5, 0, 2}), -2.5));
    }

    // The chords stay within half a pixel at 300 dpi of the curve, start at the origin (or at the
    // curve's first point inside the frame), and stop at the frame's top edge.
    void chordsFollowTheCurve_data()
    {
        QTest::addColumn<BartonBandis>("joint");
        QTest::addColumn<PowerCurve>("curve");
        QTest::addColumn<bool>("barton");
        QTest::addColumn<double>("sigmaNMax");
        QTest::addColumn<double>("tauMax");
        QTest::newRow("Barton-Bandis, capped start") << BartonBandis{10, 100, 30} << PowerCurve{} << true << 0.05 << 0.1;
        QTest::newRow("Barton-Bandis, 0 to 20") << BartonBandis{10, 100, 30} << PowerCurve{} << true << 20.0 << 15.0;
        QTest::newRow("Barton-Bandis, rough, cut by the top") << BartonBandis{20, 50, 35} << PowerCurve{} << true << 40.0 << 5.0;
        QTest::newRow("power, upright start") << BartonBandis{} << PowerCurve{1.2, 0.4, 0, 0} << false << 10.0 << 5.0;
        QTest::newRow("power, below tau = 0 at first") << BartonBandis{} << PowerCurve{1, 0.6, -1, 0} << false << 10.0 << 5.0;
    }

    void chordsFollowTheCurve()
    {
        QFETCH(BartonBandis, joint);
        QFETCH(PowerCurve, curve);
        QFETCH(bool, barton);
        QFETCH(double, sigmaNMax);
        QFETCH(double, tauMax);
        const JointCurve shear = barton ? BartonBandisCurve(joint) : PowerCurveJoint(curve);
        const ShearScale scale = ShearScaleOf({sigmaNMax, tauMax, 0});
        const auto lines = DrawJointCurve(shear, scale);
        QCOMPARE(lines.size(), std::size_t(1));
        const ShearPolyline& line = lines.front();
        QVERIFY(line.points.size() >= 2);
        QVERIFY(WorstChordDeviation(shear, line, scale) <= kMaxChordDeviation);
        for (const ShearPoint& p : line.stresses) {
            QVERIFY(p.sigmaN >= scale.sigmaNMin - 1e-12 && p.sigmaN <= scale.sigmaNMax + 1e-9);
            QVERIFY(p.tau >= -1e-9 && p.tau <= scale.tauMax * (1 + 1e-9));
            QVERIFY(std::fabs(p.tau - shear.tau(p.sigmaN)) < 1e-9 * std::max(1.0, p.tau));
        }
        const ShearPoint first = line.stresses.front();
        QVERIFY(std::fabs(first.tau) < 1e-9);
        const ShearPoint last = line.stresses.back();
        QVERIFY(std::fabs(last.sigmaN - scale.sigmaNMax) < 1e-9 * scale.sigmaNMax ||
                std::fabs(last.tau - scale.tauMax) < 1e-9 * scale.tauMax);
    }
};

QTEST_APPLESS_MAIN(TestJointCriteria)
#include "test_joint_criteria.moc"
