#include "core/criteria/mohr_coulomb.h"

#include "core/text/numeric_text.h"
#include "core/criteria/angles.h"
#include "core/criteria/checked_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tq {

namespace {

using Box = ParameterBox;


void Write(ParameterBoxes& boxes, Box box, double value) { boxes.setText(box, NumberText(value)); }

double SlopeOfSaai(double saaiDegrees) { return std::tan(saaiDegrees * kDegToRad); }

// Cohesion and friction angle follow from the Saai now in its box, not from the factor, so a
// rounded Saai shows in their last decimal.
void WriteCohesionAndFrictionAngle(ParameterBoxes& boxes)
{
    const double strength = boxes.number(Box::RockmassStrength);
    const double saai = boxes.number(Box::Saai);
    Write(boxes, Box::Cohesion, CohesionOfSaai(strength, saai));
    Write(boxes, Box::FrictionAngle, FrictionAngleOfSaai(saai));
}

// Returns false when the boxes hold a combination that no completion fits.
bool CompleteParameters(ParameterBoxes& boxes)
{
    auto filled = [&boxes](Box box) { return !IsEmpty(boxes.text(box)); };
    const bool r = filled(Box::RockmassStrength);
    const bool s = filled(Box::Saai);
    const bool k = filled(Box::StrengthFactor);
    const bool c = filled(Box::Cohesion);
    const bool f = filled(Box::FrictionAngle);

    if (r && s && k && !c && !f) { // an earlier command stopped after writing Saai
        WriteCohesionAndFrictionAngle(boxes);
        return true;
    }
    if (r && k && !s && !c && !f) {
        Write(boxes, Box::Saai, SaaiOfFactor(boxes.number(Box::StrengthFactor)));
        WriteCohesionAndFrictionAngle(boxes);
        return true;
    }
    const bool allEmpty = !r && !s && !k && !c && !f;
    const bool allFilled = r && s && k && c && f;
    return allEmpty || allFilled;
}

struct Segment {
    double x1, y1, x2, y2;
};

struct Envelope {
    Segment cutoff;
    Segment line;
    bool endsAtRightEnd = false;
};

// Whole chart units, halves to the even neighbour, as the line has always been placed; a value too
// large for the chart to keep stays as it is and is refused by Drawable.
double WholeUnits(double value) { return std::nearbyint(value); }

// Whether the surface, which keeps single precision, holds the coordinate as a finite number.
bool Drawable(double coordinate) { return std::fabs(coordinate) <= std::numeric_limits<float>::max(); }

// Whether the line reaches the top edge only at or beyond the right end: its offset from the
// sigma-1 axis compared in single precision, as the choice has always been made.
bool TopBeyondRightEnd(double topOffset, double axisLength)
{
    return Drawable(topOffset) ? static_cast<float>(topOffset) >= axisLength : topOffset >= axisLength;
}

// The end point is chosen first and only the chosen one is computed, so a line ends wherever it
// leaves the chart however far off the other end would lie.
Envelope EnvelopeOf(const ParameterBoxes& boxes, const ChartScale& scale)
{
    const double axisX = chart::AxisX(scale.shift);
    const double axisLength = chart::kSig3AxisRight - axisX;

    const double cutoff = boxes.number(Box::TensionCutoffMc);
    const double footX = WholeUnits(axisX + scale.t * cutoff);

    const double strength = boxes.number(Box::RockmassStrength);
    const double slope = SlopeOfSaai(boxes.number(Box::Saai));
    const double cutoffTopY = WholeUnits(scale.w * (strength + cutoff * slope));
    if (slope == 0)
        throw NumericError(NumericErrorKind::DivisionByZero); // the level line never meets the top

    const double topOffset = scale.t * (scale.sig1Max - strength) / slope;
    const double endY = WholeUnits(scale.w * (strength + slope * scale.sig3Max));
    // The line meets the top edge only at or beyond the right end, or has not reached the top
    // there: it ends at the right end.
    const bool endsAtRightEnd = TopBeyondRightEnd(topOffset, axisLength) || endY >= chart::kSig1AxisTop;
    const Segment cutoffSegment{footX, 0, footX, cutoffTopY};
    if (endsAtRightEnd)
        return {cutoffSegment, {footX, cutoffTopY, WholeUnits(scale.sig3Max * scale.t + axisX), endY}, true};
    return {cutoffSegment,
            {footX, cutoffTopY, WholeUnits(axisX + topOffset), WholeUnits(scale.sig1Max * scale.w)},
            false};
}

bool Drawable(const Segment& segment)
{
    return Drawable(segment.x1) && Drawable(segment.y1) && Drawable(segment.x2) && Drawable(segment.y2);
}

// The line's slope in stresses. The chart draws with the Saai in its box, rounded to 4 decimals;
// where that Saai is the factor's own, the factor itself is the criterion, so sigma1 = R + K sigma3
// holds to the last digit. A Saai typed apart from the factor is the slope as drawn.
double SlopeInStresses(const ParameterBoxes& boxes)
{
    if (LineFollowsFactor(boxes.text(Box::Saai), boxes.text(Box::StrengthFactor)))
        return boxes.number(Box::StrengthFactor);
    return SlopeOfSaai(boxes.number(Box::Saai));
}

std::vector<StressPoint> VerticesOf(const ParameterBoxes& boxes, const ChartScale& scale, bool endsAtRightEnd)
{
    const double cutoff = boxes.number(Box::TensionCutoffMc);
    const double strength = boxes.number(Box::RockmassStrength);
    const double slope = SlopeInStresses(boxes);
    const StressPoint end = endsAtRightEnd ? StressPoint{scale.sig3Max, strength + slope * scale.sig3Max}
                                           : StressPoint{(scale.sig1Max - strength) / slope, scale.sig1Max};
    return {{cutoff, 0}, {cutoff, strength + slope * cutoff}, end};
}

void Draw(ChartSurface& surface, const Segment& segment)
{
    surface.line(static_cast<float>(segment.x1), static_cast<float>(segment.y1), static_cast<float>(segment.x2),
                 static_cast<float>(segment.y2));
}

} // namespace

