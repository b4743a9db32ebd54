#include "core/criteria/shear_envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tq {

namespace {

constexpr double kPi = std::numbers::pi;

AffineMap MapOf(const ShearScale& scale)
{
    return {-scale.sigmaNMin * scale.unitsPerMpa, scale.unitsPerMpa, 0, -scale.unitsPerMpa};
}

// A stretch [from, to] of a curve's parameter, and whether each end was cut by an edge of the
// frame: there the vertex is put exactly on the edge, whatever the rounding of the cut.
struct Stretch {
    double from = 0;
    double to = 0;
};

// Moves a vertex cut by the frame onto the edge it was cut at.
void PlaceOnEdge(ChartPointD& point, const ShearPoint& stress, const ShearScale& scale)
{
    constexpr double kNear = 1e-9;
    auto near = [](double a, double b) { return std::fabs(a - b) <= kNear * std::max(1.0, std::fabs(b)); };
    if (near(stress.sigmaN, scale.sigmaNMax))
        point.x = scale.x(scale.sigmaNMax);
    else if (near(stress.sigmaN, scale.sigmaNMin))
        point.x = scale.x(scale.sigmaNMin);
    if (near(stress.tau, scale.tauMax))
        point.y = scale.y(scale.tauMax);
}

ShearPolyline PolylineOf(const CurveChords& chords, const Stretch& stretch, const ShearScale& scale)
{
    std::vector<CurveChords::Node> nodes{chords.node(stretch.from)};
    CurveChords::Node last = chords.node(stretch.to);
    PlaceOnEdge(nodes.front().point, {nodes.front().stress.x, nodes.front().stress.y}, scale);
    PlaceOnEdge(last.point, {last.stress.x, last.stress.y}, scale);
    chords.append(nodes.front(), last, nodes);
    ShearPolyline line;
    for (const CurveChords::Node& n : nodes) {
        line.points.push_back(n.point);
        line.stresses.push_back({n.stress.x, n.stress.y});
    }
    return line;
}

TracedCurve CircleCurve(const MohrCircle& circle)
{
    // At angle u the circle runs at d tau / d sigma_n = cot(u).
    return {[circle](double u) {
                const ShearPoint p = circle.at(u);
                return PlanePoint{p.sigmaN, p.tau};
            },
            [](double slope) { return std::atan2(1.0, slope); }};
}

TracedCurve ShearCurve(const PrincipalEnvelope& envelope)
{
    return {[envelope](double sig3) {
                const ShearPoint p = ShearPointAt(envelope, sig3);
                return PlanePoint{p.sigmaN, p.tau};
            },
            [envelope](double tanPhi) { return envelope.curve.parallelTo(PrincipalSlope(tanPhi)); }};
}

// The angles of the circle inside the frame, from u0 to u1: sigma_n = centre - r cos(u) grows
// with u, so each side of the frame cuts off one end; the top cuts out a middle part of a circle
// taller than the frame.
std::vector<Stretch> VisibleAngles(const MohrCircle& c, double u0, double u1, const ShearScale& scale)
{
    const double r = c.radius;
    double from = u0;
    double to = u1;
    if (c.centre + r < scale.sigmaNMin || c.centre - r > scale.sigmaNMax)
        return {};
    if (c.centre - r < scale.sigmaNMin)
        from = std::max(from, std::acos(std::clamp((c.centre - scale.sigmaNMin) / r, -1.0, 1.0)));
    if (c.centre + r > scale.sigmaNMax)
        to = std::min(to, std::acos(std::clamp((c.centre - scale.sigmaNMax) / r, -1.0, 1.0)));
    if (!(from < to))
        return {};
    if (r <= scale.tauMax)
        return {{from, to}};
    const double top = std::asin(scale.tauMax / r);
    std::vector<Stretch> stretches;
    if (from < top)
        stretches.push_back({from, std::min(to, top)});
    if (to > kPi - top)
        stretches.push_back({std::max(from, kPi - top), to});
    return stretches;
}

// The stretches of sigma3 whose points lie inside the frame. sigma_n grows with sigma3 along a
// concave criterion, so the left and right ends of the frame each cut one end; tau rises to a
// crest (where k = 1) and falls after it, so the top cuts out at most one middle part.
std::vector<Stretch> VisibleStretches(const PrincipalEnvelope& envelope, const ShearScale& scale)
{
    auto sigmaN = [&envelope](double sig3) { return ShearPointAt(envelope, sig3).sigmaN; };
    auto tau = [&envelope](double sig3) { return ShearPointAt(envelope, sig3).tau; };
    const double start = envelope.start;
    if (!(sigmaN(start) < scale.sigmaNMax))
        return {};
    // sigma_n >= sigma3 along the criterion, so at sigma3 = sigma_n max it has reached the right end.
    const bool ends = std::isfinite(envelope.end);
    double right = ends ? envelope.end : std::max(start, double(scale.sigmaNMax));
    if (!ends || !(sigmaN(right) <= scale.sigmaNMax))
        right = Bisect(start, right, [&](double sig3) { return sigmaN(sig3) < scale.sigmaNMax; }).second;
    double left = start;
    if (sigmaN(start) < scale.sigmaNMin) {
        if (!(sigmaN(right) > scale.sigmaNMin))
            return {};
        left = Bisect(start, right, [&](double sig3) { return sigmaN(sig3) < scale.sigmaNMin; }).second;
    }
    if (!(left < right))
        return {};

    const double level = envelope.curve.parallelTo(1);
    double crest = envelope.slope(left) > 1 ? right : left;
    if (level > left && level < right)
        crest = level;
    if (!(tau(crest) > scale.tauMax))
        return {{left, right}};
    std::vector<Stretch> stretches;
    if (tau(left) < scale.tauMax)
        stretches.push_back({left, Bisect(left, crest, [&](double sig3) { return tau(sig3) <= scale.tauMax; }).first});
    if (tau(right) < scale.tauMax)
        stretches.push_back({Bisect(crest, right, [&](double sig3) { return tau(sig3) > scale.tauMax; }).second, right});
    return stretches;
}

// The stretches of sigma_n whose points lie inside the frame: between its left and right ends,
// at or above tau = 0 and below its top. A concave tau rises to its crest and falls after it, so
// tau = 0 cuts off at most each end and the top at most a middle part.
std::vector<Stretch> VisibleStretches(const JointCurve& curve, const ShearScale& scale)
{
    double left = std::max(curve.start, double(scale.sigmaNMin));
    double right = std::min(curve.end, double(scale.sigmaNMax));
    if (!(left < right))
        return {};
    double crest = curve.parallelTo(0);
    if (!(crest > left && crest < right))
        crest = curve.slope(left) > 0 ? right : left;
    const auto& tau = curve.tau;
    if (!(tau(crest) >= 0))
        return {};
    if (tau(left) < 0)
        left = Bisect(left, crest, [&](double sigmaN) { return tau(sigmaN) < 0; }).second;
    if (tau(right) < 0)
        right = Bisect(crest, right, [&](double sigmaN) { return tau(sigmaN) >= 0; }).first;
    if (!(tau(crest) > scale.tauMax))
        return {{left, right}};
    std::vector<Stretch> stretches;
    if (tau(left) < scale.tauMax)
        stretches.push_back({left, Bisect(left, crest, [&](double sigmaN) { return tau(sigmaN) <= scale.tauMax; }).first});
    if (tau(right) < scale.tauMax)
        stretches.push_back({Bisect(crest, right, [&](double sigmaN) { return tau(sigmaN) > scale.tauMax; }).second, right});
    return stretches;
}

double Degrees(double radians)
{
    return radians * 180 / kPi;
}

} // namespace

