#pragma once
// The points of a points text, read in one pass over its bytes: the lines are found and each
// one's sigma-1, sigma-3 and type are read as the pass meets them. A text is read once and its
// points kept beside it while it stays the same (ChartDocument does), so that plotting, the
// fits, the chart data and the counts all take the points from the same reading.

#include "core/points/point_line.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// A line that holds a point: at least three fields (two TABs), and sigma-1 and sigma-3 numbers as
// a whole, blanks around them aside (StrictNumber). A million of them are kept beside their text,
// so a point takes 32 bytes: its line number and type share a word, and its type field is found
// again in the text from where it starts.
struct ParsedPoint {
    double sig1 = 0;
    double sig3 = 0;
    std::size_t typeAt = 0; // where the type field starts in the text
    // From 1, so that a fit can name the test and leave it out. 48 bits count the lines of any
    // text memory can hold.
    std::uint64_t line : 48 = 0;
    PointType type : 8 = PointType::Other;

    // The type field as the text holds it: up to the next TAB or the end of its line.
    std::string_view typeIn(std::string_view text) const
    {
        const std::string_view rest = text.substr(typeAt);
        return rest.substr(0, rest.find_first_of("\t\r\n"));
    }
};
static_assert(sizeof(ParsedPoint) == 32);

// The first line that is neither a point nor blank.
struct LineLeftOut {
    std::size_t number = 0; // from 1; 0 while no line was left out
    std::string start;      // its first bytes, as many as a note quotes
    friend bool operator==(const LineLeftOut&, const LineLeftOut&) = default;
};

struct ParsedPoints {
    std::vector<ParsedPoint> points; // in the order of their lines
    // Lines that are not points and not blank (a blank line holds nothing but blanks and TABs:
    // it was never meant as a point and is passed over without being counted).
    std::size_t leftOut = 0;
    LineLeftOut firstLeftOut;
    // For each type, the lines with three fields whose sigma-1 or sigma-3 is not a number, blank
    // ones included: what a fit of that type passes over.
    std::array<std::size_t, kPointTypeCount> notNumbers{};
};

// A note quotes this many characters of a line at most; LineLeftOut::start keeps this many bytes
// of it, enough for the characters in any encoding.
inline constexpr std::size_t kQuotedCharacters = 12;
inline constexpr std::size_t kKeptBytes = 4 * kQuotedCharacters;

// Reads every line of `text`: CR LF, a lone CR and a lone LF each end a line; the last line may
// lack a break; an empty line is a line.
ParsedPoints ReadPoints(std::string_view text);

} // namespace tq
