// "Import table…" on any bytes: the text is UTF-8, the layout guessed for it (and for each
// separator) imports without throwing, every line made is a points line, sigma-1 TAB sigma-3 TAB
// type CR LF, with numbers in both stress fields, and no row is counted twice.

#include "core/points/table_import.h"
#include "core/text/numeric_text.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The rows that hold something besides blanks and separators: the most the import can count.
std::size_t FilledRows(std::string_view text, char separator)
{
    std::size_t filled = 0;
    for (const auto& row : tq::SplitTable(text, separator))
        if (std::any_of(row.begin(), row.end(), [](const std::string& field) {
                return field.find_first_not_of(" \t\r\n\v\f") != std::string::npos;
            }))
            ++filled;
    return filled;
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

void CheckImport(std::string_view text, const tq::TableLayout& layout, std::optional<tq::StressUnit> unit)
{
    const tq::ImportedPoints points = tq::ImportTable(text, layout, unit);
    TQ_FUZZ_CHECK(points.imported + points.skipped <= FilledRows(text, layout.separator));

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
    }
    TQ_FUZZ_CHECK(lines == points.imported);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = tq::TableTextFromBytes(bytes);
    // UTF-8 already: taken again it stays, unless it begins with a byte-order mark once more.
    if (!std::string_view(text).starts_with("\xEF\xBB\xBF"))
        TQ_FUZZ_CHECK(tq::TableTextFromBytes(text) == text);

    const tq::TableLayout guessed = tq::GuessTableLayout(text);
    TQ_FUZZ_CHECK(guessed.separator == '\t' || guessed.separator == ';' || guessed.separator == ',');
    TQ_FUZZ_CHECK(guessed == tq::GuessTableLayout(text, guessed.separator));
    for (const tq::StressUnit unit : {tq::StressUnit::MPa, tq::StressUnit::KPa, tq::StressUnit::Psi})
        CheckImport(text, guessed, unit);
    CheckImport(text, guessed, std::nullopt); // the units the header gives

    // The other separators, as the window's list offers them, with the header taken the other way.
    for (const char separator : {'\t', ';', ','}) {
        tq::TableLayout layout = tq::GuessTableLayout(text, separator);
        CheckImport(text, layout, tq::StressUnit::MPa);
        layout.header = !layout.header;
        CheckImport(text, layout, tq::StressUnit::MPa);
    }

    // A preview's rows are the table's first rows.
    const auto all = tq::SplitTable(text, guessed.separator);
    const auto preview = tq::SplitTable(text, guessed.separator, 20);
    TQ_FUZZ_CHECK(preview.size() == std::min<std::size_t>(all.size(), 20));
    TQ_FUZZ_CHECK(std::equal(preview.begin(), preview.end(), all.begin()));
    return 0;
}
