// The numeric text helpers on any text and any double: the strict and lenient readings agree,
// the typing prefix test never lets a text through that no number can finish, and every text
// the program writes for a number reads back as that number.

#include "core/text/numeric_text.h"
#include "fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

using tq::NumericError;
using tq::NumericErrorKind;

template <typename Read>
auto Reading(Read read, std::string_view text) -> std::optional<decltype(read(text))>
{
    try {
        return read(text);
    } catch (const NumericError& error) {
        TQ_FUZZ_CHECK(error.kind() == NumericErrorKind::TypeMismatch || error.kind() == NumericErrorKind::Overflow);
        return std::nullopt;
    }
}

bool HasNonBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") != std::string_view::npos;
}

void CheckText(std::string_view text, std::size_t split)
{
    const double lenient = tq::LeadingNumber(text);
    TQ_FUZZ_CHECK(std::isfinite(lenient));

    const auto strict = Reading([](std::string_view t) { return tq::StrictNumber(t); }, text);
    TQ_FUZZ_CHECK(tq::StrictNumberIfAny(text) == strict);
    if (strict) {
        TQ_FUZZ_CHECK(std::isfinite(*strict));
        // Blanks, tabs and line feeds aside, the lenient reading reads the same number.
        TQ_FUZZ_CHECK(lenient == *strict);
    }
    if (const auto single = Reading([](std::string_view t) { return tq::StrictNumberSingle(t); }, text))
        TQ_FUZZ_CHECK(std::isfinite(*single));

    // A text refused as a prefix must stay refused whatever is typed after it, blanks aside.
    const std::string_view typed = text.substr(0, split);
    if (!tq::IsNumberPrefix(typed) && HasNonBlank(text.substr(split)))
        TQ_FUZZ_CHECK(!strict);
    if (strict && !text.empty() && text.back() != ' ' && text.back() != '\t')
        TQ_FUZZ_CHECK(tq::IsNumberPrefix(text));
}

// The largest magnitude whose 15-digit text still reads back: above it the text rounds up past
// the largest double and reads as an overflow, as the program has always written it.
constexpr double kLargestWritten = 1.79769313486231e308;

void CheckDouble(double x)
{
    const std::string written = tq::NumberText(x);
    const auto back = Reading([](std::string_view t) { return tq::StrictNumber(t); }, written);
    if (!std::isfinite(x)) {
        TQ_FUZZ_CHECK(!back);
    } else if (!back) {
        TQ_FUZZ_CHECK(std::fabs(x) > kLargestWritten);
    } else {
        TQ_FUZZ_CHECK(tq::NumberText(*back) == written);
        TQ_FUZZ_CHECK(std::fabs(*back - x) <= 1e-14 * std::fabs(x) || std::fabs(x) < std::numeric_limits<double>::min());
        TQ_FUZZ_CHECK(tq::LeadingNumber(written) == *back);
    }

    const float single = static_cast<float>(x);
    const std::string writtenSingle = tq::NumberTextSingle(single);
    if (std::isfinite(single)) {
        const auto singleBack = Reading([](std::string_view t) { return tq::StrictNumberSingle(t); }, writtenSingle);
        TQ_FUZZ_CHECK(singleBack.has_value());
        // Seven digits do not always tell one single from its neighbours (1.000000E+28 reads back
        // as the single below 1E+28, written 9.999999E+27), so the text need not survive a second
        // round; the value read back stays within half a unit of its seventh digit, and the rounding
        // to a single.
        TQ_FUZZ_CHECK(std::fabs(double(*singleBack) - double(single)) <=
                      6e-7 * std::fabs(double(single)) + double(std::numeric_limits<float>::denorm_min()));
    }

    if (!std::isfinite(x))
        return;
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const double rounded = tq::RoundTo(x, decimals);
        TQ_FUZZ_CHECK(std::isfinite(rounded));
        TQ_FUZZ_CHECK(tq::RoundTo(rounded, decimals) == rounded);
        TQ_FUZZ_CHECK(std::fabs(rounded - x) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + 1e-15 * std::fabs(x));
    }
    for (const int digits : {1, 5, 15, 17}) {
        const double rounded = tq::RoundToSignificant(x, digits);
        TQ_FUZZ_CHECK(std::isfinite(rounded));
    }
    try {
        const std::int16_t whole = tq::RoundHalfEven(x);
        const double gap = std::fabs(whole - x);
        TQ_FUZZ_CHECK(gap <= 0.5);
        TQ_FUZZ_CHECK(gap < 0.5 || whole % 2 == 0);
    } catch (const NumericError& error) {
        TQ_FUZZ_CHECK(error.kind() == NumericErrorKind::Overflow);
        TQ_FUZZ_CHECK(!(x > -32768.5 && x < 32767.5));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckText(text, size == 0 ? 0 : data[0] % (size + 1));

    if (const auto strict = Reading([](std::string_view t) { return tq::StrictNumber(t); }, text))
        CheckDouble(*strict);
    // The same bytes as a double's bits reach the values no text gives: subnormals, NaN, the
    // infinities and the ends of the range.
    if (size >= sizeof(double)) {
        double bits = 0;
        std::memcpy(&bits, data, sizeof bits);
        CheckDouble(bits);
    }
    return 0;
}
