#pragma once
// The points text rewritten in another stress unit: the sigma-1 and sigma-3 of every line that
// holds a point, each in the shortest form that reads back exactly to its converted value;
// every other byte (the types, further fields, the lines that are no points and the line
// breaks) as it was.

#include "core/points/parsed_points.h"
#include "core/units/stress_unit.h"

#include <string>
#include <string_view>

namespace tq {

// `points` is the reading of `text`. A line whose converted stresses a double cannot hold keeps
// its numbers.
std::string PointsTextIn(std::string_view text, const ParsedPoints& points, StressUnit from, StressUnit to);

} // namespace tq
