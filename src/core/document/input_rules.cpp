#include "core/document/input_rules.h"

#include "core/text/numeric_text.h"

namespace tq {

namespace {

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
    if (number && *number >= 0)
        return std::nullopt;
    return CheckOutcome{{"The strengthening factor must be a positive value", "Mathematical Error"}, std::string()};
}

std::optional<CheckOutcome> CheckSaai(std::string_view text)
{
    // Only "Plot MC" writes this box, always with a number; any other text is left alone.
    const std::optional<double> number = TryStrict(text);
    if (IsEmpty(text) || !number || *number != 0)
        return std::nullopt;
    return CheckOutcome{{"Saai cannot be zero, fill in another value", "Mathematical Error"}, std::nullopt};
}

std::optional<CheckOutcome> CheckTensionCutoff(std::string_view text, float minSig3)
{
    if (text.empty() || text == "-")
        return std::nullopt;
    const std::optional<double> number = TryStrict(text);
    if (!number && text != "+" && CouldBecomeNumber(text))
        return std::nullopt;
    if (!number || *number > 0)
        return CheckOutcome{{"The Tension cutoff must be a negative value or zero !", kErrorMessageTitle}, "0"};
    const std::string limitText = NumberTextSingle(minSig3);
    const float limit = StrictNumberSingle(limitText);
    if (static_cast<float>(*number) < limit)
        return CheckOutcome{{"The Tension cutoff cannot be smaller than " + limitText, kErrorMessageTitle}, limitText};
    return std::nullopt;
}

bool IsRefusedMaximum(std::string_view text)
{
    return text == "-" || LeadingNumber(text) < 0;
}

Message RefusedMaximumMessage()
{
    return {"The value must be a positive value !", kErrorMessageTitle};
}

bool CouldBecomeNumber(std::string_view text)
{
    // Blanks, sign, digits, point and digits, then an exponent letter, sign and digits: a text
    // that stops anywhere along this road can still be completed.
    std::size_t i = 0;
    auto skip = [&](auto predicate) {
        std::size_t count = 0;
        while (i < text.size() && predicate(text[i])) {
            ++i;
            ++count;
        }
        return count;
    };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    skip([](char c) { return c == ' ' || c == '\t'; });
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::size_t mantissaDigits = skip(isDigit);
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissaDigits += skip(isDigit);
    }
    if (i < text.size() && mantissaDigits > 0 && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        skip(isDigit);
    }
    return i == text.size();
}

} // namespace tq
