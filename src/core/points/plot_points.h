#pragma once
// "Plot Points": every line of the points text that lies inside the chart becomes a dot in its
// type's colour.

#include "core/chart/chart.h"
#include "core/chart/chart_surface.h"
#include "core/chart/pen_settings.h"

#include <cstddef>
#include <string_view>

namespace tq {

namespace points {
inline constexpr Rgb kLightBlue{0, 0, 255};  // "i", "I"
inline constexpr Rgb kLightRed{255, 0, 0};   // "b", "B"
inline constexpr Rgb kLightGreen{0, 255, 0}; // "f", "F"
} // namespace points

// The colour of a type code; the code must match exactly, anything else is black.
Rgb PointTypeColour(std::string_view typeCode);

// Draws the points of `pointsText` with dots `pen.pointWidth` pixels wide. A line is split at
// every TAB: sigma-1 and sigma-3 are read leniently from the first two fields, the third is the
// type code, and a line with fewer than three fields is skipped. A point is drawn when, in single
// precision, 0 <= sigma-1 <= the sigma-1 maximum and minSig3 <= sigma-3 <= the sigma-3 maximum.
// Returns how many were drawn of how many lines had three fields, so that points left out of the
// chart can be told.
struct PointsPlotted {
    std::size_t drawn = 0;
    std::size_t total = 0;
    friend bool operator==(const PointsPlotted&, const PointsPlotted&) = default;
};
PointsPlotted PlotPoints(std::string_view pointsText, const ChartScale& scale, float minSig3, const PenSettings& pen,
                ChartSurface& surface);

} // namespace tq
