#include "core/units/stress_unit.h"

#include "core/text/numeric_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tq {

namespace {

// A unit in pascals: the kilo- and giga- units convert from the megapascal by powers of ten,
// which multiply and divide exactly where the numbers allow.
double PascalsPer(StressUnit unit)
{
    switch (unit) {
    case StressUnit::MPa:
        return 1e6;
    case StressUnit::KPa:
        return 1e3;
    case StressUnit::GPa:
        return 1e9;
    case StressUnit::Psi:
        return kMegapascalsPerPsi * 1e6;
    case StressUnit::Ksi:
        return kMegapascalsPerPsi * 1e9;
    }
    return 1e6;
}

// The digits of a number's mantissa from its first nonzero digit on: "100" 3, "0.050" 2,
// "1.5e3" 2; 1 for zero.
int SignificantDigits(std::string_view text)
{
    const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
    int digits = 0;
    for (const char c : mantissa)
        if (std::isdigit(static_cast<unsigned char>(c)) && (digits > 0 || c != '0'))
            ++digits;
    return std::max(digits, 1);
}

} // namespace

std::string_view StressUnitName(StressUnit unit)
{
    switch (unit) {
    case StressUnit::MPa:
        return "MPa";
    case StressUnit::KPa:
        return "kPa";
    case StressUnit::GPa:
        return "GPa";
    case StressUnit::Psi:
        return "psi";
    case StressUnit::Ksi:
        return "ksi";
    }
    return {};
}

std::optional<StressUnit> StressUnitNamed(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const StressUnit unit : kStressUnits) {
        std::string own(StressUnitName(unit));
        std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == own)
            return unit;
    }
    return std::nullopt;
}

double ConvertStress(double value, StressUnit from, StressUnit to)
{
    if (from == to)
        return value;
    // Through pascals the powers of ten convert exactly where the numbers allow; where that
    // step would leave the doubles, the ratio of the units takes it in one.
    const double viaPascals = value * PascalsPer(from) / PascalsPer(to);
    return std::isfinite(viaPascals) ? viaPascals : value * (PascalsPer(from) / PascalsPer(to));
}

int StressDecimals(StressUnit unit)
{
    switch (unit) {
    case StressUnit::GPa:
        return 7;
    case StressUnit::Ksi:
        return 5;
    case StressUnit::MPa:
    case StressUnit::KPa:
    case StressUnit::Psi:
        break;
    }
    return 4;
}

std::string ConvertedStressText(std::string_view typed, StressUnit typedIn, StressUnit unit)
{
    if (typedIn == unit)
        return std::string(typed);
    const std::optional<double> number = StrictNumberIfAny(typed);
    if (!number)
        return std::string(typed);
    return ConvertedNumberText(typed, ConvertStress(*number, typedIn, unit));
}

std::string ConvertedNumberText(std::string_view typed, double converted)
{
    if (!std::isfinite(converted))
        return std::string(typed);
    const int digits = std::min(SignificantDigits(typed) + 5, 15);
    return NumberText(RoundToSignificant(converted, digits));
}

} // namespace tq
