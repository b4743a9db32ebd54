#include "core/points/table_import.h"

#include "core/text/numeric_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace tq {

namespace {

// 6.894757293168361 kPa to the psi, in MPa.
constexpr double kMegapascalsPerPsi = 0.006894757293168361;

// The rows the layout is guessed from: enough to see a separator settle, few enough that a
// large file is not split three times over.
constexpr std::size_t kGuessRows = 20;

// ---- Text -----------------------------------------------------------------------------------

// The length of the UTF-8 sequence that starts at `at`, or 0 when none does: overlong forms,
// surrogates and code points beyond U+10FFFF are not UTF-8.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() - at < length)
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

bool IsUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8SequenceAt(bytes, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text, bool (*isSpace)(char))
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// ---- Rows -----------------------------------------------------------------------------------

// Walks the rows of a table one at a time, so that an import never holds a second copy of a large
// table as fields.
class RowReader {
public:
    RowReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // The next row's fields; false at the end of the text. An empty line gives no fields.
    bool next(std::vector<std::string>& fields)
    {
        fields.clear();
        if (position_ >= text_.size())
            return false;
        std::string field;
        bool rowStarted = false;  // something stood on the line, so the row has at least one field
        bool fieldQuoted = false; // the field opened with a quote; blanks before it are dropped
        bool inQuotes = false;
        while (position_ < text_.size()) {
            const char c = text_[position_++];
            if (inQuotes) {
                if (c != '"') {
                    field += c;
                } else if (position_ < text_.size() && text_[position_] == '"') {
                    field += '"';
                    ++position_;
                } else {
                    inQuotes = false;
                }
                continue;
            }
            if (c == '\r' || c == '\n') {
                if (c == '\r' && position_ < text_.size() && text_[position_] == '\n')
                    ++position_;
                break;
            }
            rowStarted = true;
            if (c == separator_) {
                fields.push_back(std::move(field));
                field.clear();
                fieldQuoted = false;
            } else if (c == '"' && !fieldQuoted && Trimmed(field, IsBlank).empty()) {
                // A quote opens a quoted field only at its start (after blanks, which hand-typed
                // tables put after a comma); anywhere else it is an ordinary character.
                field.clear();
                fieldQuoted = true;
                inQuotes = true;
            } else {
                field += c;
            }
        }
        // A quote left open runs to the end of the text: the field keeps what it holds.
        if (rowStarted)
            fields.push_back(std::move(field));
        return true;
    }

private:
    std::string_view text_;
    char separator_;
    std::size_t position_ = 0;
};

// A line of nothing but blanks and separators (as spreadsheets write below their tables) counts
// as empty: the import neither takes it nor counts it as skipped, and it is never the header.
bool IsEmptyRow(const std::vector<std::string>& fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const std::string& field) { return Trimmed(field, IsSpace).empty(); });
}

// The first rows that are not empty, at most `count`.
std::vector<std::vector<std::string>> FirstRows(std::string_view text, char separator, std::size_t count)
{
    std::vector<std::vector<std::string>> rows;
    RowReader reader(text, separator);
    std::vector<std::string> fields;
    while (rows.size() < count && reader.next(fields))
        if (!IsEmptyRow(fields))
            rows.push_back(fields);
    return rows;
}

// ---- Numbers --------------------------------------------------------------------------------

// A field as a number: blanks around an optionally signed decimal number written with
// `decimalMark`, with an optional exponent. Nothing else is accepted, so "12.5" is no number
// where the mark is a comma, nor is "1.250,5"; a value beyond a double's range is none either.
std::optional<double> FieldNumber(std::string_view field, char decimalMark)
{
    const std::string_view text = Trimmed(field, IsBlank);
    std::string plain; // the form from_chars reads: no "+", a point for the mark
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            plain += '-';
        ++i;
    }
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
        plain += text[i];
    if (i < text.size() && text[i] == decimalMark) {
        plain += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits)
            plain += text[i];
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        std::size_t exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits)
            plain += text[i];
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

