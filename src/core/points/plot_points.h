#pragma once
// "Plot Points": every point of the points text that lies inside the chart becomes a dot in its
// type's colour; the lines that hold no point are counted.

#include "core/chart/chart.h"
#include "core/chart/chart_surface.h"
#include "core/chart/pen_settings.h"
#include "core/points/parsed_points.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tq {

namespace points {
inline constexpr Rgb kLightBlue{0, 0, 255};  // "i", "I"
inline constexpr Rgb kLightRed{255, 0, 0};   // "b", "B"
inline constexpr Rgb kLightGreen{0, 255, 0}; // "f", "F"
} // namespace points

// The colour of a type.
Rgb PointTypeColour(PointType type);

// What a points plot found: how many points it drew of how many lines were points, so that
// points off the chart can be told, and how many lines were no points (blank lines aside), with
// the first of them, so that the user learns which line was passed over.
struct PointsPlotted {
    std::size_t drawn = 0;
    std::size_t total = 0;
    std::size_t leftOut = 0;
    LineLeftOut firstLeftOut;
    friend bool operator==(const PointsPlotted&, const PointsPlotted&) = default;
};

// "1 line is not a point: line 1 “Sig1 Sig3 Type”", "2 lines are not points: line 4 “158,4 …”";
// empty when no line was left out. A TAB of the line shows as a blank, a Latin-1 line as its
// characters.
std::string LeftOutNote(const PointsPlotted& plotted);

// "None of the 4 points lies inside the chart (σ1 up to 200, σ3 from −20 to 100)", for `count`
// points of which a plot at `scale` drew none; minus signs as the typeset minus.
std::string NoPointInsideText(std::size_t count, const ChartScale& scale, float minSig3);

// Draws the points with dots `pen.pointWidth` pixels wide. A point is drawn when, in single
// precision, 0 <= sigma-1 <= the sigma-1 maximum and minSig3 <= sigma-3 <= the sigma-3 maximum;
// the lines that hold no point and are not blank are counted as left out.
PointsPlotted PlotPoints(const ParsedPoints& points, const ChartScale& scale, float minSig3, const PenSettings& pen,
                         ChartSurface& surface);
// The same for a text read just for this.
PointsPlotted PlotPoints(std::string_view pointsText, const ChartScale& scale, float minSig3, const PenSettings& pen,
                         ChartSurface& surface);

// Calls `visit(point, sig1, sig3)` for each point that PlotPoints draws, in order, with its
// stresses in the chart's single precision; returns the same counts.
template <typename Visit>
PointsPlotted VisitPointsInside(const ParsedPoints& points, const ChartScale& scale, float minSig3, Visit visit)
{
    PointsPlotted plotted;
    plotted.total = points.points.size();
    plotted.leftOut = points.leftOut;
    plotted.firstLeftOut = points.firstLeftOut;
    for (const ParsedPoint& point : points.points) {
        const float sig1 = static_cast<float>(point.sig1);
        const float sig3 = static_cast<float>(point.sig3);
        if (sig1 <= scale.sig1Max && sig3 <= scale.sig3Max && sig1 >= 0 && sig3 >= minSig3) {
            visit(point, sig1, sig3);
            ++plotted.drawn;
        }
    }
    return plotted;
}

} // namespace tq
