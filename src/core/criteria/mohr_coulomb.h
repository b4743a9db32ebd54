#pragma once
// "Plot MC": completes the Mohr-Coulomb parameters in their boxes and draws the tension cutoff
// and the Mohr-Coulomb line onto the chart.

#include "core/chart/chart.h"
#include "core/text/message.h"
#include "core/chart/pen_settings.h"
#include "core/criteria/parameter_boxes.h"

#include <optional>

namespace tq {

// From strength and strengthening factor, writes Saai, cohesion and friction angle (in that
// order, rounded to 4 decimals) as far as the boxes call for it, then draws the cutoff segment
// and the line up to the chart's top edge or right end. Returns the message the command shows,
// or nullopt when it drew without one. Whatever was written before a failure stays.
std::optional<Message> PlotMohrCoulomb(ParameterBoxes& boxes, const ChartScale& scale, const PenSettings& pen,
                                       ChartSurface& surface);

} // namespace tq
