#pragma once
// "Plot Points": every line of the points text that lies inside the chart becomes a dot in its
// type's colour.

#include "core/chart/chart.h"
#include "core/chart/chart_surface.h"
#include "core/chart/pen_settings.h"
#include "core/points/point_line.h"
#include "core/points/points_text.h"
#include "core/text/numeric_text.h"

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

// Calls `visit(fields, sig1, sig3)` for each line that PlotPoints draws, in order, with its three
// fields and its stresses as the chart reads them; returns the same counts.
template <typename Visit>
PointsPlotted VisitPointsInside(std::string_view pointsText, const ChartScale& scale, float minSig3, Visit visit)
{
    PointsPlotted plotted;
    LineReader lines(pointsText);
    while (const auto line = lines.next()) {
        const auto fields = PointFields(*line);
        if (!fields)
            continue;
        ++plotted.total;
        const float sig1 = static_cast<float>(LeadingNumber((*fields)[0]));
        const float sig3 = static_cast<float>(LeadingNumber((*fields)[1]));
        if (sig1 <= scale.sig1Max && sig3 <= scale.sig3Max && sig1 >= 0 && sig3 >= minSig3) {
            visit(*fields, sig1, sig3);
            ++plotted.drawn;
        }
    }
    return plotted;
}

} // namespace tq
