#pragma once
// A fit's band drawn on the chart: a curve given in stresses, clipped to what the chart shows and
// drawn in dashes of the pen's colour and width, so that it reads as a companion of the solid
// envelope it belongs to on the screen, on paper and in every export alike.

#include "core/chart/chart.h"
#include "core/chart/dashed_line.h"
#include "core/chart/pen_settings.h"
#include "core/criteria/shear_envelope.h"

#include <vector>

namespace tq {

// Draws the parts of `curve` that lie inside the chart (sigma3 from the drawable area's left edge
// to the sigma3 maximum, sigma1 from 0 to the sigma1 maximum) as dashes, the pattern running on
// from one vertex to the next. Returns the drawn vertices in stresses, where a part leaves or
// enters the chart included; empty when no part lies inside.
std::vector<StressPoint> DrawBandLine(const std::vector<StressPoint>& curve, const ChartScale& scale,
                                      const PenSettings& pen, ChartSurface& surface);

// The band in the shear view: each vertex carried over by Balmer's relations with the band's own
// slope there (of the parabola through it and its neighbours), as though the band
// were a criterion, which gives the envelope of the Mohr circles on it. A vertex where the band
// does not climb (slope zero or less) has no such point and breaks the line. Drawn dashed as far
// as it lies inside the frame; returns the parts drawn, as the envelopes' are returned.
std::vector<ShearPolyline> DrawShearBandLine(const std::vector<StressPoint>& curve, const ShearScale& scale,
                                             const PenSettings& pen, ChartSurface& surface);

} // namespace tq
