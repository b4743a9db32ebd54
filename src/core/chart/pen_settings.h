#pragma once
// The pen values that the line-width, point-size and colour lists set and the plot commands use.

#include "core/chart/chart_surface.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

struct PenSettings {
    std::int16_t lineWidth = 1;   // envelope pen width in pixels
    std::int16_t pointWidth = 3;  // dot diameter in pixels
    std::string lineColour = "0"; // packed colour as decimal text, read back at each use
};

// The entries of the "Line width" and "Point size" lists.
inline constexpr std::array<std::string_view, 8> kPenSizeEntries{"1", "2", "3", "4", "5", "6", "7", "8"};

// The entries of the "Line Colour" list and the packed colours they stand for.
struct NamedColour {
    std::string_view name;
    std::uint32_t packed;
};
inline constexpr std::array<NamedColour, 7> kColourList{{
    {"Black", 4210752},
    {"Blue", 12582912},
    {"Purple", 12583104},
    {"Green", 49152},
    {"Orange", 33023},
    {"Red", 255},
    {"Grey", 8421504},
}};

// "Line width" list: 1 for an empty text or 0, 8 above 10, otherwise the nearest whole number.
std::int16_t LineWidthFromList(std::string_view text);
// "Point size" list: 3 for an empty text or 0, 17 above 10, otherwise 2*n + 1.
std::int16_t PointWidthFromList(std::string_view text);
// "Line Colour" list: the packed value of the named colour (names match exactly), as text.
std::string LineColourFromName(std::string_view name);
// The envelope colour as the plot commands take it from the stored text.
Rgb LineColourValue(const std::string& lineColour);

} // namespace tq
