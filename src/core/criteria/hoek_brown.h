#pragma once
// "Plot HB": draws the Hoek-Brown envelope sigma1 = sigma3 + sqrt(m*UCS*sigma3 + s*UCS^2) with its
// tension cutoff onto the chart.

#include "core/chart/chart.h"
#include "core/text/message.h"
#include "core/chart/pen_settings.h"
#include "core/criteria/parameter_boxes.h"

#include <vector>

namespace tq {

// sigma1 on the curve at sigma3, where the term under the root is not negative; NaN elsewhere.
double HoekBrownSigma1(double ucs, double m, double s, double sig3);

// Draws the cutoff segment and the curve in whole-MPa steps of sigma3 up to `sig3MaxLabel`, the
// sigma3 maximum as the axis labelling last read it (AxisLabels::sig3Max), and shows the command's
// message, if any, through `messages`: an empty box is reported before the three boxes are
// emptied. Returns whether it drew without a message. Segments drawn before a failure stay.
// Where `vertices` is given, it receives the drawn vertices in stresses, from the cutoff's foot on.
bool PlotHoekBrown(ParameterBoxes& boxes, const ChartScale& scale, double sig3MaxLabel, const PenSettings& pen,
                   ChartSurface& surface, MessageSink& messages, std::vector<StressPoint>* vertices = nullptr);

} // namespace tq
