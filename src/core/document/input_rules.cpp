/*
 * Turns the new text of an input box into a decision: nothing when the text stands, otherwise a
 * message and, for some boxes, a text to write back. Numbers are read strictly through TryStrict,
 * which maps a NumericError to "no number", so an unreadable text and a refused number can share
 * one branch. Each check looks at the text alone, plus the chart's sigma-3 minimum or axis shift
 * where given.
 */
#include "core/document/input_rules.h"

#include "core/text/numeric_text.h"

namespace tq {

namespace {

// Wraps StrictNumber so that the checks test an optional instead of catching NumericError
// themselves.
std::optional<double> TryStrict(std::string_view text)
{
    try {
        return StrictNumber(text);
    } catch (const NumericError&) {
        return std::nullopt;
    }
}

constexpr const char* kErrorMessageTitle = "Error message";

} // namespace

std::optional<CheckOutcome> CheckStrengthFactor(std::string_view text)
{
    if (IsEmpty(text))
        return std::nullopt;
    const std::optional<double> number = TryStrict(text);
    // Zero and every larger number pass; a negative number or an unreadable text falls through to
    // the refusal.
    if (number && *number >= 0)
        return std::nullopt;
    // The replacement is an empty text, not none, so the box is cleared; for example, "-2" or
    // "abc" gives the message and "".
    return CheckOutcome{{"The strengthening factor must be a positive value", "Mathematical Error"}, std::string()};
}

std::optional<CheckOutcome> CheckSaai(std::string_view text)
{
    // Only "Plot MC" writes this box, always with a number; any other text is left alone.
    const std::optional<double> number = TryStrict(text);
    // Only a text that reads strictly as zero warns; an empty or unreadable text and any other
    // number pass with no message.
    if (IsEmpty(text) || !number || *number != 0)
        return std::nullopt;
    return CheckOutcome{{"Saai cannot be zero, fill in another value", "Mathematical Error"}, std::nullopt};
}

std::optional<CheckOutcome> CheckTensionCutoff(std::string_view text, float minSig3)
{
    if (text.empty() || text == "-")
        return std::nullopt;
    const std::optional<double> number = TryStrict(text);
    // A text that is not yet a number but may become one, such as "-1e", waits; a lone "+" is kept
    // out of this wait and is refused below.
    if (!number && text != "+" && IsNumberPrefix(text))
        return std::nullopt;
    // A "+", an unreadable text and any positive number are pulled back to "0"; zero itself goes
    // on to the lower limit, which it passes unless the limit is above 0.
    if (!number || *number > 0)
        return CheckOutcome{{"The Tension cutoff must be a negative value or zero !", kErrorMessageTitle}, "0"};
    const std::string limitText = NumberTextSingle(minSig3);
    // minSig3 is rounded through its own text first, so the comparison uses the value the box
    // would hold; a rerun on the written text compares equal, not below, even when minSig3 has
    // more digits than the text shows.
    const float limit = StrictNumberSingle(limitText);
    if (static_cast<float>(*number) < limit)
        return CheckOutcome{{"The Tension cutoff cannot be smaller than " + limitText, kErrorMessageTitle}, limitText};
    return std::nullopt;
}

bool IsRefusedMaximum(std::string_view text)
{
    // Besides a lone "-", the sign of the text's leading number, as LeadingNumber reads it,
    // decides.
    return text == "-" || LeadingNumber(text) < 0;
}

std::optional<Message> CheckMaximum(ChartMaximum maximum, std::string_view text, int shift)
{
    if (IsRefusedMaximum(text))
        return Message{"The value must be a positive value !", kErrorMessageTitle};
    // The sign rule is tested first, so a negative sigma-3 text gets the sign message; only the
    // sigma-3 maximum also has the single-precision size test.
    if (maximum == ChartMaximum::Sig3 && !LeftTickFitsSingle(text, shift))
        return Message{"The value is too large", kErrorMessageTitle};
    return std::nullopt;
}

} // namespace tq