double SaaiOfFactor(double factor)
{
    return RoundTo(std::atan(factor) * kRadToDeg, 4);
}

double CohesionOfSaai(double strength, double saaiDegrees)
{
    const double slope = SlopeOfSaai(saaiDegrees);
    if (slope < 0)
        throw NumericError(NumericErrorKind::InvalidArgument); // the root of a negative slope
    return RoundTo(Quotient(strength, 2 * std::pow(slope, 0.5)), 4);
}

double FrictionAngleOfSaai(double saaiDegrees)
{
    const double slope = SlopeOfSaai(saaiDegrees);
    const float sine = Single(Quotient(slope - 1, slope + 1));
    return RoundTo(ArcSin(sine) * kRadToDeg, 4);
}

MohrCoulombAngles AnglesOf(double strength, double factor)
{
    const double saai = SaaiOfFactor(factor);
    return {saai, CohesionOfSaai(strength, saai), FrictionAngleOfSaai(saai)};
}

bool LineFollowsFactor(const std::string& saaiText, const std::string& factorText)
{
    try {
        const double factor = StrictNumber(factorText);
        return IsEmpty(saaiText) || SaaiOfFactor(factor) == StrictNumber(saaiText);
    } catch (const NumericError&) {
        return false;
    }
}

std::optional<Message> PlotMohrCoulomb(ParameterBoxes& boxes, const ChartScale& scale, const PenSettings& pen,
                                       ChartSurface& surface, std::vector<StressPoint>* vertices)
{
    try {
        if (!CompleteParameters(boxes))
            return Message{"Values filled in incorrectly, try again", "Error Message"};
        const Envelope envelope = EnvelopeOf(boxes, scale);
        if (!Drawable(envelope.cutoff) || !Drawable(envelope.line))
            return Message{"The line lies beyond the range of the calculation", "Error Message"};
        surface.setPenWidth(pen.lineWidth);
        surface.setPenColour(LineColourValue(pen.lineColour));
        Draw(surface, envelope.cutoff);
        Draw(surface, envelope.line);
        if (vertices)
            *vertices = VerticesOf(boxes, scale, envelope.endsAtRightEnd);
        return std::nullopt;
    } catch (const NumericError& error) {
        return Message{error.description() + ", most probably due to an unacceptable small Strengthening Factor",
                       "Error Message"};
    }
}

std::optional<PrincipalEnvelope> MohrCoulombEnvelope(const ParameterBoxes& boxes)
{
    const double strength = boxes.number(Box::RockmassStrength);
    const double factor = SlopeInStresses(boxes);
    const double cutoff = boxes.number(Box::TensionCutoffMc);
    if (!(factor > 0) || !std::isfinite(factor))
        return std::nullopt;
    PrincipalEnvelope envelope;
    // No stress state lies below sigma1 = sigma3: beyond where the line meets it, the envelope
    // holds there, so that its end has no circle of negative size.
    envelope.curve.sigma1 = [strength, factor](double sig3) { return std::max(sig3, strength + factor * sig3); };
    // A straight line runs parallel to no chord but its own.
    envelope.curve.parallelTo = [](double) { return std::nan(""); };
    envelope.slope = [factor](double) { return factor; };
    envelope.start = cutoff;
    if (factor > 1)
        envelope.start = std::max(cutoff, -strength / (factor - 1));
    else if (factor < 1)
        envelope.end = strength / (1 - factor);
    else if (strength < 0)
        return std::nullopt;
    if (!std::isfinite(envelope.start) || !(envelope.start < envelope.end))
        return std::nullopt;
    return envelope;
}

} // namespace tq
