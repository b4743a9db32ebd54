#pragma once
// The test points a fit takes from a points text. As when plotting, a line whose sigma-1 or
// sigma-3 is not a number as a whole is left out; a fit also leaves out a line whose sigma-1 lies
// below its sigma-3. Both are counted, so the user sees that lines were passed over. The user may
// also leave tests out by their line, which changes nothing in the text.

#include "core/chart/chart.h"
#include "core/points/parsed_points.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// The type codes a fit takes; all of them unless the user narrows the choice.
struct PointTypes {
    bool i = true;
    bool b = true;
    bool f = true;
    bool other = true;

    bool includes(PointType type) const;
    friend bool operator==(const PointTypes&, const PointTypes&) = default;
};

struct LeftOut {
    std::size_t notNumbers = 0;
    std::size_t sig1BelowSig3 = 0;

    std::size_t total() const { return notNumbers + sig1BelowSig3; }
};

// A test point and where it stands in the points text, lines counted from 1.
struct TestPoint {
    double sig1 = 0;
    double sig3 = 0;
    PointType type = PointType::Other;
    std::size_t line = 0;
};

struct SelectedPoints {
    // The points the fit takes, in the order of their lines: stresses, types and line numbers.
    std::vector<double> sig1;
    std::vector<double> sig3;
    std::vector<PointType> types;
    std::vector<std::size_t> lines;
    LeftOut leftOut;
    // Points of the chosen types that the user left out by their line, in the order of the lines.
    std::vector<TestPoint> leftOutByChoice;

    std::size_t count() const { return sig1.size(); }
    void add(const TestPoint& point);
};

// Every point of the chosen types, inside the chart or not. A line with fewer than three fields
// has no type and is skipped without being counted, as when plotting; a line of a type not chosen
// is skipped too, so a heading counts only while "other" is chosen. A point on one of
// `excludedLines` (sorted, from 1) goes to `leftOutByChoice` instead.
SelectedPoints SelectPoints(const ParsedPoints& points, const PointTypes& types,
                            const std::vector<std::size_t>& excludedLines = {});
// The same for a text read just for this.
SelectedPoints SelectPoints(std::string_view pointsText, const PointTypes& types,
                            const std::vector<std::size_t>& excludedLines = {});

// The types that have at least one point a fit could take, in the order of PointType.
std::vector<PointType> TypesPresent(const ParsedPoints& points);

// "Left out by choice: line 12", "Left out by choice: lines 3, 12"; empty for none.
std::string LeftOutByChoiceText(const std::vector<std::size_t>& lines);

// The line numbers of the points left out by choice.
std::vector<std::size_t> LinesOf(const std::vector<TestPoint>& points);

// The stresses of every point, of any type and wherever they lie, in order.
std::vector<StressPoint> NumberPoints(const ParsedPoints& points);

// "left out: 1 not numbers, 0 with σ1 below σ3"
std::string LeftOutText(const LeftOut& leftOut);

} // namespace tq
