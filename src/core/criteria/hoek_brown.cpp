#include "core/criteria/hoek_brown.h"

#include "core/text/numeric_text.h"
#include "core/criteria/checked_math.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace tq {

namespace {

using Box = ParameterBox;

constexpr const char* kHandlerTitle = "Values filled in incorrectly";

// The vertices are kept in cells 0 to 1000, so at most this many follow the start.
constexpr int kMaxVertexIndex = 1000;

// Starts that RoundHalfEven takes lie from -32768.5 up to just below 32767.5; a start at or
// below kBelowLowestStart, or at or above kHighestStart, could never be drawn.
constexpr double kBelowLowestStart = -32769;
constexpr double kHighestStart = 32767.5;

// Below this magnitude a double holds every whole step from a negative value up to zero exactly.
constexpr double kExactSteps = 9007199254740992.0; // 2^53

// s*UCS^2 + sigma3*(UCS*m), the term under the root.
struct Radicand {
    double s = 0;
    double ucs = 0;
    double m = 0;

    double growth() const { return Finite(ucs * m); }
    double operator()(double sig3) const { return Finite(Finite(s * Finite(ucs * ucs)) + Finite(sig3 * growth())); }
};


struct Vertex {
    float x = 0;
    float y = 0;
};

Vertex VertexAt(const ChartScale& scale, double sig3, double sig1)
{
    return {Single(chart::AxisX(scale.shift) + scale.t * sig3), Single(scale.w * sig1)};
}

// The first of cutoff, cutoff + 1, cutoff + 2, ... whose radicand is not negative; nullopt when
// the search could never end because the radicand cannot grow (UCS*m not above zero). Far left
// of the 16-bit range the whole steps are skipped in one jump, and far right of it the search
// ends with the overflow that such a start would meet anyway, so it takes at most about 65540
// steps whatever the cutoff is. A start right of the chart is found all the same: its cutoff
// segment is drawn there, as the steps give it.
std::optional<double> CurveStart(double cutoff, const Radicand& radicand)
{
    double sig3 = cutoff;
    while (radicand(sig3) < 0) {
        if (!(radicand.growth() > 0))
            return std::nullopt;
        if (sig3 >= kHighestStart)
            throw NumericError(NumericErrorKind::Overflow);
        if (sig3 < kBelowLowestStart - 1) {
            // Whole steps from sig3 reach this value exactly; beyond 2^53, where adding one no
            // longer changes a double, sig3 is whole and the steps would pass kBelowLowestStart.
            const double skipTo =
                sig3 >= -kExactSteps ? sig3 + std::floor(kBelowLowestStart - sig3) : kBelowLowestStart;
            // The radicand never falls as sigma3 grows, so a start at or before skipTo is found
            // by testing skipTo alone.
            if (radicand(skipTo) >= 0)
                throw NumericError(NumericErrorKind::Overflow);
            sig3 = skipTo;
            continue;
        }
        sig3 += 1;
    }
    return sig3;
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

bool PlotHoekBrown(ParameterBoxes& boxes, const ChartScale& scale, double sig3MaxLabel, const PenSettings& pen,
                   ChartSurface& surface, MessageSink& messages, std::vector<StressPoint>* vertices)
{
    // Filled as the segments are drawn, so that a failure leaves the vertices of what stays drawn.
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

        const std::optional<double> start = CurveStart(cutoff, radicand);
        if (!start) {
            messages.show({"No part of the Hoek-Brown curve lies inside the chart for these values", kHandlerTitle});
            return false;
        }
        const double startSig1 = SquareRoot(radicand(*start)) + *start;
        Vertex previous = VertexAt(scale, *start, startSig1);
        surface.line(previous.x, previous.y, previous.x, 0);
        drawn.push_back({*start, 0});
        drawn.push_back({*start, startSig1});

        const std::int16_t first = RoundHalfEven(*start);
        const std::int16_t last = RoundHalfEven(sig3MaxLabel);
        int index = 1;
        for (int sig3 = first; sig3 <= last; ++sig3) {
            if (index > kMaxVertexIndex)
                throw NumericError(NumericErrorKind::SubscriptOutOfRange);
            const double sig1 = SquareRoot(radicand(sig3)) + sig3;
            if (sig1 <= scale.sig1Max) {
                const Vertex vertex = VertexAt(scale, sig3, sig1);
                surface.line(previous.x, previous.y, vertex.x, vertex.y);
                drawn.push_back({double(sig3), sig1});
                previous = vertex;
                ++index;
            }
            // The counter is 16 bits wide: stepping past its largest value overflows.
            if (sig3 == std::numeric_limits<std::int16_t>::max())
                throw NumericError(NumericErrorKind::Overflow);
        }
        return true;
    } catch (const NumericError& error) {
        messages.show({error.description(), kHandlerTitle});
        return false;
    }
}

} // namespace tq
