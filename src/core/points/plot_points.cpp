#include "core/points/plot_points.h"

#include "core/points/line_index.h"
#include "core/points/table_import.h"
#include "core/text/numeric_text.h"

#include <algorithm>

namespace tq {

namespace {

// The start of a line as a note quotes it: TABs as blanks, and a line too long cut at its last
// blank within the limit (or at the limit), with an ellipsis.
std::string Quoted(std::string_view start)
{
    std::string text = TableTextFromBytes(start);
    std::replace(text.begin(), text.end(), '\t', ' ');
    std::size_t characters = 0;
    std::size_t limit = text.size(); // the byte where the character beyond the limit begins
    std::size_t lastCharacter = 0;   // the byte where the last character within it begins
    std::size_t lastBlank = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsUtf8Continuation(text[i]))
            continue;
        if (characters == kQuotedCharacters) {
            limit = i;
            break;
        }
        if (text[i] == ' ')
            lastBlank = i;
        lastCharacter = i;
        ++characters;
    }
    if (limit == text.size())
        return text;
    std::string_view words = std::string_view(text).substr(0, lastBlank);
    while (!words.empty() && words.back() == ' ')
        words.remove_suffix(1);
    if (!words.empty())
        return std::string(words) + " \u2026";
    return text.substr(0, lastCharacter) + "\u2026";
}

} // namespace

Rgb PointTypeColour(PointType type)
{
    switch (type) {
    case PointType::I:
        return points::kLightBlue;
    case PointType::B:
        return points::kLightRed;
    case PointType::F:
        return points::kLightGreen;
    case PointType::Other:
        break;
    }
    return colours::kBlack;
}

std::string LeftOutNote(const PointsPlotted& plotted)
{
    if (plotted.leftOut == 0)
        return {};
    const std::string where = "line " + std::to_string(plotted.firstLeftOut.number) + " \u201c" +
                              Quoted(plotted.firstLeftOut.start) + "\u201d";
    if (plotted.leftOut == 1)
        return "1 line is not a point: " + where;
    return std::to_string(plotted.leftOut) + " lines are not points: " + where;
}

std::string NoPointInsideText(std::size_t count, const ChartScale& scale, float minSig3)
{
    const auto shown = [](float value) {
        std::string text = NumberTextSingle(value);
        if (text.starts_with('-'))
            text.replace(0, 1, "\u2212");
        return text;
    };
    const std::string range = " inside the chart (\u03c31 up to " + shown(scale.sig1Max) + ", \u03c33 from " +
                              shown(minSig3) + " to " + shown(scale.sig3Max) + ")";
    return "None of the " + std::to_string(count) + " points lies" + range;
}

PointsPlotted PlotPoints(const ParsedPoints& points, const ChartScale& scale, float minSig3, const PenSettings& pen,
                         ChartSurface& surface)
{
    surface.setPenWidth(pen.pointWidth);
    // Room too for the curves, bands and labels usually drawn over the points: without it the first
    // line after a million dots copies them all into a list twice as large. Room never drawn in
    // is never mapped.
    constexpr std::size_t kRoomAfterPoints = 1 << 16;
    surface.reserve(points.points.size() + kRoomAfterPoints);
    return VisitPointsInside(points, scale, minSig3, [&](const ParsedPoint& point, float sig1, float sig3) {
        surface.dot(static_cast<float>(scale.x(sig3)), static_cast<float>(scale.y(sig1)), PointTypeColour(point.type));
    });
}

PointsPlotted PlotPoints(std::string_view pointsText, const ChartScale& scale, float minSig3, const PenSettings& pen,
                         ChartSurface& surface)
{
    return PlotPoints(ReadPoints(pointsText), scale, minSig3, pen, surface);
}

} // namespace tq