// ---- Column names ---------------------------------------------------------------------------

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The letters of the word that starts at `at`, when a word starts there.
std::string_view WordAt(std::string_view name, std::size_t at)
{
    if (!IsAsciiLetter(name[at]) || (at > 0 && IsAsciiLetter(name[at - 1])))
        return {};
    std::size_t end = at;
    while (end < name.size() && IsAsciiLetter(name[end]))
        ++end;
    return name.substr(at, end - at);
}

// A header's name reduced to what tells the columns apart: lower case, units (in brackets or
// not) and the blanks, underscores, hyphens, points and primes that labs put between "sigma" and
// its digit dropped; Greek capital sigma and subscript digits as their plain forms.
std::string NormalisedName(std::string_view name)
{
    std::string reduced;
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '(' || c == '[') {
            ++depth;
            continue;
        }
        if ((c == ')' || c == ']') && depth > 0) {
            --depth;
            continue;
        }
        if (depth > 0)
            continue;
        // A unit outside brackets ("Sigma1 MPa", "s3_kPa") names no column either.
        if (const std::string_view word = WordAt(name, i); StressUnitNamed(word)) {
            i += word.size() - 1;
            continue;
        }
        const std::string_view rest = name.substr(i);
        if (rest.starts_with("\xCE\xA3")) { // Σ
            reduced += "\xCF\x83";
            ++i;
        } else if (rest.starts_with("\xE2\x82\x81") || rest.starts_with("\xE2\x82\x83")) { // ₁ ₃
            reduced += rest[2] == '\x81' ? '1' : '3';
            i += 2;
        } else if (rest.starts_with("\xE2\x80\xB2")) { // ′
            i += 2;
        } else if (!IsSpace(c) && c != '_' && c != '-' && c != '.' && c != '\'') {
            reduced += c;
        }
    }
    return AsciiLower(reduced);
}

TableColumn ColumnOfName(std::string_view name)
{
    const std::string reduced = NormalisedName(name);
    const auto isOneOf = [&](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), reduced) != names.end();
    };
    const auto holds = [&](std::string_view word) { return reduced.find(word) != std::string::npos; };
    // Triaxial tables often give the axial strain beside the axial stress.
    if (holds("strain"))
        return TableColumn::Ignore;
    if (isOneOf({"\xCF\x83" "1", "sigma1", "s1", "sig1"}))
        return TableColumn::Sig1;
    if (isOneOf({"\xCF\x83" "3", "sigma3", "s3", "sig3"}))
        return TableColumn::Sig3;
    // "Type", "Test type", "Type of test", "Sample type", "Failure mode", "Class"; before the
    // words that name a stress in passing ("Cell type").
    if (holds("type") || holds("failuremode") || reduced == "class")
        return TableColumn::Type;
    if (holds("axial"))
        return TableColumn::Sig1;
    if (holds("confining") || holds("cell"))
        return TableColumn::Sig3;
    return TableColumn::Ignore;
}

// The unit a column's name gives: "σ3 (kPa)", "Sigma1 [psi]", "s1 MPa", in any letter case.
std::optional<StressUnit> UnitInName(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i)
        if (const auto unit = StressUnitNamed(WordAt(name, i)))
            return unit;
    return std::nullopt;
}

// The columns a header names; each of sigma-1, sigma-3 and type is taken from its first column,
// later namesakes are ignored. Nothing when the header does not name both stresses.
std::optional<std::vector<TableColumn>> ColumnsNamed(const std::vector<std::string>& header, std::size_t count)
{
    std::vector<TableColumn> columns(count, TableColumn::Ignore);
    bool seen[3] = {false, false, false};
    for (std::size_t i = 0; i < header.size() && i < count; ++i) {
        const TableColumn column = ColumnOfName(header[i]);
        if (column == TableColumn::Ignore || seen[static_cast<int>(column)])
            continue;
        seen[static_cast<int>(column)] = true;
        columns[i] = column;
    }
    if (!seen[static_cast<int>(TableColumn::Sig1)] || !seen[static_cast<int>(TableColumn::Sig3)])
        return std::nullopt;
    return columns;
}

// Without names: sigma-1, sigma-3 and type from the left, the rest ignored.
std::vector<TableColumn> ColumnsByPosition(std::size_t count)
{
    std::vector<TableColumn> columns(count, TableColumn::Ignore);
    const TableColumn inOrder[] = {TableColumn::Sig1, TableColumn::Sig3, TableColumn::Type};
    for (std::size_t i = 0; i < count && i < 3; ++i)
        columns[i] = inOrder[i];
    return columns;
}

