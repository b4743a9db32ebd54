#pragma once
// Lab tables taken in as points: CSV, TSV or semicolon-separated text in UTF-8 or Latin-1, with
// or without a header row, whose columns are sigma-1, sigma-3, the type code or something else.
// The result is lines in the points text's own format, sigma-1 TAB sigma-3 TAB type CR LF, in MPa.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

enum class TableColumn { Sig1, Sig3, Type, Ignore };
enum class StressUnit { MPa, KPa, Psi };

// How a table is read: what separates its fields, its decimal mark, whether its first row is a
// header, and what each column holds (one entry per column, left to right).
struct TableLayout {
    char separator = ',';
    char decimalMark = '.';
    bool header = false;
    std::vector<TableColumn> columns;
    friend bool operator==(const TableLayout&, const TableLayout&) = default;
};

// The table's text in UTF-8: UTF-8 is kept (a byte-order mark dropped), anything else is taken
// as Latin-1.
std::string TableTextFromBytes(std::string_view bytes);

// The rows of the text and their fields, split at `separator` with RFC 4180 quoting (a field in
// double quotes may hold the separator, line breaks and doubled quotes). Empty lines are rows
// without fields. At most `maxRows` rows, for a preview of a large table.
std::vector<std::vector<std::string>> SplitTable(std::string_view text, char separator,
                                                 std::size_t maxRows = std::numeric_limits<std::size_t>::max());

// The layout guessed from the text: the separator (TAB, semicolon or comma), the decimal mark
// (a comma when the separator is a semicolon), a header row (one whose sigma fields are not
// numbers), and the columns, from the header's names in any letter case (σ1, sigma1, s1,
// axial, ...; σ3, sigma3, s3, confining, cell pressure, ...; type, test type, failure mode,
// class) or, without a header, sigma-1, sigma-3 and type from the left.
TableLayout GuessTableLayout(std::string_view text);
// The same for a separator already chosen: the decimal mark, header and columns that go with it.
TableLayout GuessTableLayout(std::string_view text, char separator);


// The units of the sigma-1 and sigma-3 columns.
struct StressUnits {
    StressUnit sig1 = StressUnit::MPa;
    StressUnit sig3 = StressUnit::MPa;
    friend bool operator==(const StressUnits&, const StressUnits&) = default;
};

// The units the header row gives in the names of the stress columns of `layout` ("σ3 (kPa)",
// "Sigma1 [psi]", "s1 MPa"); a stress column whose name gives none takes the other's. Nothing
// without a header row or when neither name gives a unit.
std::optional<StressUnits> HeaderUnits(std::string_view text, const TableLayout& layout);

struct ImportedPoints {
    std::string lines;         // the points text's lines, each ending in CR LF
    std::size_t imported = 0;
    std::size_t skipped = 0;   // rows without two numbers; the header row is not counted
    StressUnits units;         // what the stresses were converted from
};

// Reads the table by `layout`, converts both stresses to MPa and writes each row as NumberText of
// the value rounded to 4 decimals; the type is "o" where the table gives none. The stresses are in
// `unit`, or where that is nothing, in the units the header gives, MPa where it gives none.
ImportedPoints ImportTable(std::string_view text, const TableLayout& layout, std::optional<StressUnit> unit);

inline constexpr const char* kImportTableTitle = "Import table";

// The message for a table that could not be read, in the window and on the command line.
inline std::string TableReadFailureText(std::string_view name, std::string_view reason)
{
    return "The file " + std::string(name) + " could not be read: " + std::string(reason);
}

// The command line's words: s1, s3, type, ignore; MPa, kPa, psi (any letter case).
std::optional<TableColumn> TableColumnNamed(std::string_view word);
std::optional<StressUnit> StressUnitNamed(std::string_view word);
// "MPa", "kPa", "psi"; "σ1 MPa, σ3 kPa" for columns in different units.
std::string_view StressUnitName(StressUnit unit);
std::string StressUnitsText(const StressUnits& units);

} // namespace tq
