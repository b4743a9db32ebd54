#pragma once
// A dashed line laid on the chart's surface as short solid strokes, so that the dashes look the
// same on the screen, on paper and in every export, whatever each writer would make of a pen's
// own dash pattern.

#include "core/chart/chart_surface.h"

namespace tq {

// A dash and the gap after it, in chart units (10 and 6 pixels at 96 dpi).
inline constexpr double kBandDash = 150;
inline constexpr double kBandGap = 90;

// Lays the dash pattern along segments given in chart units, the pattern running on from one
// segment to the next until restarted.
class DashedLine {
public:
    explicit DashedLine(ChartSurface& surface) : surface_(surface) {}

    void segment(double x1, double y1, double x2, double y2);

    // A part of a curve after a stretch outside the chart starts the pattern afresh.
    void restart();

private:
    ChartSurface& surface_;
    double phase_ = 0;
    bool dash_ = true;
};

} // namespace tq
