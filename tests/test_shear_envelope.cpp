// The shear view's geometry: Mohr circles, Balmer's relations, the cutoff's arc, the instantaneous
// friction angle and cohesion, the chords and the frame's edges, and Mogi's line. The figures are
// worked out here from the criteria as published, apart from the code under test.
#include "core/criteria/generalized_hoek_brown.h"
#include "core/criteria/hoek_brown.h"
#include "core/criteria/mogi.h"
#include "core/criteria/mohr_coulomb.h"
#include "core/criteria/shear_envelope.h"
#include "fake_parameter_boxes.h"

#include <QtTest>

#include <cmath>
#include <numbers>

using namespace tq;
using Box = ParameterBox;

namespace {

constexpr double kPi = std::numbers::pi;

FakeParameterBoxes MohrCoulombBoxes(const char* strength, const char* factor, const char* cutoff)
{
    FakeParameterBoxes boxes;
    boxes.texts[Box::RockmassStrength] = strength;
    boxes.texts[Box::StrengthFactor] = factor;
    boxes.texts[Box::TensionCutoffMc] = cutoff;
    return boxes;
}

FakeParameterBoxes HoekBrownBoxes(const char* ucs, const char* m, const char* s, const char* cutoff)
{
    FakeParameterBoxes boxes;
    boxes.texts[Box::Ucs] = ucs;
    boxes.texts[Box::HoekBrownM] = m;
    boxes.texts[Box::HoekBrownS] = s;
    boxes.texts[Box::TensionCutoffHb] = cutoff;
    return boxes;
}

// sigma_n from -20 to 200 and tau up to 120, in ticks of 20 MPa, each 680 chart units long.
ShearScale Frame(double tauMax = 120)
{
    return {-20, 200, tauMax, 20, 34};
}

// sigma1 = sigma3 + sqrt(m UCS sigma3 + s UCS^2), and its slope by a central difference.
double IntactSigma1(double ucs, double m, double s, double sig3)
{
    return sig3 + std::sqrt(m * ucs * sig3 + s * ucs * ucs);
}

double NumericalSlope(double ucs, double m, double s, double sig3)
{
    const double h = 1e-5;
    return (IntactSigma1(ucs, m, s, sig3 + h) - IntactSigma1(ucs, m, s, sig3 - h)) / (2 * h);
}

std::vector<ShearPoint> Vertices(const std::vector<ShearPolyline>& lines)
{
    std::vector<ShearPoint> all;
    for (const ShearPolyline& line : lines)
        all.insert(all.end(), line.stresses.begin(), line.stresses.end());
    return all;
}

double Distance(const ShearPoint& p, double sigmaN, double tau)
{
    return std::hypot(p.sigmaN - sigmaN, p.tau - tau);
}

// The largest distance, in chart units, of the curve between two vertices from the chord that
// joins them, the curve sampled at normal stresses between them.
double LargestDeviation(const PrincipalEnvelope& envelope, const ShearPolyline& line, const ShearScale& scale)
{
    double largest = 0;
    for (std::size_t i = 1; i < line.stresses.size(); ++i) {
        const ShearPoint a = line.stresses[i - 1];
        const ShearPoint b = line.stresses[i];
        const double ax = scale.x(a.sigmaN), ay = scale.y(a.tau), bx = scale.x(b.sigmaN), by = scale.y(b.tau);
        for (int j = 1; j < 16; ++j) {
            const double sigmaN = a.sigmaN + (b.sigmaN - a.sigmaN) * j / 16;
            const auto on = InstantaneousAt(envelope, sigmaN);
            if (!on)
                continue;
            const double px = scale.x(sigmaN), py = scale.y(on->tau);
            const double length = std::hypot(bx - ax, by - ay);
            largest = std::max(largest, std::fabs((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / length);
        }
    }
    return largest;
}

} // namespace

class TestShearEnvelope : public QObject {
    Q_OBJECT

private slots:
    void mohrCircleOfATest();
    void mohrCoulombLineTouchesTheCirclesOfTwoTestsOnIt();
    void cutoffArcMeetsTheLineWhereItTouches();
    void mohrCoulombInstantaneousValuesAreItsOwn();
    void hoekBrownFollowsBalmerWithANumericalDerivative();
    void hoekBrownStartsAtItsTensileEnd();
    void intactHoekBrownTouchesTheCirclesOfPointsOnItsCurve();
    void rockMassFollowsBalmer();
    void chordsStayWithinHalfAPixel();
    void circleCutByTheFrame();
    void envelopeCutByTheFrame();
    void envelopesWithoutAShearCurve();
    void mogiLine();
};

void TestShearEnvelope::mohrCircleOfATest()
{
    const auto circle = MohrCircleOf(140, 10);
    QVERIFY(circle);
    QCOMPARE(circle->centre, 75.0);
    QCOMPARE(circle->radius, 65.0);
    QCOMPARE(circle->at(0).sigmaN, 10.0);
    QCOMPARE(circle->at(kPi / 2).tau, 65.0);
    QCOMPARE(MohrCircleOf(50, 50)->radius, 0.0);
    QVERIFY(!MohrCircleOf(40, 50));
    QVERIFY(!MohrCircleOf(std::nan(""), 50));
}

// R = 100, K = 4: sin(phi) = (K - 1)/(K + 1) = 0.6, so tan(phi) = 0.75, and c = R/(2 sqrt(K)) = 25.
// The tests (sigma3 10, sigma1 140) and (30, 220) lie on sigma1 = 100 + 4 sigma3; their circles
// (centre 75, radius 65) and (125, 95) lie at |0.75 centre + 25| / 1.25 = 65 and 95 from the line.
void TestShearEnvelope::mohrCoulombLineTouchesTheCirclesOfTwoTestsOnIt()
{
    FakeParameterBoxes boxes = MohrCoulombBoxes("100", "4", "0");
    const auto envelope = MohrCoulombEnvelope(boxes);
    QVERIFY(envelope);
    const ShearScale scale = Frame();
    for (const ShearPoint& p : Vertices(DrawShearEnvelope(*envelope, scale))) {
        // The cutoff's circle (centre 50, radius 50) up to where it touches the line, at
        // sigma_n = 0 + 100/5 = 20, tau = 100*2/5 = 40.
        const bool onArc = p.sigmaN < 20 - 1e-9;
        const double off = onArc ? std::fabs(Distance(p, 50, 0) - 50) : std::fabs(p.tau - (25 + 0.75 * p.sigmaN));
        QVERIFY2(off < 1e-9, qPrintable(QString("%1 %2").arg(p.sigmaN).arg(p.tau)));
    }
    for (const auto& [sig3, sig1] : {std::pair{10.0, 140.0}, std::pair{30.0, 220.0}}) {
        const MohrCircle circle = *MohrCircleOf(sig1, sig3);
        QVERIFY(std::fabs(std::fabs(0.75 * circle.centre + 25) / 1.25 - circle.radius) < 1e-12);
        const ShearPoint touch = ShearPointAt(*envelope, sig3);
        QVERIFY(std::fabs(Distance(touch, circle.centre, 0) - circle.radius) < 1e-9);
        QVERIFY(std::fabs(touch.tau - (25 + 0.75 * touch.sigmaN)) < 1e-9);
    }
    // The line drawn from the factor and from a Saai typed apart from it: the Saai's slope.
    FakeParameterBoxes typed = MohrCoulombBoxes("100", "4", "0");
    typed.texts[Box::Saai] = "45";
    const ShearPoint level = ShearPointAt(*MohrCoulombEnvelope(typed), 10);
    // K = tan 45 = 1 (to the single-precision degree of the Saai box): tau = R/2 everywhere.
    QVERIFY(std::fabs(level.tau - 50) < 1e-5);
}

// R = 100, K = 4, T = -10: sigma1(T) = 60, a circle of centre 25 and radius 35. Balmer gives the
// point it touches the line at: sigma_n = -10 + 70/5 = 4, tau = 70*2/5 = 28, on both the circle
// ((4 - 25)^2 + 28^2 = 35^2) and the line (25 + 0.75*4 = 28).
void TestShearEnvelope::cutoffArcMeetsTheLineWhereItTouches()
{
    FakeParameterBoxes boxes = MohrCoulombBoxes("100", "4", "-10");
    const auto envelope = MohrCoulombEnvelope(boxes);
    const std::vector<ShearPolyline> lines = DrawShearEnvelope(*envelope, Frame());
    QCOMPARE(lines.size(), std::size_t(1));
    const std::vector<ShearPoint>& stresses = lines.front().stresses;
    QCOMPARE(stresses.front().sigmaN, -10.0);
    QCOMPARE(stresses.front().tau, 0.0);
    auto touch = std::find_if(stresses.begin(), stresses.end(), [](const ShearPoint& p) { return Distance(p, 4, 28) < 1e-9; });
    QVERIFY(touch != stresses.end());
    QVERIFY(touch - stresses.begin() > 4); // the arc takes several chords
    for (auto p = stresses.begin(); p != stresses.end(); ++p) {
        if (p <= touch)
            QVERIFY(std::fabs(Distance(*p, 25, 0) - 35) < 1e-9);
        if (p >= touch)
            QVERIFY(std::fabs(p->tau - (25 + 0.75 * p->sigmaN)) < 1e-9);
    }
    // A cutoff left of where the line meets sigma1 = sigma3 (sigma3 = -R/(K - 1) = -33.33) has
    // no circle: the line starts on the sigma_n axis there.
    FakeParameterBoxes low = MohrCoulombBoxes("100", "4", "-50");
    const std::vector<ShearPoint> fromAxis = Vertices(DrawShearEnvelope(*MohrCoulombEnvelope(low), {-40, 200, 120, 20, 28}));
    QVERIFY(std::fabs(fromAxis.front().sigmaN + 100.0 / 3) < 1e-12);
    QCOMPARE(fromAxis.front().tau, 0.0);
    QCOMPARE(fromAxis.size(), std::size_t(2));
}

void TestShearEnvelope::mohrCoulombInstantaneousValuesAreItsOwn()
{
    FakeParameterBoxes boxes = MohrCoulombBoxes("100", "4", "-10");
    const auto envelope = MohrCoulombEnvelope(boxes);
    const double phi = std::asin(0.6) * 180 / kPi; // 36.8699 degrees
    for (const double sigmaN : {4.0, 10.0, 55.5, 150.0, 1e4}) {
        const auto at = InstantaneousAt(*envelope, sigmaN);
        QVERIFY(at);
        QCOMPARE(at->sigmaN, sigmaN);
        QVERIFY(std::fabs(at->frictionAngle - phi) < 1e-9);
        QVERIFY(std::fabs(at->cohesion - 25) < 1e-9 * std::max(1.0, sigmaN));
        QVERIFY(std::fabs(at->tau - (25 + 0.75 * sigmaN)) < 1e-9 * std::max(1.0, sigmaN));
    }
    // On the cutoff's arc the envelope is the circle: at sigma_n = -3 its slope is
    // -(sigma_n - 25)/tau with tau = sqrt(35^2 - 28^2) = 21.
    const auto arc = InstantaneousAt(*envelope, -3);
    QVERIFY(arc);
    QVERIFY(std::fabs(arc->tau - 21) < 1e-12);
    QVERIFY(std::fabs(arc->frictionAngle - std::atan(28.0 / 21) * 180 / kPi) < 1e-9);
    QVERIFY(std::fabs(arc->cohesion - (21 + 3 * 28.0 / 21)) < 1e-9);
    // Upright at the tensile end, nothing left of it.
    QVERIFY(!InstantaneousAt(*envelope, -10));
    QVERIFY(!InstantaneousAt(*envelope, -11));
}

void TestShearEnvelope::hoekBrownFollowsBalmerWithANumericalDerivative()
{
    FakeParameterBoxes boxes = HoekBrownBoxes("100", "10", "1", "-20");
    const auto envelope = HoekBrownEnvelope(boxes);
    QVERIFY(envelope);
    for (const double sig3 : {-9.0, -5.0, 0.0, 2.5, 10.0, 40.0, 150.0}) {
        const double sig1 = IntactSigma1(100, 10, 1, sig3);
        const double k = NumericalSlope(100, 10, 1, sig3);
        const double sigmaN = sig3 + (sig1 - sig3) / (1 + k);
        const double tau = (sig1 - sig3) * std::sqrt(k) / (1 + k);
        const ShearPoint p = ShearPointAt(*envelope, sig3);
        QVERIFY2(std::fabs(p.sigmaN - sigmaN) < 1e-6 * std::max(1.0, std::fabs(sigmaN)), qPrintable(QString::number(sig3)));
        QVERIFY2(std::fabs(p.tau - tau) < 1e-6 * tau, qPrintable(QString::number(sig3)));
        // The instantaneous values at that sigma_n: the same point, and tan(phi_i) = (k - 1)/(2 sqrt(k)).
        const auto at = InstantaneousAt(*envelope, sigmaN);
        QVERIFY(at);
        QVERIFY(std::fabs(at->tau - tau) < 1e-6 * tau);
        const double tanPhi = (k - 1) / (2 * std::sqrt(k));
        QVERIFY(std::fabs(std::tan(at->frictionAngle * kPi / 180) - tanPhi) < 1e-6 * tanPhi);
        QVERIFY(std::fabs(at->cohesion - (tau - sigmaN * tanPhi)) < 1e-6 * std::max(1.0, tau));
    }
}

// UCS 100, m 10, s 1: the radicand 1000 sigma3 + 10000 is zero at sigma3 = -10, where
// sigma1 = sigma3: the curve starts on the sigma_n axis at -10, upright.
void TestShearEnvelope::hoekBrownStartsAtItsTensileEnd()
{
    FakeParameterBoxes boxes = HoekBrownBoxes("100", "10", "1", "-20");
    const std::vector<ShearPolyline> lines = DrawShearEnvelope(*HoekBrownEnvelope(boxes), Frame());
    QCOMPARE(lines.size(), std::size_t(1));
    QCOMPARE(lines.front().stresses.front(), (ShearPoint{-10, 0}));
    QCOMPARE(lines.front().points.front().x, 10 * 34.0);
    QCOMPARE(lines.front().points.front().y, 0.0);
    QVERIFY(!InstantaneousAt(*HoekBrownEnvelope(boxes), -10));
    // With the cutoff at 0 the start is the circle of (0, 100): from (0, 0) up to where it
    // touches the curve, then the curve.
    FakeParameterBoxes cut = HoekBrownBoxes("100", "10", "1", "0");
    const std::vector<ShearPoint> fromCutoff = Vertices(DrawShearEnvelope(*HoekBrownEnvelope(cut), Frame()));
    QCOMPARE(fromCutoff.front(), (ShearPoint{0, 0}));
    QVERIFY(std::fabs(Distance(fromCutoff[1], 50, 0) - 50) < 1e-9);
}

// Intact rock (s = 1): the circle of every point on the sigma1-sigma3 curve touches the curve in
// tau-sigma_n, and no part of the curve lies inside it.
void TestShearEnvelope::intactHoekBrownTouchesTheCirclesOfPointsOnItsCurve()
{
    FakeParameterBoxes boxes = HoekBrownBoxes("80", "12", "1", "-20");
    const auto envelope = HoekBrownEnvelope(boxes);
    const ShearScale scale{-20, 380, 228, 38, 680 / 38.0};
    const std::vector<ShearPoint> curve = Vertices(DrawShearEnvelope(*envelope, scale));
    QVERIFY(curve.size() > 20);
    for (const double sig3 : {-5.0, 0.0, 8.0, 30.0, 60.0}) {
        const MohrCircle circle = *MohrCircleOf(IntactSigma1(80, 12, 1, sig3), sig3);
        const ShearPoint touch = ShearPointAt(*envelope, sig3);
        QVERIFY(std::fabs(Distance(touch, circle.centre, 0) - circle.radius) < 1e-9 * circle.radius);
        // The curve's tangent there is square to the radius.
        const double tanPhi = std::tan(InstantaneousAt(*envelope, touch.sigmaN)->frictionAngle * kPi / 180);
        QVERIFY(std::fabs((touch.sigmaN - circle.centre) + tanPhi * touch.tau) < 1e-6 * circle.radius);
        for (const ShearPoint& p : curve)
            QVERIFY(Distance(p, circle.centre, 0) > circle.radius * (1 - 1e-9));
    }
}

// Balmer's relations with the rock mass's own derivative against a central difference.
void TestShearEnvelope::rockMassFollowsBalmer()
{
    const RockMass rock = ComputeRockMass({50, 10, 45, 0});
    const PrincipalEnvelope envelope = RockMassEnvelope(rock, std::nullopt);
    QCOMPARE(envelope.start, rock.tensileStrength);
    QCOMPARE(ShearPointAt(envelope, envelope.start), (ShearPoint{rock.tensileStrength, 0}));
    auto sigma1 = [&rock](double sig3) {
        return sig3 + rock.input.sigci * std::pow(rock.mb * sig3 / rock.input.sigci + rock.s, rock.a);
    };
    for (const double sig3 : {0.0, 1.0, 5.0, 20.0}) {
        const double h = 1e-6;
        const double k = (sigma1(sig3 + h) - sigma1(sig3 - h)) / (2 * h);
        const double tau = (sigma1(sig3) - sig3) * std::sqrt(k) / (1 + k);
        QVERIFY(std::fabs(ShearPointAt(envelope, sig3).tau - tau) < 1e-6 * tau);
    }
    // A cutoff right of the uniaxial tensile point starts the envelope there, on its circle.
    QCOMPARE(RockMassEnvelope(rock, 0.5).start, 0.5);
    QCOMPARE(RockMassEnvelope(rock, rock.tensileStrength).start, rock.tensileStrength);
}

void TestShearEnvelope::chordsStayWithinHalfAPixel()
{
    FakeParameterBoxes boxes = HoekBrownBoxes("100", "25", "1", "-20");
    const auto envelope = HoekBrownEnvelope(boxes);
    for (const ShearScale& scale : {Frame(), ShearScale{-5, 45, 27, 5, 136}, ShearScale{-200, 2000, 1200, 200, 3.4}}) {
        const std::vector<ShearPolyline> lines = DrawShearEnvelope(*envelope, scale);
        QVERIFY(!lines.empty());
        for (const ShearPolyline& line : lines)
            QVERIFY(LargestDeviation(*envelope, line, scale) <= kMaxChordDeviation);
    }
    // A circle's chords, the sagitta r (1 - cos(du/2)) in chart units.
    const MohrCircle circle{90, 110};
    const ShearScale scale = Frame(120);
    for (const ShearPolyline& line : DrawMohrArc(circle, 0, kPi, scale))
        for (std::size_t i = 1; i < line.stresses.size(); ++i) {
            const ShearPoint a = line.stresses[i - 1], b = line.stresses[i];
            const double middle = Distance({(a.sigmaN + b.sigmaN) / 2, (a.tau + b.tau) / 2}, 90, 0);
            QVERIFY((circle.radius - middle) * scale.unitsPerMpa <= kMaxChordDeviation);
        }
}

// A circle of centre 100 and radius 80 under a top of 60: tau = 60 at sigma_n = 100 -+ sqrt(80^2 - 60^2),
// 47.085 and 152.915; the part between is cut out. The right end at 200 cuts the circle of
// centre 150 and radius 100 where sigma_n = 200, at tau = sqrt(100^2 - 50^2) = 86.603.
void TestShearEnvelope::circleCutByTheFrame()
{
    const ShearScale low = Frame(60);
    const std::vector<ShearPolyline> parts = DrawMohrArc(*MohrCircleOf(180, 20), 0, kPi, low);
    QCOMPARE(parts.size(), std::size_t(2));
    const double across = std::sqrt(80.0 * 80 - 60 * 60);
    QCOMPARE(parts[0].stresses.front(), (ShearPoint{20, 0}));
    QVERIFY(Distance(parts[0].stresses.back(), 100 - across, 60) < 1e-9);
    QCOMPARE(parts[0].points.back().y, low.y(60));
    QVERIFY(Distance(parts[1].stresses.front(), 100 + across, 60) < 1e-9);
    QVERIFY(Distance(parts[1].stresses.back(), 180, 0) < 1e-9);

    const ShearScale frame = Frame();
    const std::vector<ShearPolyline> right = DrawMohrArc(*MohrCircleOf(250, 50), 0, kPi, frame);
    QCOMPARE(right.size(), std::size_t(1));
    QVERIFY(Distance(right[0].stresses.back(), 200, std::sqrt(100.0 * 100 - 50 * 50)) < 1e-9);
    QCOMPARE(right[0].points.back().x, frame.x(200));
    QVERIFY(DrawMohrArc(*MohrCircleOf(400, 300), 0, kPi, frame).empty());
    // A test with sigma1 = sigma3 is a dot on the sigma_n axis.
    const std::vector<ShearPolyline> dot = DrawMohrArc(*MohrCircleOf(30, 30), 0, kPi, frame);
    QCOMPARE(dot.size(), std::size_t(1));
    QCOMPARE(dot[0].points.size(), std::size_t(2));
    QCOMPARE(dot[0].points[0].x, dot[0].points[1].x);
}

// The line tau = 25 + 0.75 sigma_n reaches the top of 120 at sigma_n = 126.667; with a top of
// 500 it reaches the right end, at tau = 175. Its left part, from -10, is cut at a left end of 0.
void TestShearEnvelope::envelopeCutByTheFrame()
{
    FakeParameterBoxes boxes = MohrCoulombBoxes("100", "4", "-10");
    const auto envelope = MohrCoulombEnvelope(boxes);
    const ShearScale frame = Frame();
    const std::vector<ShearPoint> top = Vertices(DrawShearEnvelope(*envelope, frame));
    QVERIFY(Distance(top.back(), 95.0 / 0.75, 120) < 1e-9);
    QCOMPARE(DrawShearEnvelope(*envelope, frame).back().points.back().y, frame.y(120));
    const std::vector<ShearPoint> right = Vertices(DrawShearEnvelope(*envelope, Frame(500)));
    QVERIFY(Distance(right.back(), 200, 175) < 1e-9);
    const ShearScale fromZero{0, 200, 120, 20, 34};
    const std::vector<ShearPolyline> cut = DrawShearEnvelope(*envelope, fromZero);
    QCOMPARE(cut.front().stresses.front().sigmaN, 0.0);
    QVERIFY(std::fabs(cut.front().stresses.front().tau - std::sqrt(35.0 * 35 - 25 * 25)) < 1e-9);
    QCOMPARE(cut.front().points.front().x, 0.0);
    // A Hoek-Brown curve whose radicand falls (UCS 100, m -1, s 1, cutoff 0): the cutoff's circle
    // (centre 50, radius 50) rises to where it touches the curve, at sigma_n = 100/1.5 and
    // tau = 100 sqrt(0.5)/1.5 = 47.14, and the curve falls from there to the sigma_n axis at
    // sigma3 = 75, where its slope 1 - 50/sqrt(10000 - 100 sigma3) is zero: sigma_n = sigma1 = 125.
    // A top of 40 cuts the arc's upper end and the curve's first part.
    FakeParameterBoxes falling = HoekBrownBoxes("100", "-1", "1", "0");
    const std::vector<ShearPolyline> capped = DrawShearEnvelope(*HoekBrownEnvelope(falling), Frame(40));
    QCOMPARE(capped.size(), std::size_t(2));
    QCOMPARE(capped[0].stresses.front(), (ShearPoint{0, 0}));
    QVERIFY(Distance(capped[0].stresses.back(), 20, 40) < 1e-9);
    QVERIFY(std::fabs(capped[1].stresses.front().tau - 40) < 1e-9);
    QVERIFY(Distance(capped[1].stresses.back(), 125, 0) < 1e-9);
    const std::vector<ShearPolyline> whole = DrawShearEnvelope(*HoekBrownEnvelope(falling), Frame());
    QCOMPARE(whole.size(), std::size_t(1));
    QVERIFY(Distance(whole[0].stresses.back(), 125, 0) < 1e-9);
}

void TestShearEnvelope::envelopesWithoutAShearCurve()
{
    FakeParameterBoxes negative = MohrCoulombBoxes("100", "-1", "0");
    QVERIFY(!MohrCoulombEnvelope(negative));
    // K < 1: sigma1 meets sigma3 at R/(1 - K) = 200, left of a cutoff of 250.
    FakeParameterBoxes beyond = MohrCoulombBoxes("100", "0.5", "250");
    QVERIFY(!MohrCoulombEnvelope(beyond));
    FakeParameterBoxes flat = HoekBrownBoxes("100", "0", "-1", "0");
    QVERIFY(!HoekBrownEnvelope(flat));
    // m < 0: the slope 1 - 50/sqrt(10000 - 100 sigma3) is zero at sigma3 = 75, left of the cutoff.
    FakeParameterBoxes falling = HoekBrownBoxes("100", "-1", "1", "80");
    QVERIFY(!HoekBrownEnvelope(falling));
    FakeParameterBoxes huge = HoekBrownBoxes("1e200", "1e200", "1", "0");
    QVERIFY(!HoekBrownEnvelope(huge));
    FakeParameterBoxes text = HoekBrownBoxes("100", "x", "1", "0");
    QVERIFY_THROWS_EXCEPTION(NumericError, HoekBrownEnvelope(text));
}

// Through the origin and, at sigma3 = 10 and 50, sigma1 = 34 and 170.
void TestShearEnvelope::mogiLine()
{
    const auto steep = MogiSegment(200, 100);
    QVERIFY(steep);
    QCOMPARE(steep->first, (StressPoint{0, 0}));
    QCOMPARE(steep->second.sig1, 200.0);
    QVERIFY(std::fabs(steep->second.sig3 - 200 / 3.4) < 1e-12);
    const auto wide = MogiSegment(400, 100);
    QCOMPARE(wide->second, (StressPoint{100, 340}));
    for (const StressPoint& p : {StressPoint{10, 34}, StressPoint{50, 170}})
        QVERIFY(std::fabs(p.sig3 * wide->second.sig1 - p.sig1 * wide->second.sig3) < 1e-9);
    QVERIFY(!MogiSegment(0, 100));
    QVERIFY(!MogiSegment(200, -1));
}

QTEST_APPLESS_MAIN(TestShearEnvelope)
#include "test_shear_envelope.moc"
