#pragma once
// The chart's frame and scales: axis geometry in chart units, the drawing of the empty frame and
// of an axis move, the tick labels that follow from the two maxima, the places of the chart's
// own controls for each position of the sigma-1 axis, and the stress-to-chart mapping that the
// plot commands use.

#include "core/chart/chart_surface.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tq {

namespace chart {
inline constexpr int kTick = 680;             // one tick, in chart units
inline constexpr int kSig3AxisLeft = -680;
inline constexpr int kSig3AxisRight = 3400;
inline constexpr int kSig1AxisTop = -6800;
inline constexpr int kMaxAxisShift = 4;
inline constexpr int kUnitsPerPixel = 15;     // at 96 dpi

// The drawable area of the chart box: its top-left corner and size, in chart units.
inline constexpr int kOriginX = -1100;
inline constexpr int kOriginY = -7150;
inline constexpr int kDrawableWidth = 4995;
inline constexpr int kDrawableHeight = 7875;

inline int AxisX(int shift) { return kTick * shift; }
} // namespace chart

// The frame drawn when the main window opens: axes and ticks in the current pen colour.
void DrawInitialFrame(ChartSurface& surface);

// Clears the surface and draws the empty frame with the sigma-1 axis at `shift`. The pen is left
// black; every plot command sets its own colour.
void RedrawEmptyChart(ChartSurface& surface, int shift);

// Paints the old sigma-1 axis and its ticks over in white and draws the axis at its new place.
void DrawAxisMove(ChartSurface& surface, int oldShift, int newShift);

// The two maximum boxes: sigma-1 at the top of the chart, sigma-3 at the right end.
enum class ChartMaximum { Sig1, Sig3 };

// The labels of both axes as the two maximum boxes give them.
struct AxisLabels {
    double sig1Max = 0;
    double sig3Max = 0;
    std::array<std::string, 9> sig1;  // Label1(0..8): 0.9*Sig1Max at the top down to 0.1*Sig1Max
    std::array<std::string, 6> sig3;  // Label1(9..14): left end (x = -680) to the tick at x = 2720
    float minSig3 = 0;                // read back from the printed left label, not the exact value
};
AxisLabels UpdateAxisLabels(std::string_view sig1MaxText, std::string_view sig3MaxText, int shift);

// Whether the left tick label that a sigma-3 maximum gives at axis position `shift` is a finite
// number that single precision holds, as MinSig3 and the tension cutoffs need it.
bool LeftTickFitsSingle(std::string_view sig3MaxText, int shift);

// Top-left corners and sizes of the chart's own controls, in chart units.
struct ChartPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};
struct ChartControlPlaces {
    ChartPoint sig1MaxBox;               // txtSig1VS3(0), 340 x 270
    std::array<ChartPoint, 9> sig1Labels;
    ChartPoint sig1Title;                // Image1, 420 x 1065
    std::array<ChartPoint, 6> sig3Labels;
    ChartPoint sig3MaxBox;               // txtSig1VS3(1), 340 x 270
    ChartPoint sig3Title;                // Image2, 1065 x 420
    ChartPoint leftArrow;                // 255 x 375
    ChartPoint rightArrow;               // 255 x 375
    friend bool operator==(const ChartControlPlaces&, const ChartControlPlaces&) = default;
};
namespace chart {
inline constexpr int kMaxBoxWidth = 340, kMaxBoxHeight = 270;
inline constexpr int kSig1TitleWidth = 420, kSig1TitleHeight = 1065;
inline constexpr int kSig3TitleWidth = 1065, kSig3TitleHeight = 420;
inline constexpr int kArrowWidth = 255, kArrowHeight = 375;
} // namespace chart

// Where the controls stand, on screen and on paper alike: a label stays beside its tick.
ChartControlPlaces ScreenPlaces(int shift);

// A point of an envelope in stresses, in the stress unit it was drawn in.
struct StressPoint {
    double sig3 = 0;
    double sig1 = 0;
    friend bool operator==(const StressPoint&, const StressPoint&) = default;
};

// The scale of a plot command, read from the two maximum boxes at the moment it runs.
struct ChartScale {
    float sig1Max = 0;
    float sig3Max = 0;
    int shift = 0;
    double w = 0; // chart units of y per unit of sigma-1 (negative: up is minus)
    double t = 0; // chart units of x per unit of sigma-3

    double x(double sig3) const { return chart::AxisX(shift) + sig3 * t; }
    double y(double sig1) const { return sig1 * w; }
};

// Reads both maxima strictly in single precision. A box that is not a number above zero gives a
// ChartScaleError naming the maximum, so no division by zero ever reaches the surface.
class ChartScaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
ChartScale ReadChartScale(std::string_view sig1MaxText, std::string_view sig3MaxText, int shift);
// The scale of maxima read already (both above zero).
ChartScale ChartScaleOf(float sig1Max, float sig3Max, int shift);

} // namespace tq
