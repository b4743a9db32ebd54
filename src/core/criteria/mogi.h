#pragma once
// Mogi's line sigma1 = 3.4 sigma3, the transition from brittle to ductile failure: tests above it
// failed brittle, tests below it ductile.

#include "core/chart/chart.h"

#include <optional>
#include <utility>

namespace tq {

inline constexpr double kMogiRatio = 3.4;

// The line on the principal-stress chart of these maxima, from the origin to where it leaves the
// chart through the top edge or the right end of the sigma3 axis; nothing for a maximum that is
// not a number above zero.
std::optional<std::pair<StressPoint, StressPoint>> MogiSegment(double sig1Max, double sig3Max);

} // namespace tq
