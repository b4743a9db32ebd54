#pragma once
// Clipping a straight segment to an upright rectangle (Liang-Barsky), shared by whatever must know
// which part of a line lies in a box.

#include <optional>
#include <utility>

namespace tq {

// The parameters (0 at (x1, y1), 1 at (x2, y2)) where the segment enters and leaves the rectangle
// of x from `left` to `right` and y from `low` to `high`; nothing when no part of it lies inside.
std::optional<std::pair<double, double>> SegmentInside(double x1, double y1, double x2, double y2, double left,
                                                       double right, double low, double high);

} // namespace tq