ShearPoint MohrCircle::at(double u) const
{
    return {centre - radius * std::cos(u), radius * std::sin(u)};
}

std::optional<MohrCircle> MohrCircleOf(double sig1, double sig3)
{
    if (!std::isfinite(sig1) || !std::isfinite(sig3) || !(sig1 >= sig3))
        return std::nullopt;
    // Halved first, so that no sum of two large stresses overflows.
    return MohrCircle{sig1 / 2 + sig3 / 2, sig1 / 2 - sig3 / 2};
}

ShearPoint BalmerPoint(double sig3, double sig1, double k)
{
    // sqrt(k) / (1 + k) as 1 / (sqrt(k) + 1 / sqrt(k)), so that an upright start (k infinite) and
    // a level end (k = 0) both give tau = 0 rather than infinity over infinity.
    const double difference = sig1 - sig3;
    const double root = std::sqrt(k);
    return {sig3 + difference / (1 + k), difference / (root + 1 / root)};
}

double ShearSlope(double k)
{
    const double root = std::sqrt(k);
    return (root - 1 / root) / 2;
}

double PrincipalSlope(double tanPhi)
{
    // sqrt(k) = tan(phi) + sqrt(tan(phi)^2 + 1), written without the cancellation of a steep
    // negative slope.
    const double hypotenuse = std::hypot(tanPhi, 1.0);
    const double root = tanPhi >= 0 ? tanPhi + hypotenuse : 1 / (hypotenuse - tanPhi);
    return root * root;
}

ShearPoint ShearPointAt(const PrincipalEnvelope& envelope, double sig3)
{
    return BalmerPoint(sig3, envelope.curve.sigma1(sig3), envelope.slope(sig3));
}