// The index of the first column holding `wanted`.
std::optional<std::size_t> ColumnIndex(const std::vector<TableColumn>& columns, TableColumn wanted)
{
    const auto found = std::find(columns.begin(), columns.end(), wanted);
    if (found == columns.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - columns.begin());
}

std::optional<double> NumberInColumn(const std::vector<std::string>& fields, std::optional<std::size_t> column, char decimalMark)
{
    if (!column || *column >= fields.size())
        return std::nullopt;
    return FieldNumber(fields[*column], decimalMark);
}

// ---- Separator ------------------------------------------------------------------------------

struct SeparatorScore {
    bool consistent = false; // every row sampled has the same number of fields, two or more
    std::size_t rowsSplit = 0; // rows sampled with two fields or more
};

SeparatorScore ScoreOf(std::string_view text, char separator)
{
    const std::vector<std::vector<std::string>> rows = FirstRows(text, separator, kGuessRows);
    SeparatorScore score;
    for (const auto& row : rows)
        if (row.size() >= 2)
            ++score.rowsSplit;
    score.consistent = !rows.empty() && score.rowsSplit == rows.size() &&
                       std::all_of(rows.begin(), rows.end(), [&](const auto& row) { return row.size() == rows.front().size(); });
    return score;
}

// The separator that splits the first rows into the same number of fields each; failing that
// (a ragged table), the one that splits most of them. Ties go to TAB, then semicolon, then
// comma: a semicolon table with decimal commas splits evenly at its commas too, now and then.
char GuessSeparator(std::string_view text)
{
    constexpr std::array<char, 3> kPreferred = {'\t', ';', ','};
    std::array<SeparatorScore, 3> scores;
    for (std::size_t i = 0; i < kPreferred.size(); ++i) {
        scores[i] = ScoreOf(text, kPreferred[i]);
        if (scores[i].consistent)
            return kPreferred[i];
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < kPreferred.size(); ++i)
        if (scores[i].rowsSplit > scores[best].rowsSplit)
            best = i;
    return scores[best].rowsSplit > 0 ? kPreferred[best] : ',';
}

} // namespace

