/*
 * Finds the part of a segment that lies in an upright box by narrowing the parameter range from 0
 * to 1 against each of the four edges in turn.
 */
#include "core/chart/segment_clip.h"

#include <algorithm>
#include <array>

namespace tq {

std::optional<std::pair<double, double>> SegmentInside(double x1, double y1, double x2, double y2, double left,
                                                       double right, double low, double high)
{
    double enter = 0;
    double leave = 1;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // Each pair is (p, q) for one edge: a point at parameter u is on the box's side of that edge
    // when u times p is at most q, so a negative p marks where the segment enters and a positive
    // one where it leaves.
    const std::array<std::pair<double, double>, 4> edges{{{-dx, x1 - left}, {dx, right - x1}, {-dy, y1 - low}, {dy, high - y1}}};
    for (const auto& [p, q] : edges) {
        if (p == 0) {
            if (q < 0)
                return std::nullopt;
            continue;
        }
        const double r = q / p;
        if (p < 0)
            enter = std::max(enter, r);
        else
            leave = std::min(leave, r);
        if (enter > leave)
            return std::nullopt;
    }
    return std::pair{enter, leave};
}

} // namespace tq
