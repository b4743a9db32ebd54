#include "core/criteria/hoek_brown.h"

#include "core/criteria/checked_math.h"
#include "core/criteria/chords.h"
#include "core/text/numeric_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tq {

namespace {

using Box = ParameterBox;

constexpr const char* kHandlerTitle = "Values filled in incorrectly";
constexpr const char* kNoCurve = "No part of the Hoek-Brown curve lies inside the chart for these values";

// s*UCS^2 + sigma3*(UCS*m), the term under the root.
struct Radicand {
    double s = 0;
    double ucs = 0;
    double m = 0;

    double constant() const { return Finite(s * Finite(ucs * ucs)); }
    double growth() const { return Finite(ucs * m); }
    double operator()(double sig3) const { return Finite(constant() + Finite(sig3 * growth())); }
    // Where the radicand is zero: the tensile end of the curve when it grows, its right end when
    // it falls. Only for a growth other than zero.
    double root() const { return -Quotient(constant(), growth()); }
};

// sigma1 = sigma3 + sqrt(radicand) is concave: its slope 1 + UCS*m / (2 sqrt(radicand)) meets a
// chord's slope k where the radicand is (UCS*m)^2 / (4 (k - 1)^2), on the side where k - 1 has
// the sign of UCS*m. Between the curve's ends the radicand is never below zero; the rounding of
// a root computed apart from it is not let through as a negative square.
ConcaveCurve CurveOf(const Radicand& radicand)
{
    auto sigma1 = [radicand](double sig3) { return sig3 + std::sqrt(std::max(0.0, radicand(sig3))); };
    auto parallelTo = [radicand](double slope) {
        const double growth = radicand.growth();
        if (!((slope - 1) * growth > 0) || !std::isfinite(slope))
            return std::nan("");
        const double rise = growth / (2 * (slope - 1));
        return (rise * rise - radicand.constant()) / growth;
    };
    return {sigma1, parallelTo};
}

// The part of the curve that is drawn, in stresses: from `start` (at the cutoff, or at the
// curve's tensile end where the cutoff lies left of it) to `end`, the chart's right end or where
// the curve itself ends. `endsAtRoot` when that is a falling radicand's zero inside the chart.
struct CurveSpan {
    double start = 0;
    double startSig1 = 0;
    double end = 0;
    bool endsAtRoot = false;
};

// Nothing when the radicand is negative at the cutoff and cannot grow (UCS*m not above zero).
std::optional<CurveSpan> SpanOf(double cutoff, const Radicand& radicand, double right)
{
    const double growth = radicand.growth();
    CurveSpan span;
    span.start = cutoff;
    span.end = right;
    if (growth == 0) {
        if (radicand.constant() < 0)
            return std::nullopt;
    } else if (growth > 0) {
        const double root = radicand.root();
        if (cutoff < root) {
            span.start = root;
            span.startSig1 = root; // the radicand is zero there
            return span;
        }
    } else {
        const double root = radicand.root();
        if (cutoff > root)
            return std::nullopt;
        span.endsAtRoot = root < right;
        span.end = std::min(root, right);
    }
    span.startSig1 = cutoff + std::sqrt(radicand(cutoff));
    return span;
}

// Where the curve is highest between its start and its end: for a growing radicand the end, for
// a falling one where the slope is zero.
double CrestOf(const CurveSpan& span, const ConcaveCurve& curve)
{
    const double level = curve.parallelTo(0);
    return std::isnan(level) ? span.end : std::clamp(level, span.start, span.end);
}

struct Vertex {
    float x = 0;
    float y = 0;
};

Vertex VertexAt(const ChartPointD& point) { return {Single(point.x), Single(point.y)}; }

// The cutoff segment, from the curve's start down to the sigma3 axis, and the curve's vertices in
// chart units and in stresses, from the cutoff's foot on.
struct Drawing {
    Vertex cutoffTop;
    std::vector<Vertex> curve;
    std::vector<StressPoint> vertices;
};

Drawing DrawingOf(const CurveSpan& span, const Radicand& radicand, const ChartScale& scale)
{
    const ConcaveCurve curve = CurveOf(radicand);
    const ChordBuilder chords(curve, scale);
    ChordBuilder::Node first = chords.node(span.start);
    first.sig1 = span.startSig1;
    first.point.y = scale.y(span.startSig1);

    Drawing drawing;
    drawing.cutoffTop = VertexAt(first.point);
    drawing.vertices = {{span.start, 0}, {span.start, span.startSig1}};
    const double top = scale.sig1Max;
    if (!(span.start < span.end && span.startSig1 < top))
        return drawing;

    const std::optional<ChordBuilder::Node> crossing = chords.topCrossing(span.start, CrestOf(span, curve), top);
    ChordBuilder::Node last = crossing.value_or(chords.node(span.end));
    if (!crossing && span.endsAtRoot) {
        last.sig1 = span.end; // the radicand is zero there
        last.point.y = scale.y(span.end);
    } else if (!crossing) {
        last.point.x = chart::kSig3AxisRight; // exactly on the right end, whatever the scale's rounding
    }
    std::vector<ChartPointD> points{first.point};
    chords.append(first, last, points, drawing.vertices);
    if (crossing)
        drawing.vertices.back().sig1 = top;
    for (const ChartPointD& point : points)
        drawing.curve.push_back(VertexAt(point));
    return drawing;
}

} // namespace

