/*
 * Selects the test points a fit takes and turns the result into texts. SelectPoints first adds up
 * the not-a-number counts of the chosen types from the parsed counts. It then walks the parsed
 * points in line order and sends each point of a chosen type to exactly one place: the
 * sig1-below-sig3 count, the left-out-by-choice list, or the four parallel vectors through add.
 * The text overload reads the text with ReadPoints first.
 */
#include "core/points/point_selection.h"

#include "core/memory/large_pages.h"

#include <algorithm>
#include <array>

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

// Pushing to all four vectors together keeps them the same length, so index k of each belongs to
// one point; count() relies on this and reads only sig1's size.
void SelectedPoints::add(const TestPoint& point)
{
    sig1.push_back(point.sig1);
    sig3.push_back(point.sig3);
    types.push_back(point.type);
    lines.push_back(point.line);
}

SelectedPoints SelectPoints(const ParsedPoints& points, const PointTypes& types,
                            const std::vector<std::size_t>& excludedLines)
{
    SelectedPoints selected;
    // notNumbers is indexed by the enum's value, 0 to 3 in the order I, B, F, Other.
    for (int type = 0; type < kPointTypeCount; ++type)
        if (types.includes(PointType(type)))
            selected.leftOut.notNumbers += points.notNumbers[std::size_t(type)];
    // Room for every parsed point is reserved, the most a selection can hold.
    ReserveLarge(selected.sig1, points.points.size());
    ReserveLarge(selected.sig3, points.points.size());
    ReserveLarge(selected.types, points.points.size());
    ReserveLarge(selected.lines, points.points.size());
    for (const ParsedPoint& point : points.points) {
        if (!types.includes(point.type))
            continue;
        // This test comes before the exclusion test, so a point that has sig1 below sig3 and also
        // sits on an excluded line is counted here, not in leftOutByChoice. For example, sig1 2
        // and sig3 5 is counted here; equal stresses pass.
        if (point.sig1 < point.sig3)
            ++selected.leftOut.sig1BelowSig3;
        else if (std::binary_search(excludedLines.begin(), excludedLines.end(), point.line))
            selected.leftOutByChoice.push_back(TestPoint{point.sig1, point.sig3, point.type, point.line});
        else
            selected.add(TestPoint{point.sig1, point.sig3, point.type, point.line});
    }
    return selected;
}

SelectedPoints SelectPoints(std::string_view pointsText, const PointTypes& types,
                            const std::vector<std::size_t>& excludedLines)
{
    return SelectPoints(ReadPoints(pointsText), types, excludedLines);
}

std::vector<PointType> TypesPresent(const ParsedPoints& points)
{
    // Each type is marked once, however often it occurs, and is listed in enum order, not in text
    // order.
    std::array<bool, kPointTypeCount> found{};
    for (const ParsedPoint& point : points.points)
        found[std::size_t(point.type)] = true;
    std::vector<PointType> present;
    for (int type = 0; type < kPointTypeCount; ++type)
        if (found[std::size_t(type)])
            present.push_back(PointType(type));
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

std::vector<StressPoint> NumberPoints(const ParsedPoints& points)
{
    std::vector<StressPoint> stresses;
    stresses.reserve(points.points.size());
    for (const ParsedPoint& point : points.points)
        stresses.push_back({point.sig3, point.sig1});
    return stresses;
}

std::string LeftOutText(const LeftOut& leftOut)
{
    return "left out: " + std::to_string(leftOut.notNumbers) + " not numbers, " + std::to_string(leftOut.sig1BelowSig3) +
           " with σ1 below σ3";
}

} // namespace tq
