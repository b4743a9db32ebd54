#pragma once
// One line of a points text: sigma-1, sigma-3 and the type code are its first three TAB-separated
// fields, and a fourth field or more is ignored. A line is a point only when both stresses are
// numbers as a whole: a heading, "158,4" or "12abc" is not one. The lines are read by ReadPoints
// (parsed_points.h).

#include <string_view>

namespace tq {

// The type codes the program tells apart; the code must match exactly ("i " is Other).
enum class PointType : unsigned char { I, B, F, Other };
inline constexpr int kPointTypeCount = 4;

inline PointType PointTypeOf(std::string_view typeCode)
{
    if (typeCode.size() != 1)
        return PointType::Other;
    switch (typeCode[0]) {
    case 'i':
    case 'I':
        return PointType::I;
    case 'b':
    case 'B':
        return PointType::B;
    case 'f':
    case 'F':
        return PointType::F;
    default:
        return PointType::Other;
    }
}

} // namespace tq
