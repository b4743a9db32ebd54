#include "core/points/point_selection.h"

#include "core/points/points_text.h"
#include "core/text/numeric_text.h"

#include <algorithm>
#include <optional>

namespace tq {

bool PointTypes::includes(PointType type) const
{
    switch (type) {
    case PointType::I:
        return i;
    case PointType::B:
        return b;
    case PointType::F:
        return f;
    case PointType::Other:
        return other;
    }
    return false;
}

void SelectedPoints::add(const TestPoint& point)
{
    sig1.push_back(point.sig1);
    sig3.push_back(point.sig3);
    types.push_back(point.type);
    lines.push_back(point.line);
}

namespace {

// Each line that a fit could take as a point, with its number; and the lines it cannot take.
template <typename Point, typename NoPoint>
void VisitPoints(std::string_view pointsText, const PointTypes& types, Point point, NoPoint noPoint)
{
    LineReader lines(pointsText);
    std::size_t number = 0;
    while (const auto line = lines.next()) {
        ++number;
        const auto fields = PointFields(*line);
        if (!fields)
            continue;
        const PointType type = PointTypeOf((*fields)[2]);
        if (!types.includes(type))
            continue;
        const auto sig1 = StrictNumberIfAny((*fields)[0]);
        const auto sig3 = StrictNumberIfAny((*fields)[1]);
        if (!sig1 || !sig3)
            noPoint(false);
        else if (*sig1 < *sig3)
            noPoint(true);
        else
            point(TestPoint{*sig1, *sig3, type, number});
    }
}

} // namespace

SelectedPoints SelectPoints(std::string_view pointsText, const PointTypes& types,
                            const std::vector<std::size_t>& excludedLines)
{
    SelectedPoints selected;
    VisitPoints(
        pointsText, types,
        [&](const TestPoint& point) {
            if (std::binary_search(excludedLines.begin(), excludedLines.end(), point.line))
                selected.leftOutByChoice.push_back(point);
            else
                selected.add(point);
        },
        [&](bool sig1BelowSig3) { ++(sig1BelowSig3 ? selected.leftOut.sig1BelowSig3 : selected.leftOut.notNumbers); });
    return selected;
}

std::vector<PointType> TypesPresent(std::string_view pointsText)
{
    std::vector<PointType> present;
    VisitPoints(
        pointsText, PointTypes{},
        [&](const TestPoint& point) {
            if (std::find(present.begin(), present.end(), point.type) == present.end())
                present.push_back(point.type);
        },
        [](bool) {});
    std::sort(present.begin(), present.end());
    return present;
}

std::string LeftOutByChoiceText(const std::vector<std::size_t>& lines)
{
    if (lines.empty())
        return {};
    std::string text = lines.size() == 1 ? "Left out by choice: line " : "Left out by choice: lines ";
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? ", " : "") + std::to_string(lines[i]);
    return text;
}

std::vector<std::size_t> LinesOf(const std::vector<TestPoint>& points)
{
    std::vector<std::size_t> lines;
    for (const TestPoint& point : points)
        lines.push_back(point.line);
    return lines;
}

std::vector<StressPoint> NumberPoints(std::string_view pointsText)
{
    std::vector<StressPoint> points;
    LineReader lines(pointsText);
    while (const auto line = lines.next())
        if (const auto point = ReadPointLine(*line))
            points.push_back({point->sig3, point->sig1});
    return points;
}

std::string LeftOutText(const LeftOut& leftOut)
{
    return "left out: " + std::to_string(leftOut.notNumbers) + " not numbers, " + std::to_string(leftOut.sig1BelowSig3) +
           " with σ1 below σ3";
}

} // namespace tq
