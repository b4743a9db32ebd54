#pragma once
// The test points a fit takes from a points text. As when plotting, a line whose sigma-1 or
// sigma-3 is not a number as a whole is left out; a fit also leaves out a line whose sigma-1 lies
// below its sigma-3. Both are counted, so the user sees that lines were passed over.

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

struct SelectedPoints {
    std::vector<double> sig1;
    std::vector<double> sig3;
    LeftOut leftOut;

    std::size_t count() const { return sig1.size(); }
};

// Every point of the chosen types, inside the chart or not. A line with fewer than three fields
// has no type and is skipped without being counted, as when plotting; a line of a type not chosen
// is skipped too, so a heading counts only while "other" is chosen.
SelectedPoints SelectPoints(const ParsedPoints& points, const PointTypes& types);
// The same for a text read just for this.
SelectedPoints SelectPoints(std::string_view pointsText, const PointTypes& types);

// The stresses of every point, of any type and wherever they lie, in order.
std::vector<StressPoint> NumberPoints(const ParsedPoints& points);

// "left out: 1 not numbers, 0 with σ1 below σ3"
std::string LeftOutText(const LeftOut& leftOut);

} // namespace tq
