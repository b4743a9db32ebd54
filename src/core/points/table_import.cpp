#include "core/points/table_import.h"

#include "core/text/numeric_text.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <charconv>
#include <system_error>

namespace tq {

namespace {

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

    // The next row; false at the end of the text. An empty line gives no fields.
    bool next(TableRow& row)
    {
        row.fields.clear();
        row.unclosedQuoteLine = 0;
        if (position_ >= text_.size())
            return false;
        const std::size_t start = position_;
        const std::size_t startLine = line_;
        row.line = line_;
        // A quote left open would take every later line into one field: that quote is read as
        // an ordinary character instead, and the row again.
        while (const std::optional<OpenQuote> open = readRow(row.fields)) {
            textQuotes_.push_back(open->position);
            row.unclosedQuoteLine = open->line;
            position_ = start;
            line_ = startLine;
        }
        return true;
    }

private:
    struct OpenQuote {
        std::size_t position;
        std::size_t line;
    };

    // Reads the row from the current position into `fields`; the quote left open at the end of
    // the text, if one was.
    std::optional<OpenQuote> readRow(std::vector<std::string>& fields)
    {
        fields.clear();
        std::string field;
        bool rowStarted = false;  // something stood on the line, so the row has at least one field
        bool fieldQuoted = false; // the field opened with a quote; blanks before it are dropped
        bool inQuotes = false;
        OpenQuote opened{0, 0};
        while (position_ < text_.size()) {
            const char c = text_[position_++];
            if (inQuotes) {
                if (c != '"') {
                    field += c;
                    countLineBreak(c);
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
                ++line_;
                break;
            }
            rowStarted = true;
            if (c == separator_) {
                fields.push_back(std::move(field));
                field.clear();
                fieldQuoted = false;
            } else if (c == '"' && !fieldQuoted && Trimmed(field, IsBlank).empty() && !isTextQuote(position_ - 1)) {
                // A quote opens a quoted field only at its start (after blanks, which hand-typed
                // tables put after a comma); anywhere else it is an ordinary character.
                field.clear();
                fieldQuoted = true;
                inQuotes = true;
                opened = OpenQuote{position_ - 1, line_};
            } else {
                field += c;
            }
        }
        if (inQuotes)
            return opened;
        if (rowStarted)
            fields.push_back(std::move(field));
        return std::nullopt;
    }

    // A line break inside a quoted field: CR LF, CR and LF each end one line.
    void countLineBreak(char c)
    {
        if (c == '\n' || (c == '\r' && (position_ >= text_.size() || text_[position_] != '\n')))
            ++line_;
    }

    bool isTextQuote(std::size_t position) const
    {
        return std::binary_search(textQuotes_.begin(), textQuotes_.end(), position);
    }

    std::string_view text_;
    char separator_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    std::vector<std::size_t> textQuotes_; // quotes never closed, read as characters; ascending
};

// The first rows that hold something and whose quotes all close, at most `count`: the rows the
// layout is guessed from.
std::vector<TableRow> FirstRows(std::string_view text, char separator, std::size_t count)
{
    std::vector<TableRow> rows;
    RowReader reader(text, separator);
    TableRow row;
    while (rows.size() < count && reader.next(row))
        if (!IsBlankRow(row) && row.unclosedQuoteLine == 0)
            rows.push_back(row);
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

// A type cell as the points text can hold it: its separators (TAB, CR, LF) become blanks, the
// other control characters (NUL and the like, C0, DEL and C1), which no points file keeps, are
// dropped, and blanks around it are trimmed.
std::string TypeText(std::string_view field)
{
    std::string type;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto byte = static_cast<unsigned char>(field[i]);
        if (byte == '\t' || byte == '\r' || byte == '\n')
            type += ' ';
        else if (byte == 0xC2 && i + 1 < field.size() && static_cast<unsigned char>(field[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(field[i + 1]) <= 0x9F)
            ++i; // U+0080 to U+009F
        else if (byte >= 0x20 && byte != 0x7F)
            type += field[i];
    }
    return std::string(Trimmed(type, IsSpace));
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

struct UnitWritten {
    StressUnit unit;
    std::size_t length;
};

// The stress unit written at `at`, in any letter case: MPa, kPa or psi as a word of its own, or a
// force on an area, N/mm² and MN/m² (MPa) or kN/m² (kPa), squared by "²", "2" or "^2".
std::optional<UnitWritten> StressUnitAt(std::string_view name, std::size_t at)
{
    const std::string_view force = WordAt(name, at);
    if (force.empty())
        return std::nullopt;
    if (const auto unit = StressUnitNamed(force))
        return UnitWritten{*unit, force.size()};
    std::size_t end = at + force.size();
    if (end + 1 >= name.size() || name[end] != '/')
        return std::nullopt;
    const std::string_view area = WordAt(name, end + 1);
    end += 1 + area.size();
    const std::string_view rest = name.substr(end);
    const std::size_t squared = rest.starts_with("\xC2\xB2") || rest.starts_with("^2") ? 2 : rest.starts_with("2") ? 1 : 0;
    if (area.empty() || squared == 0)
        return std::nullopt;
    struct ForceOnArea {
        std::string_view force;
        std::string_view area;
        StressUnit unit;
    };
    constexpr ForceOnArea kForcesOnAreas[] = {
        {"n", "mm", StressUnit::MPa}, {"mn", "m", StressUnit::MPa}, {"kn", "m", StressUnit::KPa}};
    const std::string forceLower = AsciiLower(force);
    const std::string areaLower = AsciiLower(area);
    for (const ForceOnArea& unit : kForcesOnAreas)
        if (forceLower == unit.force && areaLower == unit.area)
            return UnitWritten{unit.unit, end + squared - at};
    return std::nullopt;
}

// Whether a name says something a stress column never is: a load or force ("Axial load (kN)"),
// a strain or length, a count or an identifier ("Cell No.", "Sample ID").
bool SaysNoStress(std::string_view name)
{
    constexpr std::string_view kWords[] = {"load",   "force",  "kn",     "n",           "lbf",         "kgf", "kip",
                                           "kips",   "strain", "mm",     "cm",          "displacement", "deformation",
                                           "no",     "nr",     "number", "id",          "sample",      "specimen"};
    if (name.find_first_of("#%") != std::string_view::npos)
        return true;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (const auto unit = StressUnitAt(name, i)) {
            i += unit->length - 1;
            continue;
        }
        const std::string_view word = WordAt(name, i);
        if (word.empty())
            continue;
        if (std::find(std::begin(kWords), std::end(kWords), AsciiLower(word)) != std::end(kWords))
            return true;
        i += word.size() - 1;
    }
    return false;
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
        if (const auto unit = StressUnitAt(name, i)) {
            i += unit->length - 1;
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

enum class NameSays { Sig1, Sig3, SigmaN, Tau, Type, NoStress, Nothing };

NameSays WhatNameSays(std::string_view name)
{
    const std::string reduced = NormalisedName(name);
    const auto isOneOf = [&](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), reduced) != names.end();
    };
    const auto holds = [&](std::string_view word) { return reduced.find(word) != std::string::npos; };
    const bool noStress = SaysNoStress(name);
    if (!noStress && isOneOf({"\xCF\x83" "1", "sigma1", "s1", "sig1"}))
        return NameSays::Sig1;
    if (!noStress && isOneOf({"\xCF\x83" "3", "sigma3", "s3", "sig3"}))
        return NameSays::Sig3;
    // The "n" of sigma_n reads as newtons to the test above, so its names go by that test.
    if (isOneOf({"\xCF\x83" "n", "sigman", "sn", "sign", "normalstress", "normal"}))
        return NameSays::SigmaN;
    if (!noStress && isOneOf({"\xCF\x84", "tau", "shearstress", "shear", "peakshearstress", "\xCF\x84peak"}))
        return NameSays::Tau;
    // "Type", "Test type", "Type of test", "Sample type", "Failure mode", "Class"; before the
    // words that name a stress in passing ("Cell type").
    if (holds("type") || holds("failuremode") || reduced == "class")
        return NameSays::Type;
    if (noStress)
        return NameSays::NoStress;
    if (holds("axial"))
        return NameSays::Sig1;
    if (holds("confining") || holds("cell"))
        return NameSays::Sig3;
    return NameSays::Nothing;
}

// The unit a column's name gives: "σ3 (kPa)", "Sigma1 [psi]", "s1 MPa", "σ1 (N/mm²)", in any
// letter case.
std::optional<StressUnit> UnitInName(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i)
        if (const auto unit = StressUnitAt(name, i))
            return unit->unit;
    return std::nullopt;
}

// The columns a header row names; each of sigma-1, sigma-3 and type is taken from its first
// column, later namesakes are ignored. With `byPosition`, a stress or type the names leave out
// goes to the first column left whose name says nothing else.
std::vector<TableColumn> ColumnsOfNames(const std::vector<std::string>& header, std::size_t count, bool byPosition)
{
    std::vector<TableColumn> columns(count, TableColumn::Ignore);
    std::vector<bool> free(count, false);
    bool seen[6] = {};
    for (std::size_t i = 0; i < count; ++i) {
        const NameSays says = i < header.size() ? WhatNameSays(header[i]) : NameSays::Nothing;
        const std::optional<TableColumn> column = says == NameSays::Sig1     ? std::optional(TableColumn::Sig1)
                                                  : says == NameSays::Sig3   ? std::optional(TableColumn::Sig3)
                                                  : says == NameSays::SigmaN ? std::optional(TableColumn::SigmaN)
                                                  : says == NameSays::Tau    ? std::optional(TableColumn::Tau)
                                                  : says == NameSays::Type   ? std::optional(TableColumn::Type)
                                                                             : std::nullopt;
        // By position the table is one of triaxial tests: a lone sigma_n or tau holds none of it.
        const bool shearName = says == NameSays::SigmaN || says == NameSays::Tau;
        if (column && !(byPosition && shearName) && !seen[static_cast<int>(*column)]) {
            seen[static_cast<int>(*column)] = true;
            columns[i] = *column;
        }
        free[i] = says == NameSays::Nothing;
    }
    if (byPosition) {
        for (const TableColumn wanted : {TableColumn::Sig1, TableColumn::Sig3, TableColumn::Type}) {
            const auto open = std::find(free.begin(), free.end(), true);
            if (seen[static_cast<int>(wanted)] || open == free.end())
                continue;
            *open = false;
            columns[static_cast<std::size_t>(open - free.begin())] = wanted;
        }
    }
    return columns;
}

// The columns of a header row that names both stresses: sigma-1 and sigma-3, or sigma_n and tau.
// A row that names one of each pair, or all four, names neither table.
std::optional<std::vector<TableColumn>> ColumnsNamed(const std::vector<std::string>& header, std::size_t count)
{
    std::vector<TableColumn> columns = ColumnsOfNames(header, count, false);
    const auto has = [&](TableColumn column) { return std::find(columns.begin(), columns.end(), column) != columns.end(); };
    const bool principal = has(TableColumn::Sig1) && has(TableColumn::Sig3);
    const bool shear = has(TableColumn::SigmaN) && has(TableColumn::Tau);
    if (principal == shear)
        return std::nullopt;
    // The other pair's names in a table of one kind hold nothing to import.
    for (TableColumn& column : columns)
        if (shear ? column == TableColumn::Sig1 || column == TableColumn::Sig3
                  : column == TableColumn::SigmaN || column == TableColumn::Tau)
            column = TableColumn::Ignore;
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

// ---- Where the table begins -----------------------------------------------------------------

// A row of data where `columns` put the stresses: a number in either (a row with one number is
// data whose other field is faulty, and the import counts it as skipped).
bool IsDataRow(const TableRow& row, const std::vector<TableColumn>& columns, char decimalMark)
{
    const StressColumns stresses = StressColumnsOf(columns);
    return NumberInColumn(row.fields, ColumnIndex(columns, stresses.first), decimalMark) ||
           NumberInColumn(row.fields, ColumnIndex(columns, stresses.second), decimalMark);
}

// The first of `rows` that names both stresses, looked for above the first row that is plainly
// data (two numbers or more): a title may stand above it, but no data.
std::optional<std::size_t> NamedHeaderRow(const std::vector<TableRow>& rows, std::size_t count, char decimalMark)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (ColumnsNamed(rows[i].fields, count))
            return i;
        const auto numbers = std::count_if(rows[i].fields.begin(), rows[i].fields.end(),
                                           [&](const std::string& field) { return FieldNumber(field, decimalMark).has_value(); });
        if (numbers >= 2)
            break;
    }
    return std::nullopt;
}

struct TableStart {
    std::size_t titleRows = 0;
    bool header = false;
};

// The titles and header among the first `rows`, with the stresses where `columns` put them;
// `namedRow` is the row that names both stresses, when one does.
TableStart StartOf(const std::vector<TableRow>& rows, std::optional<std::size_t> namedRow,
                   const std::vector<TableColumn>& columns, char decimalMark)
{
    if (namedRow)
        return {*namedRow, !IsDataRow(rows[*namedRow], columns, decimalMark)};
    std::size_t before = 0; // the rows before the first row of data
    while (before < rows.size() && !IsDataRow(rows[before], columns, decimalMark))
        ++before;
    if (before == 0)
        return {};
    // Without data in sight nothing shows where the table begins: its first row is the header.
    if (before == rows.size())
        return {0, true};
    // The row above the data is its header, unless it has fewer fields than the data: a title.
    if (rows[before - 1].fields.size() < rows[before].fields.size())
        return {before, false};
    return {before - 1, true};
}

// ---- Separator ------------------------------------------------------------------------------

struct SeparatorScore {
    bool consistent = false; // every row sampled has the same number of fields, two or more
    std::size_t rowsSplit = 0; // rows sampled with two fields or more
};

SeparatorScore ScoreOf(std::string_view text, char separator)
{
    const std::vector<TableRow> rows = FirstRows(text, separator, kGuessRows);
    SeparatorScore score;
    for (const TableRow& row : rows)
        if (row.fields.size() >= 2)
            ++score.rowsSplit;
    score.consistent = !rows.empty() && score.rowsSplit == rows.size() &&
                       std::all_of(rows.begin(), rows.end(),
                                   [&](const TableRow& row) { return row.fields.size() == rows.front().fields.size(); });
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

StressColumns StressColumnsOf(const std::vector<TableColumn>& columns)
{
    const bool shear = std::any_of(columns.begin(), columns.end(), [](TableColumn column) {
        return column == TableColumn::SigmaN || column == TableColumn::Tau;
    });
    return shear ? StressColumns{TableColumn::SigmaN, TableColumn::Tau} : StressColumns{};
}

std::string TableTextFromBytes(std::string_view bytes)
{
    // The mark says UTF-8; a table that is not UTF-8 all the same is Latin-1 from its first byte
    // on, so that its first name stays a name.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (IsUtf8(bytes))
        return std::string(bytes);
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

std::vector<TableRow> SplitTable(std::string_view text, char separator, std::size_t maxRows)
{
    std::vector<TableRow> rows;
    RowReader reader(text, separator);
    TableRow row;
    while (rows.size() < maxRows && reader.next(row))
        rows.push_back(row);
    return rows;
}

bool IsBlankRow(const TableRow& row)
{
    return std::all_of(row.fields.begin(), row.fields.end(),
                       [](const std::string& field) { return Trimmed(field, IsSpace).empty(); });
}

TableLayout GuessTableLayout(std::string_view text) { return GuessTableLayout(text, GuessSeparator(text)); }

TableLayout GuessTableLayout(std::string_view text, char separator)
{
    TableLayout layout;
    layout.separator = separator;
    layout.decimalMark = separator == ';' ? ',' : '.';
    const std::vector<TableRow> rows = FirstRows(text, separator, kGuessRows);
    if (rows.empty())
        return layout;
    std::size_t count = 0;
    for (const TableRow& row : rows)
        count = std::max(count, row.fields.size());

    TableStart start;
    if (const std::optional<std::size_t> named = NamedHeaderRow(rows, count, layout.decimalMark)) {
        layout.columns = *ColumnsNamed(rows[*named].fields, count);
        start = StartOf(rows, named, layout.columns, layout.decimalMark);
    } else {
        // Where the data begins shows in the first two columns, where a table without a header
        // has its stresses. A header that names other things (a language of its own) gives the
        // columns by position, passing over those that say they hold no stress.
        start = StartOf(rows, std::nullopt, ColumnsByPosition(count), layout.decimalMark);
        layout.columns = start.header ? ColumnsOfNames(rows[start.titleRows].fields, count, true) : ColumnsByPosition(count);
    }
    layout.titleRows = start.titleRows;
    layout.header = start.header;
    return layout;
}

TableLayout LayoutWithColumns(std::string_view text, TableLayout layout, std::vector<TableColumn> columns)
{
    layout.columns = std::move(columns);
    layout.titleRows = 0;
    layout.header = false;
    const std::vector<TableRow> rows = FirstRows(text, layout.separator, kGuessRows);
    if (rows.empty())
        return layout;
    std::size_t count = 0;
    for (const TableRow& row : rows)
        count = std::max(count, row.fields.size());
    const TableStart start = StartOf(rows, NamedHeaderRow(rows, count, layout.decimalMark), layout.columns, layout.decimalMark);
    layout.titleRows = start.titleRows;
    layout.header = start.header;
    return layout;
}

std::optional<StressUnits> HeaderUnits(std::string_view text, const TableLayout& layout)
{
    if (!layout.header)
        return std::nullopt;
    const std::vector<TableRow> rows = FirstRows(text, layout.separator, layout.titleRows + 1);
    if (rows.size() != layout.titleRows + 1)
        return std::nullopt;
    const std::vector<std::string>& header = rows.back().fields;
    const auto unitOf = [&](TableColumn column) -> std::optional<StressUnit> {
        const std::optional<std::size_t> index = ColumnIndex(layout.columns, column);
        if (!index || *index >= header.size())
            return std::nullopt;
        return UnitInName(header[*index]);
    };
    const StressColumns stresses = StressColumnsOf(layout.columns);
    const std::optional<StressUnit> sig1 = unitOf(stresses.first);
    const std::optional<StressUnit> sig3 = unitOf(stresses.second);
    if (!sig1 && !sig3)
        return std::nullopt;
    return StressUnits{sig1.value_or(*sig3), sig3.value_or(*sig1)};
}

ImportedPoints ImportTable(std::string_view text, const TableLayout& layout, std::optional<StressUnit> unit,
                           StressUnit chartUnit)
{
    const StressColumns stresses = StressColumnsOf(layout.columns);
    const std::optional<std::size_t> sig1Column = ColumnIndex(layout.columns, stresses.first);
    const std::optional<std::size_t> sig3Column = ColumnIndex(layout.columns, stresses.second);
    const std::optional<std::size_t> typeColumn = ColumnIndex(layout.columns, TableColumn::Type);
    ImportedPoints result;
    result.shear = stresses.shear();
    result.units = unit ? StressUnits{*unit, *unit} : HeaderUnits(text, layout).value_or(StressUnits{chartUnit, chartUnit});
    const StressUnits& units = result.units;
    const int decimals = StressDecimals(chartUnit);

    RowReader reader(text, layout.separator);
    TableRow row;
    bool headerPassed = !layout.header;
    while (reader.next(row)) {
        // A row whose quote never closes was cut short by it: no point can be trusted from it.
        if (row.unclosedQuoteLine != 0) {
            result.unclosedQuoteLines.push_back(row.unclosedQuoteLine);
            ++result.skipped;
            continue;
        }
        // Empty lines are no rows at all: neither imported nor skipped, and never the header.
        if (IsBlankRow(row))
            continue;
        if (result.titleLines.size() < layout.titleRows) {
            result.titleLines.push_back(row.line);
            continue;
        }
        if (!headerPassed) {
            headerPassed = true;
            continue;
        }
        const std::optional<double> sig1 = NumberInColumn(row.fields, sig1Column, layout.decimalMark);
        const std::optional<double> sig3 = NumberInColumn(row.fields, sig3Column, layout.decimalMark);
        if (!sig1 || !sig3) {
            ++result.skipped;
            continue;
        }
        const double sig1Chart = RoundTo(ConvertStress(*sig1, units.sig1, chartUnit), decimals);
        const double sig3Chart = RoundTo(ConvertStress(*sig3, units.sig3, chartUnit), decimals);
        // A conversion to a smaller unit can leave the doubles.
        if (!std::isfinite(sig1Chart) || !std::isfinite(sig3Chart)) {
            ++result.skipped;
            continue;
        }
        std::string type = typeColumn && *typeColumn < row.fields.size() ? TypeText(row.fields[*typeColumn]) : std::string();
        if (type.empty())
            type = "o";
        result.lines.append(NumberText(sig1Chart)).append("\t").append(NumberText(sig3Chart)).append("\t").append(type).append("\r\n");
        ++result.imported;
    }
    return result;
}

std::string NotPartOfTableText(const std::vector<std::size_t>& titleLines)
{
    if (titleLines.empty())
        return {};
    if (titleLines.size() == 1)
        return "Line " + std::to_string(titleLines.front()) + " is not part of the table";
    return "Lines " + std::to_string(titleLines.front()) + " to " + std::to_string(titleLines.back()) +
           " are not part of the table";
}

std::optional<TableColumn> TableColumnNamed(std::string_view word)
{
    const std::string lower = AsciiLower(word);
    if (lower == "s1")
        return TableColumn::Sig1;
    if (lower == "s3")
        return TableColumn::Sig3;
    if (lower == "sn")
        return TableColumn::SigmaN;
    if (lower == "tau")
        return TableColumn::Tau;
    if (lower == "type")
        return TableColumn::Type;
    if (lower == "ignore")
        return TableColumn::Ignore;
    return std::nullopt;
}

std::string StressUnitsText(const StressUnits& units)
{
    if (units.sig1 == units.sig3)
        return std::string(StressUnitName(units.sig1));
    return "\xCF\x83" "1 " + std::string(StressUnitName(units.sig1)) + ", \xCF\x83" "3 " +
           std::string(StressUnitName(units.sig3));
}

} // namespace tq
