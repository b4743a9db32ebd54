#pragma once
// Where the legend stands on the chart: in one of three corners (upper left, upper right, lower
// right), chosen by the user or, by default, the one where it covers the fewest drawn primitives.
// Wherever it stands it keeps clear of the tick labels and the maxima.

#include "core/chart/chart.h"
#include "core/chart/chart_surface.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tq {

enum class LegendPosition { Auto, UpperLeft, UpperRight, LowerRight };

// The names the command line and chart projects give the positions: auto, upper-left,
// upper-right, lower-right.
std::string_view LegendPositionName(LegendPosition position);
std::optional<LegendPosition> LegendPositionNamed(std::string_view name);

// A rectangle in chart units, y growing downwards.
struct ChartBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool intersects(const ChartBox& other) const;
    friend bool operator==(const ChartBox&, const ChartBox&) = default;
};

// Where on its chart a legend may stand: between the left and right of the drawable area, from
// its top down to the axis at y = 0, above which the lower corner stands.
struct LegendArea {
    double left = 0;
    double top = 0;
    double right = 0;
};
inline constexpr LegendArea kPrincipalLegendArea{chart::kOriginX, chart::kOriginY, chart::kOriginX + chart::kDrawableWidth};

// How many primitives, drawn in a colour other than white (which erases), the box covers.
std::size_t CoveredPrimitives(const ChartBox& box, const PrimitiveList& primitives);

// The legend of `width` x `height` chart units in its corner, moved inwards along the chart's width
// until it covers none of `keepClear`. Nothing when it cannot stand in that corner, inside the
// drawable area, without covering one.
std::optional<ChartBox> LegendBoxAt(LegendPosition corner, double width, double height,
                                    const std::vector<ChartBox>& keepClear, const LegendArea& area = kPrincipalLegendArea);

// What the legend must not cover (tick labels, maxima), and what it had better not (an axis).
struct LegendObstacles {
    std::vector<ChartBox> keepClear;
    std::vector<ChartBox> ratherClear;
};

// The legend's box at `position`; for Auto, the corner (upper left, upper right, lower right, in
// that order on a tie) where it covers the fewest primitives. A corner chosen where the legend
// cannot stand is passed over as Auto would pass it. Where no corner keeps clear of what it must,
// the upper left corner of the drawable area.
ChartBox PlaceLegend(LegendPosition position, double width, double height, const LegendObstacles& obstacles,
                     const PrimitiveList& primitives, const LegendArea& area = kPrincipalLegendArea);

} // namespace tq
