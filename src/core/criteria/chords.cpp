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

} // namespace

ChordBuilder::Node ChordBuilder::node(double sig3) const
{
    const double sig1 = curve_.sigma1(sig3);
    return {sig3, sig1, {chart::AxisX(scale_.shift) + scale_.t * sig3, scale_.w * sig1}};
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
    std::vector<std::pair<Node, Node>> pending{{first, last}};
    std::size_t chords = 0;
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        const Node farthest = node(farthestFromChord(from, to));
        const bool inside = farthest.sig3 > from.sig3 && farthest.sig3 < to.sig3;
        if (inside && chords + pending.size() < kMaxChords &&
            Distance(farthest.point, from.point, to.point) > kMaxChordDeviation) {
            pending.push_back({farthest, to});
            pending.push_back({from, farthest});
            continue;
        }
        points.push_back(to.point);
        stresses.push_back({to.sig3, to.sig1});
        ++chords;
    }
}

// The chart's mapping is affine, so the point of a concave curve farthest from a chord is where
// the curve runs parallel to it. Where rounding leaves no such point inside, the middle.
double ChordBuilder::farthestFromChord(const Node& from, const Node& to) const
{
    const double middle = from.sig3 + (to.sig3 - from.sig3) / 2;
    const double slope = (to.sig1 - from.sig1) / (to.sig3 - from.sig3);
    const double sig3 = curve_.parallelTo(slope);
    return sig3 > from.sig3 && sig3 < to.sig3 ? sig3 : middle;
}

} // namespace tq
