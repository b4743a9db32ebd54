#include "core/criteria/chords.h"

#include <cmath>

namespace tq {

namespace {

// A bound on the chords of one curve. The chords follow the curvature, so an ordinary curve
// needs a few hundred; the bound only keeps a pathological one from running away.
constexpr std::size_t kMaxChords = 100000;

double Distance(const ChartPointD& p, const ChartPointD& a, const ChartPointD& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / length;
}

AffineMap MapOf(const ChartScale& scale)
{
    return {double(chart::AxisX(scale.shift)), scale.t, 0, scale.w};
}

} // namespace

CurveChords::Node CurveChords::node(double u) const
{
    const PlanePoint stress = curve_.at(u);
    return {u, stress, map_(stress)};
}

void CurveChords::append(const Node& first, const Node& last, std::vector<Node>& nodes) const
{
    std::vector<std::pair<Node, Node>> pending{{first, last}};
    std::size_t chords = 0;
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        const Node farthest = node(farthestFromChord(from, to));
        const bool inside = farthest.u > from.u && farthest.u < to.u;
        if (inside && chords + pending.size() < kMaxChords &&
            Distance(farthest.point, from.point, to.point) > kMaxChordDeviation) {
            pending.push_back({farthest, to});
            pending.push_back({from, farthest});
            continue;
        }
        nodes.push_back(to);
        ++chords;
    }
}

// The view's mapping is affine, so the point of a curve that turns one way farthest from a chord
// is where the curve runs parallel to it. Where rounding leaves no such point inside, the middle.
double CurveChords::farthestFromChord(const Node& from, const Node& to) const
{
    const double middle = from.u + (to.u - from.u) / 2;
    const double slope = (to.stress.y - from.stress.y) / (to.stress.x - from.stress.x);
    const double u = curve_.parallelTo(slope);
    return u > from.u && u < to.u ? u : middle;
}

ChordBuilder::ChordBuilder(ConcaveCurve curve, const ChartScale& scale)
    : curve_(curve),
      chords_({[sigma1 = curve.sigma1](double sig3) { return PlanePoint{sig3, sigma1(sig3)}; }, curve.parallelTo},
              MapOf(scale))
{
}

ChordBuilder::Node ChordBuilder::node(double sig3) const
{
    const CurveChords::Node n = chords_.node(sig3);
    return {sig3, n.stress.y, n.point};
}

std::optional<ChordBuilder::Node> ChordBuilder::topCrossing(double from, double crest, double top) const
{
    if (!(curve_.sigma1(crest) > top))
        return std::nullopt;
    // Up to its crest a concave curve only rises.
    const double crossing = Bisect(from, crest, [this, top](double sig3) { return curve_.sigma1(sig3) <= top; }).first;
    Node end = node(crossing);
    end.point.y = chart::kSig1AxisTop;
    return end;
}

void ChordBuilder::append(const Node& first, const Node& last, std::vector<ChartPointD>& points,
                          std::vector<StressPoint>& stresses) const
{
    auto general = [](const Node& n) { return CurveChords::Node{n.sig3, {n.sig3, n.sig1}, n.point}; };
    std::vector<CurveChords::Node> nodes;
    chords_.append(general(first), general(last), nodes);
    for (const CurveChords::Node& n : nodes) {
        points.push_back(n.point);
        stresses.push_back({n.u, n.stress.y});
    }
}

} // namespace tq
