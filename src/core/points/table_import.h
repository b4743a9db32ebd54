#pragma once
// Lab tables taken in as points: CSV, TSV or semicolon-separated text in UTF-8 or Latin-1, with
// or without a header row, whose columns are sigma-1, sigma-3, the type code or something else.
// The result is lines in the points text's own format, sigma-1 TAB sigma-3 TAB type CR LF, in the
// chart's stress unit. A table of direct-shear tests, whose columns are sigma_n and tau instead,
// gives the shear data's lines, sigma_n TAB tau TAB type CR LF, the same way.

#include "core/units/stress_unit.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

enum class TableColumn { Sig1, Sig3, Type, Ignore, SigmaN, Tau };

// The two stress columns of a table: sigma-1 and sigma-3, or sigma_n and tau in a table of
// direct-shear tests.
struct StressColumns {
    TableColumn first = TableColumn::Sig1;
    TableColumn second = TableColumn::Sig3;
    bool shear() const { return first == TableColumn::SigmaN; }
};
// A table is of shear tests when a column holds sigma_n or tau.
StressColumns StressColumnsOf(const std::vector<TableColumn>& columns);

// How a table is read: what separates its fields, its decimal mark, whether its first row is a
// header, what each column holds (one entry per column, left to right), and how many rows above
// it are no part of it (a title such as "Triaxial tests, sample B12").
struct TableLayout {
    char separator = ',';
    char decimalMark = '.';
    bool header = false;
    std::vector<TableColumn> columns;
    // The first rows that are not empty, before the header or the first row of data, passed over.
    std::size_t titleRows = 0;
    friend bool operator==(const TableLayout&, const TableLayout&) = default;
};

// The table's text in UTF-8: a byte-order mark is dropped, and the rest is kept when it is UTF-8
// and otherwise taken as Latin-1 as a whole.
std::string TableTextFromBytes(std::string_view bytes);

// One row of a table: its fields, the line it starts on, and, when a quote opened in it is never
// closed, that quote's line (0: none). Such a row is read again with that quote as an ordinary
// character, so it ends at the end of the quote's line and the rows after it are read as written.
struct TableRow {
    std::vector<std::string> fields;
    std::size_t line = 0; // from 1
    std::size_t unclosedQuoteLine = 0;
    friend bool operator==(const TableRow&, const TableRow&) = default;
};

// The rows of the text and their fields, split at `separator` with RFC 4180 quoting (a field in
// double quotes may hold the separator, line breaks and doubled quotes). Empty lines are rows
// without fields. At most `maxRows` rows, for a preview of a large table.
std::vector<TableRow> SplitTable(std::string_view text, char separator,
                                 std::size_t maxRows = std::numeric_limits<std::size_t>::max());

// A row of nothing but blanks and separators (as spreadsheets write below their tables): no row
// of the table at all, neither imported nor skipped, and never its header.
bool IsBlankRow(const TableRow& row);

// The layout guessed from the text: the separator (TAB, semicolon or comma), the decimal mark
// (a comma when the separator is a semicolon), the columns and the rows before the data.
// The columns come from the first row whose names say sigma-1 and sigma-3 in any letter case
// (σ1, sigma1, s1, axial, ...; σ3, sigma3, s3, confining, cell pressure, ...; type, test type,
// failure mode, class), or sigma_n and tau (σn, sigma n, sn, normal stress; τ, tau, shear
// stress): the rows above it are titles. A name that says load, force, strain, a
// count or an identifier ("Axial load (kN)", "Cell No.", "Sample ID"), or whose unit is no
// stress, is never a stress. Without such a row, the rows that hold no number where sigma-1 and
// sigma-3 stand are a header (the last of them) and titles (those above it, and a last one with
// fewer fields than the data); the stresses and the type are then the header's columns from
// the left whose names say nothing else, or the first three columns of a table without header.
TableLayout GuessTableLayout(std::string_view text);
// The same for a separator already chosen: the decimal mark, columns and rows that go with it.
TableLayout GuessTableLayout(std::string_view text, char separator);
// `layout` with the columns chosen by hand (--columns, the window's lists): the header and the
// titles as those columns' sigma-1 and sigma-3 fields show them, read with the layout's
// separator and decimal mark.
TableLayout LayoutWithColumns(std::string_view text, TableLayout layout, std::vector<TableColumn> columns);


// The units of the sigma-1 and sigma-3 columns (of sigma_n and tau in a table of shear tests).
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
    // Rows without two numbers, and rows with a quote never closed; the header and the titles
    // are not counted.
    std::size_t skipped = 0;
    StressUnits units;         // what the stresses were converted from
    bool shear = false;        // lines of shear data (sigma_n, tau) rather than of points
    std::vector<std::size_t> titleLines;         // the lines passed over as titles
    std::vector<std::size_t> unclosedQuoteLines; // the lines of quotes never closed
};

// Reads the table by `layout`, converts both stresses to `chartUnit` and writes each row as
// NumberText of the value rounded to StressDecimals(chartUnit) decimals (4 for MPa); the type is
// "o" where the table gives none, and loses the control characters a points file cannot keep. The
// stresses are in `unit`, or where that is nothing, in the units the header gives, the chart's
// where it gives none.
ImportedPoints ImportTable(std::string_view text, const TableLayout& layout, std::optional<StressUnit> unit,
                           StressUnit chartUnit = StressUnit::MPa);

inline constexpr const char* kImportTableTitle = "Import table";

// "Line 1 is not part of the table", "Lines 1 to 3 are not part of the table"; empty for none.
std::string NotPartOfTableText(const std::vector<std::size_t>& titleLines);

// The message for a quote never closed, titled kImportTableTitle.
inline std::string UnclosedQuoteText(std::string_view name, std::size_t line)
{
    return "The table " + std::string(name) + " has a quote opened at line " + std::to_string(line) +
           " that is never closed";
}

// The message for a table that could not be read, in the window and on the command line.
inline std::string TableReadFailureText(std::string_view name, std::string_view reason)
{
    return "The file " + std::string(name) + " could not be read: " + std::string(reason);
}

// The command line's words: s1, s3, sn, tau, type, ignore (any letter case).
std::optional<TableColumn> TableColumnNamed(std::string_view word);
// "MPa", "kPa", ...; "σ1 MPa, σ3 kPa" for columns in different units.
std::string StressUnitsText(const StressUnits& units);

} // namespace tq
