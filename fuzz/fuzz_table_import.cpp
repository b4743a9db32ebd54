// "Import table…" on any bytes: the text is UTF-8, the layout guessed for it (and for each
// separator, and for the columns chosen by hand) imports without throwing, every line made is a
// points line, sigma-1 TAB sigma-3 TAB type CR LF, with numbers in both stress fields and no
// control character in the type, and every row that holds something is accounted for once: as
// imported, skipped, a title or the header. A header's stress columns never carry the name of a
// load, a count or an identifier.

#include "core/points/table_import.h"
#include "core/text/numeric_text.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool Filled(const tq::TableRow& row)
{
    return std::any_of(row.fields.begin(), row.fields.end(),
                       [](const std::string& field) { return field.find_first_not_of(" \t\r\n\v\f") != std::string::npos; });
}

// The rows that hold something besides blanks and separators: the rows the import accounts for.
std::size_t FilledRows(std::string_view text, char separator)
{
    const auto rows = tq::SplitTable(text, separator);
    return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), Filled));
}

bool IsNumber(std::string_view field)
{
    try {
        tq::StrictNumber(field);
        return true;
    } catch (const tq::NumericError&) {
        return false;
    }
}

// Whether a name holds, as a word of ASCII letters in any case, one of those no stress column
// is named with; "kN" counts only where no area follows ("kN/m²" is a stress).
bool NamesLoadCountOrId(std::string_view name)
{
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (std::size_t at = 0; at < name.size();) {
        if (!letter(name[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        std::string word;
        while (end < name.size() && letter(name[end]))
            word += static_cast<char>(name[end++] | 0x20);
        const bool perArea = end < name.size() && name[end] == '/';
        if (word == "load" || word == "no" || word == "number" || word == "id" || (word == "kn" && !perArea))
            return true;
        at = end;
    }
    return false;
}

bool HasControlCharacter(std::string_view type)
{
    for (std::size_t i = 0; i < type.size(); ++i) {
        const auto byte = static_cast<unsigned char>(type[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        if (byte == 0xC2 && i + 1 < type.size() && static_cast<unsigned char>(type[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(type[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

void CheckImport(std::string_view text, const tq::TableLayout& layout, std::optional<tq::StressUnit> unit)
{
    const tq::ImportedPoints points = tq::ImportTable(text, layout, unit);

    // No row lost uncounted: the rows with a quote never closed are skipped, the titles come
    // first among the others, then the header, and the rest are imported or skipped.
    const std::size_t filled = FilledRows(text, layout.separator);
    TQ_FUZZ_CHECK(points.unclosedQuoteLines.size() <= filled);
    const std::size_t closed = filled - points.unclosedQuoteLines.size();
    const std::size_t titles = std::min(layout.titleRows, closed);
    const std::size_t header = layout.header && closed > titles ? 1 : 0;
    TQ_FUZZ_CHECK(points.titleLines.size() == titles);
    TQ_FUZZ_CHECK(points.imported + points.skipped + titles + header == filled);
    TQ_FUZZ_CHECK(std::is_sorted(points.titleLines.begin(), points.titleLines.end()));
    TQ_FUZZ_CHECK(std::is_sorted(points.unclosedQuoteLines.begin(), points.unclosedQuoteLines.end()));
    const std::size_t lineCount = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                                  static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
    for (const std::size_t line : points.titleLines)
        TQ_FUZZ_CHECK(line >= 1 && line <= lineCount);
    for (const std::size_t line : points.unclosedQuoteLines)
        TQ_FUZZ_CHECK(line >= 1 && line <= lineCount);

    std::size_t lines = 0;
    std::string_view rest = points.lines;
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        TQ_FUZZ_CHECK(end != std::string_view::npos);
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 2);
        ++lines;
        TQ_FUZZ_CHECK(std::count(line.begin(), line.end(), '\t') == 2);
        TQ_FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        TQ_FUZZ_CHECK(IsNumber(line.substr(0, first)) && IsNumber(line.substr(first + 1, second - first - 1)));
        const std::string_view type = line.substr(second + 1);
        TQ_FUZZ_CHECK(!type.empty() && type.front() != ' ' && type.back() != ' ');
        TQ_FUZZ_CHECK(!HasControlCharacter(type));
    }
    TQ_FUZZ_CHECK(lines == points.imported);
}

// The header row of a layout: the first filled row with its quotes closed after the titles.
std::optional<tq::TableRow> HeaderRow(std::string_view text, const tq::TableLayout& layout)
{
    std::size_t before = layout.titleRows;
    for (const tq::TableRow& row : tq::SplitTable(text, layout.separator)) {
        if (!Filled(row) || row.unclosedQuoteLine != 0)
            continue;
        if (before == 0)
            return row;
        --before;
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = tq::TableTextFromBytes(bytes);
    // UTF-8 already: taken again it stays, unless it begins with a byte-order mark once more.
    if (!std::string_view(text).starts_with("\xEF\xBB\xBF"))
        TQ_FUZZ_CHECK(tq::TableTextFromBytes(text) == text);
    // A byte-order mark before the bytes changes nothing they say, UTF-8 or not.
    if (!bytes.starts_with("\xEF\xBB\xBF"))
        TQ_FUZZ_CHECK(tq::TableTextFromBytes("\xEF\xBB\xBF" + std::string(bytes)) == text);

    const tq::TableLayout guessed = tq::GuessTableLayout(text);
    TQ_FUZZ_CHECK(guessed.separator == '\t' || guessed.separator == ';' || guessed.separator == ',');
    TQ_FUZZ_CHECK(guessed == tq::GuessTableLayout(text, guessed.separator));
    for (const tq::StressUnit unit : {tq::StressUnit::MPa, tq::StressUnit::KPa, tq::StressUnit::Psi})
        CheckImport(text, guessed, unit);
    CheckImport(text, guessed, std::nullopt); // the units the header gives

    // The stress columns guessed under a header are never named as a load, count or identifier.
    if (guessed.header) {
        const std::optional<tq::TableRow> header = HeaderRow(text, guessed);
        TQ_FUZZ_CHECK(header.has_value());
        for (std::size_t i = 0; i < guessed.columns.size() && i < header->fields.size(); ++i)
            if (guessed.columns[i] == tq::TableColumn::Sig1 || guessed.columns[i] == tq::TableColumn::Sig3)
                TQ_FUZZ_CHECK(!NamesLoadCountOrId(header->fields[i]));
    }

    // The other separators, as the window's list offers them, with the header taken the other way.
    for (const char separator : {'\t', ';', ','}) {
        tq::TableLayout layout = tq::GuessTableLayout(text, separator);
        CheckImport(text, layout, tq::StressUnit::MPa);
        layout.header = !layout.header;
        CheckImport(text, layout, tq::StressUnit::MPa);
    }

    // Columns chosen by hand: the guessed ones, and each stress moved one column on.
    const tq::TableLayout chosen = tq::LayoutWithColumns(text, guessed, guessed.columns);
    TQ_FUZZ_CHECK(chosen.columns == guessed.columns);
    CheckImport(text, chosen, std::nullopt);
    if (!guessed.columns.empty()) {
        std::vector<tq::TableColumn> turned = guessed.columns;
        std::rotate(turned.begin(), turned.begin() + 1, turned.end());
        CheckImport(text, tq::LayoutWithColumns(text, guessed, turned), tq::StressUnit::MPa);
    }

    // A preview's rows are the table's first rows; each row starts on a later line than the one
    // before, and a quote never closed stands on or after its row's first line.
    const auto all = tq::SplitTable(text, guessed.separator);
    const auto preview = tq::SplitTable(text, guessed.separator, 20);
    TQ_FUZZ_CHECK(preview.size() == std::min<std::size_t>(all.size(), 20));
    TQ_FUZZ_CHECK(std::equal(preview.begin(), preview.end(), all.begin()));
    for (std::size_t i = 0; i < all.size(); ++i) {
        TQ_FUZZ_CHECK(i == 0 ? all[i].line == 1 : all[i].line > all[i - 1].line);
        TQ_FUZZ_CHECK(all[i].unclosedQuoteLine == 0 || all[i].unclosedQuoteLine >= all[i].line);
    }
    return 0;
}
