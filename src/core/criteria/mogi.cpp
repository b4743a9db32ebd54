/*
 * Clips Mogi's line to the chart, ending on whichever edge it reaches first.
 */
#include "core/criteria/mogi.h"

#include <cmath>

namespace tq {

std::optional<std::pair<StressPoint, StressPoint>> MogiSegment(double sig1Max, double sig3Max)
{
    if (!(sig1Max > 0) || !(sig3Max > 0) || !std::isfinite(sig1Max) || !std::isfinite(sig3Max))
        return std::nullopt;
    const StressPoint origin{0, 0};
    // Maxima 100 and 20: 3.4·20 = 68 ≤ 100, so the line ends at (20, 68) on the right end.
    if (kMogiRatio * sig3Max <= sig1Max)
        return std::pair{origin, StressPoint{sig3Max, kMogiRatio * sig3Max}};
    return std::pair{origin, StressPoint{sig1Max / kMogiRatio, sig1Max}};
}

} // namespace tq
