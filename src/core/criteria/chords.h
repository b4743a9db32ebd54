#pragma once
// The chords by which a curved envelope or an arc is drawn: vertices placed along a curve whose
// tangent turns one way, so that no chord strays from the curve by more than half a pixel at
// 300 dpi, however the chart's scale bends or stretches it.

#include "core/chart/chart.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tq {

struct ChartPointD {
    double x = 0;
    double y = 0;
};

// Half a pixel at 300 dpi is 2.4 chart units; a little less leaves room for the single-precision
// ends that the surface keeps.
inline constexpr double kMaxChordDeviation = 2.3;

// Bisection down to two neighbouring doubles: `below(lo)` holds, `below(hi)` does not. Each
// step halves the interval, so it ends within about 2100 steps whatever the two ends are.
template <typename Below>
std::pair<double, double> Bisect(double lo, double hi, Below below)
{
    for (;;) {
        const double mid = lo + (hi - lo) / 2;
        if (!(mid > lo && mid < hi))
            return {lo, hi};
        (below(mid) ? lo : hi) = mid;
    }
}

// A point of a curve in stresses, MPa, in the plane of a view: (sigma3, sigma1) in principal
// stresses, (sigma_n, tau) in the shear view.
struct PlanePoint {
    double x = 0;
    double y = 0;
};

// A curve traced by a parameter u, whose tangent turns one way as u grows and by less than half
// a turn from one end to the other: a concave envelope, or an arc of a Mohr circle.
struct TracedCurve {
    std::function<PlanePoint(double u)> at;
    // Where the curve runs parallel to a chord of this slope (dy/dx in stresses): there it lies
    // farthest from the chord. NaN where no point of the curve has that slope.
    std::function<double(double slope)> parallelTo;
};

// A view's mapping from stresses to chart units, the same along each axis wherever it is applied.
struct AffineMap {
    double x0 = 0;
    double xScale = 1;
    double y0 = 0;
    double yScale = 1;

    ChartPointD operator()(const PlanePoint& p) const { return {x0 + xScale * p.x, y0 + yScale * p.y}; }
};

class CurveChords {
public:
    CurveChords(TracedCurve curve, const AffineMap& map) : curve_(std::move(curve)), map_(map) {}

    struct Node {
        double u = 0;
        PlanePoint stress;
        ChartPointD point;
    };

    Node node(double u) const;

    // Appends the nodes of the chords from `first` to `last` (u growing), without `first` itself;
    // `last` goes in as given.
    void append(const Node& first, const Node& last, std::vector<Node>& nodes) const;

private:
    double farthestFromChord(const Node& from, const Node& to) const;

    TracedCurve curve_;
    AffineMap map_;
};

// A concave curve sigma1(sigma3), as far as the chords need to know it.
struct ConcaveCurve {
    std::function<double(double)> sigma1;
    // Where the curve runs parallel to a chord of this slope (d sigma1 / d sigma3): there it lies
    // farthest from the chord. NaN where no point of the curve has that slope.
    std::function<double(double)> parallelTo;
};

// The chords of a curve on the principal-stress chart.
class ChordBuilder {
public:
    ChordBuilder(ConcaveCurve curve, const ChartScale& scale);

    struct Node {
        double sig3 = 0;
        double sig1 = 0;
        ChartPointD point;
    };

    Node node(double sig3) const;

    // Where the curve first rises through sigma1 = top between `from` and `crest`, its highest
    // point up to where it is drawn, placed exactly on the top edge; nothing when it stays at or
    // below the top up to the crest.
    std::optional<Node> topCrossing(double from, double crest, double top) const;

    // Appends the chords from `first` to `last`, without `first` itself, in chart units and in
    // stresses. `last` goes in as given, with its ends placed on the chart's edges.
    void append(const Node& first, const Node& last, std::vector<ChartPointD>& points,
                std::vector<StressPoint>& stresses) const;

private:
    ConcaveCurve curve_;
    CurveChords chords_;
};

} // namespace tq
