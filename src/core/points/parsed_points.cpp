#include "core/points/parsed_points.h"

#include "core/memory/large_pages.h"
#include "core/points/line_index.h"
#include "core/text/numeric_text.h"

#include <algorithm>
#include <optional>

namespace tq {

namespace {

// A stress field read strictly; the plain case inline, as most of a file's fields are.
std::optional<double> Number(std::string_view field)
{
    double value = 0;
    if (ReadPlainNumber(field, value))
        return value;
    return StrictNumberIfAny(field);
}

// Reads the line that starts at `line` when it is of the common form, "12.5<TAB>-3<TAB>i" with or
// without more fields: both stresses short decimals (no blanks, no exponent), each ended by its
// TAB. Fills `point` but its line number and returns where the line's break (or the text) begins;
// null for any other line, which is then read field by field, as this one would be.
const char* ReadCommonLine(const char* text, const char* line, const char* end, ParsedPoint& point)
{
    const char* at = detail::ScanShortDecimal(line, end, point.sig1);
    if (at == nullptr || at == end || *at != '\t')
        return nullptr;
    at = detail::ScanShortDecimal(at + 1, end, point.sig3);
    if (at == nullptr || at == end || *at != '\t')
        return nullptr;
    const char* const type = ++at;
    while (at != end && *at != '\t' && *at != '\r' && *at != '\n')
        ++at;
    point.typeAt = std::size_t(type - text);
    point.type = PointTypeOf(std::string_view(type, std::size_t(at - type)));
    while (at != end && *at != '\r' && *at != '\n')
        ++at;
    // Minus zero is zero, as for every number read.
    point.sig1 = point.sig1 == 0 ? 0.0 : point.sig1;
    point.sig3 = point.sig3 == 0 ? 0.0 : point.sig3;
    return at;
}

} // namespace

ParsedPoints ReadPoints(std::string_view text)
{
    ParsedPoints read;
    // A points line takes some twenty bytes; room for lines of sixteen spares the copies of
    // growing, and pages never written are never mapped.
    ReserveLarge(read.points, text.size() / 16);
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t at = 0;
    std::size_t number = 0;
    // CR LF, a lone CR and a lone LF each end a line.
    const auto pastBreak = [&](std::size_t end) {
        if (end == size)
            return end;
        return end + (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? 2 : 1);
    };
    while (at < size) {
        ++number;
        ParsedPoint common;
        if (const char* const end = ReadCommonLine(data, data + at, data + size, common)) {
            common.line = number;
            read.points.push_back(common);
            at = pastBreak(std::size_t(end - data));
            continue;
        }
        const std::size_t start = at;
        // The first three TABs of the line, and whether anything but blanks and TABs stands in it.
        std::size_t tabs[3] = {0, 0, 0};
        int tabCount = 0;
        bool blank = true;
        for (; at < size; ++at) {
            const char c = data[at];
            if (c == '\r' || c == '\n')
                break;
            if (c == '\t') {
                if (tabCount < 3)
                    tabs[tabCount++] = at;
            } else if (c != ' ') {
                blank = false;
            }
        }
        const std::size_t end = at;
        at = pastBreak(end);

        std::optional<double> sig1, sig3;
        PointType type = PointType::Other;
        std::size_t typeAt = 0, typeEnd = 0;
        if (tabCount >= 2) {
            typeAt = tabs[1] + 1;
            typeEnd = tabCount == 3 ? tabs[2] : end;
            type = PointTypeOf(text.substr(typeAt, typeEnd - typeAt));
            sig1 = Number(text.substr(start, tabs[0] - start));
            if (sig1)
                sig3 = Number(text.substr(tabs[0] + 1, tabs[1] - tabs[0] - 1));
            if (sig1 && sig3) {
                read.points.push_back(ParsedPoint{*sig1, *sig3, typeAt, number, type});
                continue;
            }
            ++read.notNumbers[static_cast<std::size_t>(type)];
        }
        if (blank)
            continue;
        if (read.leftOut++ == 0) {
            const std::string_view line = text.substr(start, end - start);
            std::size_t kept = std::min(line.size(), kKeptBytes);
            // Never half a UTF-8 character, which would make the start read as Latin-1.
            while (kept > 0 && kept < line.size() && IsUtf8Continuation(line[kept]))
                --kept;
            read.firstLeftOut = {number, std::string(line.substr(0, kept))};
        }
    }
    return read;
}

} // namespace tq
