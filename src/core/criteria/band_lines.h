#pragma once
// A fit's band drawn on the chart: a curve given in stresses, clipped to what the chart shows and
// drawn in dashes of the pen's colour and width, so that it reads as a companion of the solid
// envelope it belongs to on the screen, on paper and in every export alike.

#include "core/chart/chart.h"
#include "core/chart/pen_settings.h"

#include <vector>

namespace tq {

// A dash and the gap after it, in chart units (10 and 6 pixels at 96 dpi).
inline constexpr double kBandDash = 150;
inline constexpr double kBandGap = 90;

// Draws the parts of `curve` that lie inside the chart (sigma3 from the drawable area's left edge
// to the sigma3 maximum, sigma1 from 0 to the sigma1 maximum) as dashes, the pattern running on
// from one vertex to the next. Returns the drawn vertices in stresses, where a part leaves or
// enters the chart included; empty when no part lies inside.
std::vector<StressPoint> DrawBandLine(const std::vector<StressPoint>& curve, const ChartScale& scale,
                                      const PenSettings& pen, ChartSurface& surface);

} // namespace tq