std::vector<ShearPolyline> DrawMohrArc(const MohrCircle& circle, double u0, double u1, const ShearScale& scale)
{
    if (circle.radius == 0) {
        const bool inside = circle.centre >= scale.sigmaNMin && circle.centre <= scale.sigmaNMax;
        if (!inside)
            return {};
        const ShearPoint p{circle.centre, 0};
        const ChartPointD point{scale.x(p.sigmaN), 0};
        return {{{point, point}, {p, p}}};
    }
    const CurveChords chords(CircleCurve(circle), MapOf(scale));
    std::vector<ShearPolyline> lines;
    for (const Stretch& stretch : VisibleAngles(circle, u0, u1, scale))
        lines.push_back(PolylineOf(chords, stretch, scale));
    return lines;
}

std::vector<ShearPolyline> DrawShearEnvelope(const PrincipalEnvelope& envelope, const ShearScale& scale)
{
    std::vector<ShearPolyline> lines;
    const ShearPoint touch = ShearPointAt(envelope, envelope.start);
    if (const auto circle = MohrCircleOf(envelope.curve.sigma1(envelope.start), envelope.start);
        circle && circle->radius > 0)
        lines = DrawMohrArc(*circle, 0, std::atan2(touch.tau, circle->centre - touch.sigmaN), scale);
    const CurveChords chords(ShearCurve(envelope), MapOf(scale));
    for (const Stretch& stretch : VisibleStretches(envelope, scale)) {
        ShearPolyline line = PolylineOf(chords, stretch, scale);
        // The curve goes on from the arc's end where both meet at the touching point, which
        // Balmer's relations place exactly.
        if (!lines.empty() && stretch.from == envelope.start && !lines.back().stresses.empty()) {
            ShearPolyline& arc = lines.back();
            arc.points.pop_back();
            arc.stresses.pop_back();
            arc.points.insert(arc.points.end(), line.points.begin(), line.points.end());
            arc.stresses.insert(arc.stresses.end(), line.stresses.begin(), line.stresses.end());
            continue;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<ShearPolyline> DrawJointCurve(const JointCurve& curve, const ShearScale& scale)
{
    const CurveChords chords({[tau = curve.tau](double sigmaN) { return PlanePoint{sigmaN, tau(sigmaN)}; },
                              curve.parallelTo},
                             MapOf(scale));
    std::vector<ShearPolyline> lines;
    for (const Stretch& stretch : VisibleStretches(curve, scale))
        lines.push_back(PolylineOf(chords, stretch, scale));
    return lines;
}

std::optional<InstantaneousShear> InstantaneousAt(const JointCurve& curve, double sigmaN)
{
    if (!(sigmaN >= curve.start && sigmaN <= curve.end))
        return std::nullopt;
    const double tau = curve.tau(sigmaN);
    const double tanPhi = curve.slope(sigmaN);
    const double cohesion = tau - sigmaN * tanPhi;
    if (!std::isfinite(tau) || !std::isfinite(tanPhi) || !std::isfinite(cohesion))
        return std::nullopt;
    return InstantaneousShear{sigmaN, tau, Degrees(std::atan(tanPhi)), cohesion};
}

std::optional<InstantaneousShear> InstantaneousAt(const PrincipalEnvelope& envelope, double sigmaN)
{
    if (!std::isfinite(sigmaN))
        return std::nullopt;
    auto values = [sigmaN](double tau, double tanPhi) -> std::optional<InstantaneousShear> {
        const double cohesion = tau - sigmaN * tanPhi;
        if (!std::isfinite(tau) || !std::isfinite(cohesion))
            return std::nullopt;
        return InstantaneousShear{sigmaN, tau, Degrees(std::atan(tanPhi)), cohesion};
    };
    const double start = envelope.start;
    const ShearPoint touch = ShearPointAt(envelope, start);
    if (sigmaN < touch.sigmaN) {
        // On the arc of the cutoff's circle, which stands upright at its left end.
        const auto circle = MohrCircleOf(envelope.curve.sigma1(start), start);
        if (!circle || !(sigmaN > start))
            return std::nullopt;
        const double across = sigmaN - circle->centre;
        const double tau = std::sqrt(std::max(0.0, circle->radius * circle->radius - across * across));
        return values(tau, -across / tau);
    }
    auto below = [&envelope, sigmaN](double sig3) { return ShearPointAt(envelope, sig3).sigmaN < sigmaN; };
    double high = std::max(start, sigmaN);
    if (std::isfinite(envelope.end)) {
        if (below(envelope.end))
            return std::nullopt;
        high = envelope.end;
    }
    const double sig3 = below(start) ? Bisect(start, high, below).second : start;
    return values(ShearPointAt(envelope, sig3).tau, ShearSlope(envelope.slope(sig3)));
}

} // namespace tq