double HoekBrownSigma1(double ucs, double m, double s, double sig3)
{
    const Radicand radicand{s, ucs, m};
    try {
        return sig3 + std::sqrt(radicand(sig3));
    } catch (const NumericError&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

bool PlotHoekBrown(ParameterBoxes& boxes, const ChartScale& scale, const PenSettings& pen, ChartSurface& surface,
                   MessageSink& messages, std::vector<StressPoint>* vertices)
{
    std::vector<StressPoint> unwanted;
    std::vector<StressPoint>& drawn = vertices ? *vertices : unwanted;
    drawn.clear();
    try {
        if (IsEmpty(boxes.text(Box::Ucs)) || IsEmpty(boxes.text(Box::HoekBrownM)) || IsEmpty(boxes.text(Box::HoekBrownS))) {
            messages.show({"Values filled in incorrectly, try again", "Error Message"});
            boxes.setText(Box::Ucs, "");
            boxes.setText(Box::HoekBrownM, "");
            boxes.setText(Box::HoekBrownS, "");
            return false;
        }
        surface.setPenWidth(pen.lineWidth);
        surface.setPenColour(LineColourValue(pen.lineColour));

        const double cutoff = boxes.number(Box::TensionCutoffHb);
        Radicand radicand;
        radicand.s = boxes.number(Box::HoekBrownS);
        radicand.ucs = boxes.number(Box::Ucs);
        radicand.m = boxes.number(Box::HoekBrownM);

        const std::optional<CurveSpan> span = SpanOf(cutoff, radicand, scale.sig3Max);
        if (!span) {
            messages.show({kNoCurve, kHandlerTitle});
            return false;
        }
        const Drawing drawing = DrawingOf(*span, radicand, scale);
        surface.line(drawing.cutoffTop.x, drawing.cutoffTop.y, drawing.cutoffTop.x, 0);
        for (std::size_t i = 1; i < drawing.curve.size(); ++i)
            surface.line(drawing.curve[i - 1].x, drawing.curve[i - 1].y, drawing.curve[i].x, drawing.curve[i].y);
        drawn = drawing.vertices;
        // A falling radicand ends the curve inside the chart: beyond its zero sigma1 has no value.
        if (span->endsAtRoot)
            throw NumericError(NumericErrorKind::InvalidArgument);
        return true;
    } catch (const NumericError& error) {
        messages.show({error.description(), kHandlerTitle});
        return false;
    }
}

std::optional<PrincipalEnvelope> HoekBrownEnvelope(const ParameterBoxes& boxes)
{
    Radicand radicand;
    radicand.s = boxes.number(Box::HoekBrownS);
    radicand.ucs = boxes.number(Box::Ucs);
    radicand.m = boxes.number(Box::HoekBrownM);
    const double cutoff = boxes.number(Box::TensionCutoffHb);
    double constant = 0;
    double growth = 0;
    try {
        constant = radicand.constant();
        growth = radicand.growth();
    } catch (const NumericError&) {
        return std::nullopt;
    }
    PrincipalEnvelope envelope;
    // Plain arithmetic from here: far along the axis a radicand beyond a double is an infinite
    // sigma1, which the searches of the shear view take as lying beyond the chart.
    auto under = [constant, growth](double sig3) { return std::max(0.0, constant + sig3 * growth); };
    envelope.curve.sigma1 = [under](double sig3) { return sig3 + std::sqrt(under(sig3)); };
    envelope.curve.parallelTo = CurveOf(radicand).parallelTo;
    envelope.slope = [under, growth](double sig3) { return 1 + growth / (2 * std::sqrt(under(sig3))); };
    envelope.start = cutoff;
    if (growth > 0) {
        envelope.start = std::max(cutoff, -constant / growth);
    } else if (growth < 0) {
        // The radicand falls; the slope reaches zero where it is (UCS*m)^2 / 4, before its root.
        envelope.end = (growth * growth / 4 - constant) / growth;
    } else if (constant < 0) {
        return std::nullopt;
    }
    if (!std::isfinite(envelope.start) || !(envelope.start < envelope.end))
        return std::nullopt;
    return envelope;
}

} // namespace tq
