#include "core/chart/pen_settings.h"

#include "core/text/numeric_text.h"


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

// The rule of both size lists: a default for an empty text or 0, a largest size above 10, and
// otherwise the size the entry stands for.
template <typename Size>
std::int16_t SizeFromList(std::string_view text, std::int16_t forZero, std::int16_t aboveTen, Size size)
{
    const double number = ListNumber(text);
    if (number == 0)
        return forZero;
    if (number > 10)
        return aboveTen;
    return RoundHalfEven(size(number));
}

} // namespace

std::int16_t LineWidthFromList(std::string_view text)
{
    return SizeFromList(text, 1, 8, [](double number) { return number; });
}

std::int16_t PointWidthFromList(std::string_view text)
{
    return SizeFromList(text, 3, 17, [](double number) { return 2 * number + 1; });
}

std::string LineColourFromName(std::string_view name)
{
    std::uint32_t packed = 4210752;
    for (const NamedColour& colour : kColourList)
        if (colour.name == name)
            packed = colour.packed;
    return NumberText(static_cast<double>(packed));
}

Rgb LineColourValue(const std::string& lineColour)
{
    return Rgb::FromPacked(static_cast<std::uint32_t>(static_cast<std::int32_t>(StrictNumber(lineColour))));
}

} // namespace tq
