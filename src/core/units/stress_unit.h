#pragma once
// The units a stress can be shown in, and the conversions between them. The chart holds one unit
// for all its stresses (MPa at the start); every box, label, result and file of the chart is in
// it, and a change of unit converts them all.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tq {

enum class StressUnit { MPa, KPa, GPa, Psi, Ksi };

inline constexpr std::array<StressUnit, 5> kStressUnits{StressUnit::MPa, StressUnit::KPa, StressUnit::GPa,
                                                         StressUnit::Psi, StressUnit::Ksi};

// The pound-force per square inch, as the program defines it.
inline constexpr double kMegapascalsPerPsi = 0.006894757293168;

// "MPa", "kPa", "GPa", "psi", "ksi".
std::string_view StressUnitName(StressUnit unit);
// The unit of a name in any letter case.
std::optional<StressUnit> StressUnitNamed(std::string_view name);

// `value` in `from` expressed in `to`; the value itself when the units are the same.
double ConvertStress(double value, StressUnit from, StressUnit to);

// The decimals that keep a stress in `unit` at least as fine as 4 decimals of a megapascal: 4,
// and more for the larger units (7 for GPa, 5 for ksi).
int StressDecimals(StressUnit unit);

// A stress box's text as it was last typed or written, and the unit it was in then: what a
// change of unit converts from, so that a change back gives that text again.
struct TypedStress {
    std::string text;
    StressUnit unit = StressUnit::MPa;
    friend bool operator==(const TypedStress&, const TypedStress&) = default;
};

// What a box's text becomes when its unit changes: the text as typed when the unit is the one it
// was typed in; otherwise its number converted, with 5 significant digits more than the typed
// text has (at most 15). A text that is no number, or whose number the unit cannot hold, stays as
// it is.
std::string ConvertedStressText(std::string_view typed, StressUnit typedIn, StressUnit unit);
// `converted`, the number of `typed` in another unit, written as ConvertedStressText writes it.
std::string ConvertedNumberText(std::string_view typed, double converted);

} // namespace tq