std::string TableTextFromBytes(std::string_view bytes)
{
    if (IsUtf8(bytes)) {
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.remove_prefix(3);
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::vector<std::vector<std::string>> SplitTable(std::string_view text, char separator, std::size_t maxRows)
{
    std::vector<std::vector<std::string>> rows;
    RowReader reader(text, separator);
    std::vector<std::string> fields;
    while (rows.size() < maxRows && reader.next(fields))
        rows.push_back(fields);
    return rows;
}

TableLayout GuessTableLayout(std::string_view text) { return GuessTableLayout(text, GuessSeparator(text)); }

TableLayout GuessTableLayout(std::string_view text, char separator)
{
    TableLayout layout;
    layout.separator = separator;
    layout.decimalMark = separator == ';' ? ',' : '.';
    const std::vector<std::vector<std::string>> rows = FirstRows(text, separator, kGuessRows);
    if (rows.empty())
        return layout;
    std::size_t count = 0;
    for (const auto& row : rows)
        count = std::max(count, row.size());

    if (auto named = ColumnsNamed(rows.front(), count)) {
        layout.header = true;
        layout.columns = std::move(*named);
        return layout;
    }
    // A first row that names no stresses is still a header when neither of its stress fields
    // is a number (a title, or names in another language); a row with one number is data whose
    // other field is faulty, and the import counts it as skipped.
    layout.columns = ColumnsByPosition(count);
    const std::vector<std::string>& first = rows.front();
    layout.header = !NumberInColumn(first, 0, layout.decimalMark) && !NumberInColumn(first, 1, layout.decimalMark);
    return layout;
}

std::optional<StressUnits> HeaderUnits(std::string_view text, const TableLayout& layout)
{
    if (!layout.header)
        return std::nullopt;
    const std::vector<std::vector<std::string>> header = FirstRows(text, layout.separator, 1);
    if (header.empty())
        return std::nullopt;
    const auto unitOf = [&](TableColumn column) -> std::optional<StressUnit> {
        const std::optional<std::size_t> index = ColumnIndex(layout.columns, column);
        if (!index || *index >= header.front().size())
            return std::nullopt;
        return UnitInName(header.front()[*index]);
    };
    const std::optional<StressUnit> sig1 = unitOf(TableColumn::Sig1);
    const std::optional<StressUnit> sig3 = unitOf(TableColumn::Sig3);
    if (!sig1 && !sig3)
        return std::nullopt;
    return StressUnits{sig1.value_or(*sig3), sig3.value_or(*sig1)};
}

ImportedPoints ImportTable(std::string_view text, const TableLayout& layout, std::optional<StressUnit> unit)
{
    const std::optional<std::size_t> sig1Column = ColumnIndex(layout.columns, TableColumn::Sig1);
    const std::optional<std::size_t> sig3Column = ColumnIndex(layout.columns, TableColumn::Sig3);
    const std::optional<std::size_t> typeColumn = ColumnIndex(layout.columns, TableColumn::Type);
    ImportedPoints result;
    result.units = unit ? StressUnits{*unit, *unit} : HeaderUnits(text, layout).value_or(StressUnits{});
    const StressUnits& units = result.units;
    const auto inMegapascals = [](double value, StressUnit from) {
        switch (from) {
        case StressUnit::MPa: return value;
        case StressUnit::KPa: return value / 1000;
        case StressUnit::Psi: return value * kMegapascalsPerPsi;
        }
        return value;
    };

    RowReader reader(text, layout.separator);
    std::vector<std::string> fields;
    bool headerPassed = !layout.header;
    while (reader.next(fields)) {
        // Empty lines are no rows at all: neither imported nor skipped, and never the header.
        if (IsEmptyRow(fields))
            continue;
        if (!headerPassed) {
            headerPassed = true;
            continue;
        }
        const std::optional<double> sig1 = NumberInColumn(fields, sig1Column, layout.decimalMark);
        const std::optional<double> sig3 = NumberInColumn(fields, sig3Column, layout.decimalMark);
        if (!sig1 || !sig3) {
            ++result.skipped;
            continue;
        }
        // Finite: the numbers read are, and the conversions only make them smaller.
        const double sig1Mpa = RoundTo(inMegapascals(*sig1, units.sig1), 4);
        const double sig3Mpa = RoundTo(inMegapascals(*sig3, units.sig3), 4);
        std::string type;
        if (typeColumn && *typeColumn < fields.size())
            type = Trimmed(fields[*typeColumn], IsSpace);
        // The points text's own separators cannot stand inside a field.
        std::replace_if(type.begin(), type.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
        if (type.empty())
            type = "o";
        result.lines.append(NumberText(sig1Mpa)).append("\t").append(NumberText(sig3Mpa)).append("\t").append(type).append("\r\n");
        ++result.imported;
    }
    return result;
}

std::optional<TableColumn> TableColumnNamed(std::string_view word)
{
    const std::string lower = AsciiLower(word);
    if (lower == "s1")
        return TableColumn::Sig1;
    if (lower == "s3")
        return TableColumn::Sig3;
    if (lower == "type")
        return TableColumn::Type;
    if (lower == "ignore")
        return TableColumn::Ignore;
    return std::nullopt;
}

std::string_view StressUnitName(StressUnit unit)
{
    switch (unit) {
    case StressUnit::MPa:
        return "MPa";
    case StressUnit::KPa:
        return "kPa";
    case StressUnit::Psi:
        return "psi";
    }
    return {};
}

std::string StressUnitsText(const StressUnits& units)
{
    if (units.sig1 == units.sig3)
        return std::string(StressUnitName(units.sig1));
    return "\xCF\x83" "1 " + std::string(StressUnitName(units.sig1)) + ", \xCF\x83" "3 " +
           std::string(StressUnitName(units.sig3));
}

std::optional<StressUnit> StressUnitNamed(std::string_view word)
{
    const std::string lower = AsciiLower(word);
    if (lower == "mpa")
        return StressUnit::MPa;
    if (lower == "kpa")
        return StressUnit::KPa;
    if (lower == "psi")
        return StressUnit::Psi;
    return std::nullopt;
}

} // namespace tq
