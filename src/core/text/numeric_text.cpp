#include "core/text/numeric_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace tq {

namespace {

const char* DescriptionOf(NumericErrorKind kind)
{
    switch (kind) {
    case NumericErrorKind::TypeMismatch: return "Type mismatch";
    case NumericErrorKind::Overflow: return "Overflow";
    case NumericErrorKind::DivisionByZero: return "Division by zero";
    case NumericErrorKind::InvalidArgument: return "Invalid procedure call or argument";
    case NumericErrorKind::SubscriptOutOfRange: return "Subscript out of range";
    }
    return "Error";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// Scans an optionally signed number at the start of `text` and rewrites it in the form that
// from_chars reads ("+" dropped, "D" exponent turned into "e"). Returns how many characters
// were consumed, 0 when there is no number. An exponent letter without digits is not consumed.
std::size_t ScanNumber(std::string_view text, std::string& normalised)
{
    std::size_t i = 0;
    normalised.clear();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            normalised += '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        normalised += text[i++];
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        std::size_t afterPoint = i + 1;
        std::string fraction;
        while (afterPoint < text.size() && IsDigit(text[afterPoint]))
            fraction += text[afterPoint++];
        if (digits > 0 || !fraction.empty()) {
            normalised += '.';
            normalised += fraction;
            digits += fraction.size();
            i = afterPoint;
        }
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && IsExponentLetter(text[i])) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            if (text[j] == '-')
                exponent += '-';
            ++j;
        }
        std::size_t expDigits = 0;
        while (j < text.size() && IsDigit(text[j])) {
            exponent += text[j++];
            ++expDigits;
        }
        if (expDigits > 0) {
            normalised += exponent;
            i = j;
        }
    }
    return i;
}

// The value of a scanned number; nothing when it lies beyond the type's range. A value too small
// to hold is simply zero.
template <typename Real>
std::optional<Real> ParseNormalised(const std::string& normalised)
{
    Real value{};
    auto [end, error] = std::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // from_chars reports both overflow and underflow this way.
        std::size_t e = normalised.find('e');
        bool hugeExponent = e != std::string::npos && normalised[e + 1] != '-';
        if (hugeExponent)
            return std::nullopt;
        return Real(0);
    }
    return value == 0 ? Real(0) : value;
}

// What a strict reading found: one whole number between blanks, something else, or a number
// beyond the range.
enum class StrictReading { Read, NotANumber, Overflow };

template <typename Real>
StrictReading ReadStrict(std::string_view text, Real& value)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    std::string_view core = text.substr(begin, end - begin);
    if (ReadPlainNumber(core, value))
        return StrictReading::Read;
    std::string normalised;
    std::size_t used = ScanNumber(core, normalised);
    if (used == 0 || used != core.size())
        return StrictReading::NotANumber;
    const std::optional<Real> parsed = ParseNormalised<Real>(normalised);
    if (!parsed)
        return StrictReading::Overflow;
    value = *parsed;
    return StrictReading::Read;
}

template <typename Real>
Real Strict(std::string_view text)
{
    Real value{};
    switch (ReadStrict(text, value)) {
    case StrictReading::Read:
        break;
    case StrictReading::NotANumber:
        throw NumericError(NumericErrorKind::TypeMismatch);
    case StrictReading::Overflow:
        throw NumericError(NumericErrorKind::Overflow);
    }
    return value;
}

// Formats with `digits` significant digits: plain decimals in the usual range, exponent form
// ("1.5E+15", "2E-05") from `exponentFrom` up and for very small magnitudes.
std::string FormatSignificant(double value, int digits, int exponentFrom)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0";
    // charconv, unlike printf, ignores the locale, which the application sets from the
    // environment: a German desktop must not turn the point into a comma.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
    std::string text(buffer, written.ptr);
    std::size_t ePos = text.find('e');
    std::string mantissa = text.substr(0, ePos);
    int exponent = std::stoi(text.substr(ePos + 1));
    bool negative = mantissa[0] == '-';
    std::string significant;
    for (char c : mantissa)
        if (IsDigit(c))
            significant += c;
    while (significant.size() > 1 && significant.back() == '0')
        significant.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= exponentFrom || exponent < -5) {
        out += significant[0];
        if (significant.size() > 1) {
            out += '.';
            out += significant.substr(1);
        }
        char expText[16];
        std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + expText;
    }
    if (exponent < 0) {
        out += "0.";
        out += std::string(static_cast<std::size_t>(-exponent - 1), '0');
        out += significant;
        return out;
    }
    std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (significant.size() <= integerDigits) {
        out += significant;
        out += std::string(integerDigits - significant.size(), '0');
        return out;
    }
    out += significant.substr(0, integerDigits);
    out += '.';
    out += significant.substr(integerDigits);
    return out;
}

} // namespace

NumericError::NumericError(NumericErrorKind kind) : std::runtime_error(DescriptionOf(kind)), kind_(kind) {}

double StrictNumber(std::string_view text) { return Strict<double>(text); }

float StrictNumberSingle(std::string_view text) { return Strict<float>(text); }

std::optional<double> StrictNumberIfAny(std::string_view text)
{
    double value = 0;
    if (ReadStrict(text, value) != StrictReading::Read)
        return std::nullopt;
    return value;
}

bool IsNumberPrefix(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    // Any prefix of a number becomes a whole number with one more digit, and only a prefix does.
    std::string completed(text.substr(begin));
    completed += '0';
    std::string normalised;
    return ScanNumber(completed, normalised) == completed.size();
}

double LeadingNumber(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            compact += c;
    std::string normalised;
    if (ScanNumber(compact, normalised) == 0)
        return 0;
    if (const std::optional<double> value = ParseNormalised<double>(normalised))
        return *value;
    // The lenient reading never fails: a number too large to hold saturates.
    return normalised[0] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
}

double RoundTo(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    const double scale = std::pow(10.0, decimals);
    const double scaled = x * scale;
    // Beyond 2^52 every double is already whole at this scale.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return x;
    const double rounded = std::nearbyint(scaled) / scale;
    return rounded == 0 ? 0.0 : rounded;
}

double RoundToSignificant(double x, int digits)
{
    if (!std::isfinite(x) || x == 0)
        return x;
    // The exact binary value rounded to the digits asked for, read back as the double nearest
    // to that decimal; charconv, unlike printf, ignores the locale.
    char buffer[64];
    const int decimals = std::clamp(digits, 1, 17) - 1;
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, decimals);
    double rounded = x;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

std::string NumberText(double value) { return FormatSignificant(value, 15, 15); }

std::string NumberTextSingle(float value) { return FormatSignificant(static_cast<double>(value), 7, 7); }

std::string NumberText(std::int16_t value) { return std::to_string(value); }

std::string ShortestText(double value)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0 : value);
    return std::string(buffer, written.ptr);
}

std::int16_t RoundHalfEven(double value)
{
    if (std::isnan(value))
        throw NumericError(NumericErrorKind::Overflow);
    const double rounded = std::nearbyint(value);
    if (rounded < -32768.0 || rounded > 32767.0)
        throw NumericError(NumericErrorKind::Overflow);
    return static_cast<std::int16_t>(rounded);
}

} // namespace tq
