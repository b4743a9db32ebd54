#pragma once
// The change checks of the input boxes, as decisions: given a box's new text (and the chart's
// state), what message to show and what to write back. The window runs them on every change,
// so a check that writes its own box runs again on the text it wrote; every rule here settles
// on a text that passes at the second run.

#include "core/chart/chart.h"
#include "core/text/message.h"

#include <optional>
#include <string>
#include <string_view>

namespace tq {

struct CheckOutcome {
    Message message;
    std::optional<std::string> replacement; // the text to put into the box, if any
};

// Strengthening factor: a number of 0 or more, or empty.
std::optional<CheckOutcome> CheckStrengthFactor(std::string_view text);

// Saai: a warning for zero; the text stays.
std::optional<CheckOutcome> CheckSaai(std::string_view text);

// Tension cutoffs: nothing while the text may still become a number ("", "-", "-.", "-1e"), a
// pull down to "0" for a positive or unreadable text, a pull up to the left end of the sigma-3
// axis for a value below it. The comparison is made in single precision against the very text
// that would be written, so the written text always passes.
std::optional<CheckOutcome> CheckTensionCutoff(std::string_view text, float minSig3);

// Chart maxima: a lone "-" or any text whose leading number is below 0 is refused with "0".
bool IsRefusedMaximum(std::string_view text);
// The message of a refused maximum box, or nothing when it stands: besides the sign rule, a
// sigma-3 maximum is refused ("The value is too large") when its left tick label at axis
// position `shift` would not fit single precision.
std::optional<Message> CheckMaximum(ChartMaximum maximum, std::string_view text, int shift);

} // namespace tq
