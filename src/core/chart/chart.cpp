/*
 * Draws the chart frame and axis moves on a ChartSurface, and derives the axis labels, control
 * positions and scale from the maxima texts and the axis shift. The sigma-1 axis runs from y = 0
 * to kSig1AxisTop, a negative value, and its ticks are drawn at -y. The shift moves the sigma-1
 * axis along the sigma-3 axis through AxisX, and it changes how many ticks span the sigma-3 range
 * (the divisor 5 - shift).
 */
#include "core/chart/chart.h"

#include "core/text/numeric_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tq {

using namespace chart;

namespace {

void DrawSig3Ticks(ChartSurface& surface)
{
    // Each tick runs from y = -10 to y = 20, crossing the sigma-3 axis line at y = 0.
    for (int x = kSig3AxisLeft; x <= kSig3AxisRight; x += kTick)
        surface.line(x, -10, x, 20);
}

} // namespace

void DrawInitialFrame(ChartSurface& surface)
{
    surface.setPenWidth(2);
    surface.line(0, 0, kSig3AxisRight, 0);
    surface.line(0, 0, kSig3AxisLeft, 0);
    // Here the sigma-1 axis stands at x = 0 in the current pen colour; RedrawEmptyChart clears the
    // surface and draws it at AxisX(shift) in black.
    surface.line(0, 0, 0, kSig1AxisTop);
    DrawSig3Ticks(surface);
    for (int y = 0; y <= -kSig1AxisTop; y += kTick)
        surface.line(-20, -y, 20, -y);
}

void RedrawEmptyChart(ChartSurface& surface, int shift)
{
    surface.setPenColour(colours::kBlack);
    surface.clear();
    surface.setPenWidth(2);
    surface.line(0, 0, kSig3AxisRight, 0);
    surface.line(0, 0, kSig3AxisLeft, 0);
    const int axis = AxisX(shift);
    surface.line(axis, 0, axis, kSig1AxisTop, colours::kBlack);
    DrawSig3Ticks(surface);
    for (int y = 0; y <= -kSig1AxisTop; y += kTick)
        surface.line(axis - 10, -y, axis + 20, -y, colours::kBlack);
}

void DrawAxisMove(ChartSurface& surface, int oldShift, int newShift)
{
    const int xOld = AxisX(oldShift);
    const int xNew = AxisX(newShift);
    // The erasing starts above the sigma-3 axis so that its line at y = 0 is not cut.
    surface.line(xOld, -40, xOld, kSig1AxisTop, colours::kWhite);
    surface.line(xNew, 0, xNew, kSig1AxisTop, colours::kBlack);
    // Old ticks are erased from kTick upward, over a span of 20 on each side, which covers the
    // drawn -10 to +20; the tick at y = 0 is skipped so the sigma-3 axis line is not cut.
    for (int y = kTick; y <= -kSig1AxisTop; y += kTick)
        surface.line(xOld - 20, -y, xOld + 20, -y, colours::kWhite);
    for (int y = 0; y <= -kSig1AxisTop; y += kTick)
        surface.line(xNew - 10, -y, xNew + 20, -y, colours::kBlack);
}

namespace {

// The value of the sigma-3 tick n ticks left of the right end, rounded as its label shows it.
double Sig3TickValue(double sig3Max, int n, int shift)
{
    // With shift 0 and sig3Max 10, n = 1 gives 8 and n = 6 gives 10 - 12 = -2; with shift 1 the
    // divisor is 4, so n = 6 gives 10 - 15 = -5.
    return RoundTo(sig3Max - sig3Max * n / (5 - shift), 3);
}

} // namespace

bool LeftTickFitsSingle(std::string_view sig3MaxText, int shift)
{
    // The tick six steps left of the right end is computed from the leading number of the
    // maximum's text, and it must be finite and within float range.
    const double left = Sig3TickValue(LeadingNumber(sig3MaxText), 6, shift);
    return std::isfinite(left) && std::fabs(left) <= std::numeric_limits<float>::max();
}

AxisLabels UpdateAxisLabels(std::string_view sig1MaxText, std::string_view sig3MaxText, int shift)
{
    AxisLabels labels;
    labels.sig1Max = LeadingNumber(sig1MaxText);
    for (int q = 1; q <= 9; ++q)
        labels.sig1[q - 1] = NumberText(RoundTo(labels.sig1Max - labels.sig1Max * q / 10, 3));
    labels.sig3Max = LeadingNumber(sig3MaxText);
    for (int n = 6; n >= 1; --n)
        labels.sig3[6 - n] = NumberText(Sig3TickValue(labels.sig3Max, n, shift));
    // The maximum's check keeps the left label within single precision; should it ever not be,
    // the nearest single value stands in rather than an undefined conversion.
    const double left = LeadingNumber(labels.sig3[0]);
    constexpr double kLargestSingle = std::numeric_limits<float>::max();
    labels.minSig3 = static_cast<float>(std::clamp(left, -kLargestSingle, kLargestSingle));
    return labels;
}

ChartControlPlaces ScreenPlaces(int shift)
{
    const int axis = AxisX(shift);
    ChartControlPlaces places;
    places.sig1MaxBox = {axis - 400, -6930};
    for (int k = 0; k < 9; ++k)
        places.sig1Labels[k] = {axis - 400, kSig1AxisTop + kTick * (k + 1) - 80};
    places.sig1Title = {axis - 750, -3750};
    // The sigma-3 labels, box, title and arrows stay at fixed places; only the sigma-1 box, labels
    // and title follow AxisX(shift).
    const std::array<int, 6> sig3LabelX{-800, -80, 560, 1240, 1920, 2600};
    for (int i = 0; i < 6; ++i)
        places.sig3Labels[i] = {sig3LabelX[i], 100};
    places.sig3MaxBox = {3230, 60};
    places.sig3Title = {700, 250};
    places.leftArrow = {460, 290};
    places.rightArrow = {1660, 290};
    return places;
}

ChartScale ReadChartScale(std::string_view sig1MaxText, std::string_view sig3MaxText, int shift)
{
    auto readMaximum = [](std::string_view text, const char* which) {
        float value = 0;
        try {
            // Text that does not parse reads as 0, so it gets the same error as zero or a negative
            // value; NaN also fails the test below.
            value = StrictNumberSingle(text);
        } catch (const NumericError&) {
            value = 0;
        }
        if (!(value > 0))
            throw ChartScaleError(std::string("The ") + which + " maximum must be a number above zero");
        return value;
    };
    // The sigma-1 maximum is read first, so when both texts are bad, the sigma-1 error is the one
    // thrown.
    const float sig1Max = readMaximum(sig1MaxText, "σ1");
    return ChartScaleOf(sig1Max, readMaximum(sig3MaxText, "σ3"), shift);
}

ChartScale ChartScaleOf(float sig1Max, float sig3Max, int shift)
{
    ChartScale scale;
    scale.sig1Max = sig1Max;
    scale.sig3Max = sig3Max;
    scale.shift = shift;
    // The sigma-3 maximum maps to the axis' right end less one tick for each step of shift.
    const int right = kSig3AxisRight - kTick * shift;
    // The factor is negative, so sigma-1 values map to negative y, with the maximum at -6800.
    scale.w = -6800.0 / scale.sig1Max;
    scale.t = right / static_cast<double>(scale.sig3Max);
    return scale;
}

} // namespace tq
