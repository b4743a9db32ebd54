/*
 * Chooses where the legend's box stands. LegendBoxAt puts a box in a corner and slides it sideways
 * past things it must keep clear. FewestCovered scores the corners that fit by how many drawn
 * primitives each covers. PlaceLegend tries the chosen corner before all three, each time first
 * avoiding both kinds of obstacle and then only the required ones. A primitive counts as covered
 * when the box, grown by half its pen width, touches its line or holds its dot, and white
 * primitives are not counted. One table maps the position names both ways.
 */
#include "core/chart/legend_place.h"

#include "core/chart/chart.h"
#include "core/chart/segment_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tq {

namespace {

constexpr std::array<std::pair<std::string_view, LegendPosition>, 4> kPositionNames{{
    {"auto", LegendPosition::Auto},
    {"upper-left", LegendPosition::UpperLeft},
    {"upper-right", LegendPosition::UpperRight},
    {"lower-right", LegendPosition::LowerRight},
}};

// The legend's distance from the edge of the drawable area and from what it keeps clear of.
constexpr double kMargin = 60;

// Whether the segment from (x1, y1) to (x2, y2) meets the box (Liang-Barsky clipping).
bool SegmentMeets(const ChartBox& box, double x1, double y1, double x2, double y2)
{
    return SegmentInside(x1, y1, x2, y2, box.left, box.right(), box.top, box.bottom()).has_value();
}

// A line or dot reaches as far as half its pen beyond its geometry.
ChartBox Grown(const ChartBox& box, double by)
{
    return {box.left - by, box.top - by, box.width + 2 * by, box.height + 2 * by};
}

bool Covers(const ChartBox& box, const Primitive& p)
{
    // Half the pen width in pixels at 15 chart units per pixel: a 3-pixel pen reaches 22.5 units
    // beyond its geometry.
    const ChartBox reach = Grown(box, double(p.widthPx) * chart::kUnitsPerPixel / 2);
    if (p.kind == Primitive::Kind::Dot)
        return p.x1 >= reach.left && p.x1 <= reach.right() && p.y1 >= reach.top && p.y1 <= reach.bottom();
    return SegmentMeets(reach, p.x1, p.y1, p.x2, p.y2);
}

} // namespace

bool ChartBox::intersects(const ChartBox& other) const
{
    // Strict comparisons, so boxes that only share an edge do not intersect.
    return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
}

std::size_t CoveredPrimitives(const ChartBox& box, const PrimitiveList& primitives)
{
    return std::size_t(std::count_if(primitives.begin(), primitives.end(), [&box](const Primitive& p) {
        return p.colour != colours::kWhite && Covers(box, p);
    }));
}

std::optional<ChartBox> LegendBoxAt(LegendPosition corner, double width, double height,
                                    const std::vector<ChartBox>& keepClear, const LegendArea& area)
{
    // Auto is placed as the upper left corner.
    const bool fromLeft = corner == LegendPosition::UpperLeft || corner == LegendPosition::Auto;
    // The lower corner stands on the sigma-3 axis, above its tick labels.
    const double top = corner == LegendPosition::LowerRight ? -kMargin - height : area.top + kMargin;
    // Left corners start kMargin inside the area's left edge and right corners kMargin inside its
    // right edge: a width of 800 in the principal area, whose right is 3895, gives left = 3895 -
    // 60 - 800 = 3035.
    ChartBox box{fromLeft ? area.left + kMargin : area.right - kMargin - width, top, width, height};
    // Each move passes one thing kept clear, so as many moves as there are things end it.
    for (std::size_t move = 0; move <= keepClear.size(); ++move) {
        // Each move pushes the box further in the same direction, so once it passes the area's
        // edge this corner cannot hold it.
        if (box.left < area.left || box.right() > area.right)
            return std::nullopt;
        // The legend keeps half a margin of space around itself, so it is the grown box that must
        // miss every obstacle.
        const ChartBox margined = Grown(box, kMargin / 2);
        const auto hit = std::find_if(keepClear.begin(), keepClear.end(),
                                      [&margined](const ChartBox& clear) { return margined.intersects(clear); });
        if (hit == keepClear.end())
            return box;
        // Jumps one margin past the far side of the first obstacle hit, towards the middle of the
        // chart.
        box.left = fromLeft ? hit->right() + kMargin : hit->left - kMargin - width;
    }
    return std::nullopt;
}

namespace {

// The corner among `corners` where the legend covers the fewest primitives, the first on a tie.
std::optional<ChartBox> FewestCovered(const std::vector<LegendPosition>& corners, double width, double height,
                                      const std::vector<ChartBox>& keepClear, const PrimitiveList& primitives,
                                      const LegendArea& area)
{
    std::optional<ChartBox> best;
    std::size_t bestCovered = 0;
    for (const LegendPosition corner : corners) {
        const std::optional<ChartBox> box = LegendBoxAt(corner, width, height, keepClear, area);
        if (!box)
            continue;
        // With a single corner there is nothing to compare, so the counting is skipped.
        const std::size_t covered = corners.size() > 1 ? CoveredPrimitives(*box, primitives) : 0;
        // Only a strictly smaller count replaces the best, so the earlier corner wins a tie.
        if (!best || covered < bestCovered) {
            best = box;
            bestCovered = covered;
        }
    }
    return best;
}

} // namespace

std::string_view LegendPositionName(LegendPosition position)
{
    for (const auto& [name, named] : kPositionNames)
        if (named == position)
            return name;
    // A value not in the table gets the first name.
    return kPositionNames.front().first;
}

std::optional<LegendPosition> LegendPositionNamed(std::string_view name)
{
    for (const auto& [named, position] : kPositionNames)
        if (named == name)
            return position;
    return std::nullopt;
}

ChartBox PlaceLegend(LegendPosition position, double width, double height, const LegendObstacles& obstacles,
                     const PrimitiveList& primitives, const LegendArea& area)
{
    // Obstacles that should be avoided are joined to those that must be, for the first and
    // stricter attempt.
    std::vector<ChartBox> both = obstacles.keepClear;
    both.insert(both.end(), obstacles.ratherClear.begin(), obstacles.ratherClear.end());
    const std::vector<LegendPosition> all{LegendPosition::UpperLeft, LegendPosition::UpperRight,
                                          LegendPosition::LowerRight};
    std::vector<std::vector<LegendPosition>> choices;
    if (position != LegendPosition::Auto)
        choices.push_back({position});
    choices.push_back(all);
    // Order of attempts: the chosen corner avoiding both lists, then that corner avoiding only
    // keepClear, then all corners in the same two ways; Auto goes straight to all corners.
    for (const auto& corners : choices)
        for (const std::vector<ChartBox>* keepClear : {&std::as_const(both), &obstacles.keepClear})
            if (const auto box = FewestCovered(corners, width, height, *keepClear, primitives, area))
                return *box;
    // Even keepClear alone leaves no corner, so the legend stands unmoved at the area's upper
    // left, whatever it covers.
    return {area.left + kMargin, area.top + kMargin, width, height};
}

} // namespace tq
