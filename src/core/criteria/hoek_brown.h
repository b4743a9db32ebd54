#pragma once
// "Plot HB": draws the Hoek-Brown envelope sigma1 = sigma3 + sqrt(m*UCS*sigma3 + s*UCS^2) with its
// tension cutoff onto the chart.

#include "core/chart/chart.h"
#include "core/text/message.h"
#include "core/chart/pen_settings.h"
#include "core/criteria/parameter_boxes.h"
#include "core/criteria/principal_envelope.h"

#include <optional>

#include <vector>

namespace tq {

// sigma1 on the curve at sigma3, where the term under the root is not negative; NaN elsewhere.
double HoekBrownSigma1(double ucs, double m, double s, double sig3);

// Draws the cutoff segment and the curve, and shows the command's message, if any, through
// `messages`: an empty box is reported before the three boxes are emptied. The curve starts at
// the cutoff, or at its tensile end (where the radicand is zero) when the cutoff lies left of
// that, and runs to the chart's top edge, placed exactly on it, or to its right end, in chords
// that stray from the curve by no more than kMaxChordDeviation at any scale. Returns whether it
// drew without a message. A curve that ends inside the chart, where a falling radicand (UCS*m
// below zero) reaches zero, is drawn up to there before its message. Where `vertices` is given,
// it receives the drawn vertices in stresses, from the cutoff's foot on.
bool PlotHoekBrown(ParameterBoxes& boxes, const ChartScale& scale, const PenSettings& pen, ChartSurface& surface,
                   MessageSink& messages, std::vector<StressPoint>* vertices = nullptr);

// The curve that a plot of these boxes draws, from its cutoff or from its tensile end where the
// cutoff lies left of that, as far as its slope stays above zero. Nothing where no part of it
// lies right of the cutoff, or where the parameters give numbers beyond a double. Throws
// NumericError for a box that is no number.
std::optional<PrincipalEnvelope> HoekBrownEnvelope(const ParameterBoxes& boxes);

} // namespace tq
