#pragma once
// "Plot MC": completes the Mohr-Coulomb parameters in their boxes and draws the tension cutoff
// and the Mohr-Coulomb line onto the chart.

#include "core/chart/chart.h"
#include "core/text/message.h"
#include "core/chart/pen_settings.h"
#include "core/criteria/parameter_boxes.h"
#include "core/criteria/principal_envelope.h"

#include <optional>
#include <string>
#include <vector>

namespace tq {

// The steps by which "Plot MC" derives its boxes, each result rounded to 4 decimals as written.
// The cohesion and friction angle come from the rounded Saai, not from the factor. They throw
// NumericError where the command fails: a Saai of 0 (division by zero), a negative slope, or a
// Saai so near 90 that the arcsine divides by zero.
double SaaiOfFactor(double factor);
double CohesionOfSaai(double strength, double saaiDegrees);
double FrictionAngleOfSaai(double saaiDegrees);

// What "Plot MC" writes into the Saai, cohesion and friction-angle boxes for this strength and
// factor.
struct MohrCoulombAngles {
    double saai;
    double cohesion;
    double frictionAngle;
};
MohrCoulombAngles AnglesOf(double strength, double factor);

// Whether a line drawn from these boxes follows its strengthening factor: the Saai box is empty,
// for Plot MC to derive it, or holds the factor's own Saai. Otherwise the line follows a Saai
// typed apart from the factor.
bool LineFollowsFactor(const std::string& saaiText, const std::string& factorText);

// From strength and strengthening factor, writes Saai, cohesion and friction angle (in that
// order, rounded to 4 decimals) as far as the boxes call for it, then draws the cutoff segment
// and the line up to the chart's top edge or right end. Returns the message the command shows,
// or nullopt when it drew without one. Whatever was written before a failure stays. Where
// `vertices` is given, it receives the drawn envelope in stresses: the cutoff's foot, its top on
// the line, and the line's end, on sigma1 = R + K sigma3 as the strength and factor give it.
std::optional<Message> PlotMohrCoulomb(ParameterBoxes& boxes, const ChartScale& scale, const PenSettings& pen,
                                       ChartSurface& surface, std::vector<StressPoint>* vertices = nullptr);

// The line sigma1 = R + K sigma3 that a plot of these boxes draws (K from the Saai where the line
// follows a Saai typed apart from the factor), from its cutoff, or from where it meets
// sigma1 = sigma3 when the cutoff lies left of that. Nothing for a slope not above zero, or for a
// line that nowhere lies above sigma1 = sigma3 from its cutoff on. Throws NumericError for a box
// that is no number.
std::optional<PrincipalEnvelope> MohrCoulombEnvelope(const ParameterBoxes& boxes);

} // namespace tq
