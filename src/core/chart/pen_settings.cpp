#include "core/chart/pen_settings.h"

#include "core/text/numeric_text.h"

#include <array>
#include <utility>

namespace tq {

namespace {

// The lists only ever offer numbers; a text that is not one counts as empty.
double ListNumber(std::string_view text)
{
    try {
        return StrictNumber(text);
    } catch (const NumericError&) {
        return 0;
    }
}

} // namespace

std::int16_t LineWidthFromList(std::string_view text)
{
    const double number = ListNumber(text);
    if (number == 0)
        return 1;
    if (number > 10)
        return 8;
    return RoundHalfEven(number);
}

std::int16_t PointWidthFromList(std::string_view text)
{
    const double number = ListNumber(text);
    if (number == 0)
        return 3;
    if (number > 10)
        return 17;
    return RoundHalfEven(2 * number + 1);
}

std::string LineColourFromName(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 7> kColours{{
        {"Black", 4210752},
        {"Blue", 12582912},
        {"Purple", 12583104},
        {"Green", 49152},
        {"Orange", 33023},
        {"Red", 255},
        {"Grey", 8421504},
    }};
    std::uint32_t packed = 4210752;
    for (const auto& [colourName, value] : kColours)
        if (colourName == name)
            packed = value;
    return NumberText(static_cast<double>(packed));
}

Rgb LineColourValue(const std::string& lineColour)
{
    return Rgb::FromPacked(static_cast<std::uint32_t>(static_cast<std::int32_t>(StrictNumber(lineColour))));
}

} // namespace tq
