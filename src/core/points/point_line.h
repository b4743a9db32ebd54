#pragma once
// One line of a points text: sigma-1, sigma-3 and the type code are its first three TAB-separated
// fields, and a fourth field or more is ignored. A line is a point only when both stresses are
// numbers as a whole: a heading, "158,4" or "12abc" is not one. Inline, since plotting and fitting
// walk every line of texts a million lines long through these.

#include "core/text/numeric_text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tq {

// The type codes the program tells apart; the code must match exactly ("i " is Other).
enum class PointType { I, B, F, Other };

inline PointType PointTypeOf(std::string_view typeCode)
{
    if (typeCode == "i" || typeCode == "I")
        return PointType::I;
    if (typeCode == "b" || typeCode == "B")
        return PointType::B;
    if (typeCode == "f" || typeCode == "F")
        return PointType::F;
    return PointType::Other;
}

// The first three TAB-separated fields of a line, empty fields kept; nothing for a line with
// fewer, an empty line included.
inline std::optional<std::array<std::string_view, 3>> PointFields(std::string_view line)
{
    std::array<std::string_view, 3> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            if (i < fields.size() - 1)
                return std::nullopt;
            fields[i] = line;
        } else {
            fields[i] = line.substr(0, tab);
            line.remove_prefix(tab + 1);
        }
    }
    return fields;
}

// A line of nothing but blanks and TABs, an empty one included. It was never meant as a point, so
// it is passed over without being counted as a line left out.
inline bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// A line read as a point: its three fields, and its stresses read strictly.
struct PointLine {
    std::array<std::string_view, 3> fields;
    double sig1 = 0;
    double sig3 = 0;
};

// The point a line holds; nothing for a line with fewer than three fields or whose sigma-1 or
// sigma-3, blanks around it aside, is not wholly a number.
inline std::optional<PointLine> ReadPointLine(std::string_view line)
{
    const auto fields = PointFields(line);
    if (!fields)
        return std::nullopt;
    const std::optional<double> sig1 = StrictNumberIfAny((*fields)[0]);
    if (!sig1)
        return std::nullopt;
    const std::optional<double> sig3 = StrictNumberIfAny((*fields)[1]);
    if (!sig3)
        return std::nullopt;
    return PointLine{*fields, *sig1, *sig3};
}

} // namespace tq
