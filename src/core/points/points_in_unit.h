#pragma once
// The points text rewritten in another stress unit: the sigma-1 and sigma-3 of every line that
// holds a point, each in the shortest form that reads back exactly to its converted value;
// every other byte (the types, further fields, the lines that are no points and the line
// breaks) as it was.

#include "core/points/parsed_points.h"
#include "core/units/stress_unit.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tq {

// `points` is the reading of `text`. A line whose converted stresses a double cannot hold keeps
// its numbers.
std::string PointsTextIn(std::string_view text, const ParsedPoints& points, StressUnit from, StressUnit to);

// A points text as it was last written (opened, imported, typed) and the unit it was written in,
// with the text now shown that was converted from it. Changes of unit convert from the written
// text, so a change back to its unit gives it again byte for byte, and conversions never pile up
// their roundings.
struct WrittenPointsText {
    std::shared_ptr<const std::string> text;
    StressUnit unit = StressUnit::MPa;
    std::shared_ptr<const std::string> shown;
};

// `current`, shown in `from`, in `to`. Unless `current` is the text last converted from the
// written one, it was written since and becomes the written text, in `from`.
std::shared_ptr<const std::string> ConvertedPointsText(WrittenPointsText& written,
                                                       const std::shared_ptr<const std::string>& current,
                                                       StressUnit from, StressUnit to,
                                                       const std::function<ParsedPoints(std::string_view)>& read);

} // namespace tq
