#pragma once
// Conversions between the texts of the boxes and numbers. Every value the program works with
// lives as text in a box, so each command converts strictly or leniently at the moment it runs,
// and writes its results back through NumberText.

#include <charconv>
#include <cstdint>
#include <system_error>
#include <type_traits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tq {

enum class NumericErrorKind { TypeMismatch, Overflow, DivisionByZero, InvalidArgument, SubscriptOutOfRange };

// The one error type of the computations: a kind and the short description that the plot
// commands show to the user.
class NumericError : public std::runtime_error {
public:
    explicit NumericError(NumericErrorKind kind);
    NumericErrorKind kind() const { return kind_; }
    std::string description() const { return what(); }

private:
    NumericErrorKind kind_;
};

// Strict conversion: optional blanks around an optionally signed decimal number with an optional
// exponent. Anything else ("", "-", "+", letters, "1-") throws TypeMismatch; a value beyond the
// type's range throws Overflow. Minus zero gives zero.
double StrictNumber(std::string_view text);
float StrictNumberSingle(std::string_view text);
// The same reading without the throw: nothing for every text StrictNumber refuses. For walking
// the lines of a long text, where a throw for each faulty line would cost more than the reading.
std::optional<double> StrictNumberIfAny(std::string_view text);

// The strict reading of the common case, inline for the readers of long texts: `text` that
// starts with a digit, a point, or a minus and then a digit or a point (so it is no "inf" or
// "nan", the only words from_chars knows), and that from_chars takes whole, is read as
// StrictNumber reads it. False for anything else (blanks around it, a plus sign in front, a "D"
// exponent, a number beyond the range), which StrictNumber's own path decides.
namespace detail {

// A double of at most 15 digits with no exponent, "-12.375" say (digits before a point and after
// it), read from `at` on without from_chars: its digits as a whole number and the power of ten it
// is divided by are both exact doubles, so the one division rounds as from_chars does (Clinger's
// fast path). Returns where the number stopped, at `end` or at the first byte that is no digit
// and no point; null where no such number stands there. Minus zero may come out.
inline const char* ScanShortDecimal(const char* at, const char* end, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = at != end && *at == '-';
    at += negative ? 1 : 0;
    std::uint64_t digits = 0;
    int count = 0;
    const auto readDigits = [&] {
        const char* const first = at;
        for (; at != end && static_cast<unsigned char>(*at - '0') < 10; ++at) {
            if (++count > 15)
                return false;
            digits = digits * 10 + std::uint64_t(*at - '0');
        }
        return at != first;
    };
    if (!readDigits())
        return nullptr;
    int decimals = 0;
    if (at != end && *at == '.') {
        ++at;
        const int before = count;
        if (!readDigits())
            return nullptr;
        decimals = count - before;
    }
    const double magnitude = double(digits) / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return at;
}

// The same for a whole text: false unless the number takes all of it.
inline bool ReadShortDecimal(std::string_view text, double& value)
{
    const char* const end = text.data() + text.size();
    const char* const stop = ScanShortDecimal(text.data(), end, value);
    return stop != nullptr && stop == end;
}

} // namespace detail

template <typename Real>
inline bool ReadPlainNumber(std::string_view text, Real& value)
{
    if constexpr (std::is_same_v<Real, double>) {
        if (detail::ReadShortDecimal(text, value)) {
            value = value == 0 ? 0.0 : value; // minus zero is zero
            return true;
        }
    }
    const auto plainStart = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    if (text.empty() || !(plainStart(text[0]) || (text[0] == '-' && text.size() > 1 && plainStart(text[1]))))
        return false;
    Real read{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = read == 0 ? Real(0) : read; // minus zero is zero
    return true;
}

// True when characters typed after `text` could still make it a strict number ("-", ".", "1e-",
// " 12"); false for texts no continuation can save ("1-", "--", "12 ").
bool IsNumberPrefix(std::string_view text);

// Lenient conversion: blanks, tabs and line feeds are ignored wherever they stand, the longest
// number at the start is read, and a text without a leading number gives 0. Never throws.
double LeadingNumber(std::string_view text);

// Rounds to n decimals; an exact half goes to the even neighbour.
double RoundTo(double x, int decimals);
// Rounds to n significant digits (1 to 17), the nearest double to the decimal so rounded;
// NumberText then writes exactly those digits.
double RoundToSignificant(double x, int digits);

// Shortest plain decimal text: 15 significant digits and exponent form from 1E+15 for doubles,
// 7 digits and exponent form from 1E+07 for singles.
std::string NumberText(double value);
std::string NumberTextSingle(float value);
std::string NumberText(std::int16_t value);

// The shortest text that reads back to exactly this double (std::to_chars: plain decimals, or
// exponent form such as "1e-36" where that is shorter), for numbers that other programs read.
// Minus zero is written as 0.
std::string ShortestText(double value);

// Nearest 16-bit integer, halves to even; outside -32768..32767 it throws Overflow.
std::int16_t RoundHalfEven(double value);

// A box "is empty" only when its text is the empty string; blanks are content.
inline bool IsEmpty(std::string_view text) { return text.empty(); }

} // namespace tq
