#pragma once
// One line of a points text: sigma-1, sigma-3 and the type code are its first three TAB-separated
// fields, and a fourth field or more is ignored. Inline, since plotting and fitting walk every
// line of texts a million lines long through these.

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

} // namespace tq
