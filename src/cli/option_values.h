#pragma once
// The values of the options read as the table's value forms say: lists of letters, lines and
// columns, whole numbers, formats and the colour list's entries. Nothing for a value of another form.

#include "core/criteria/fit.h"
#include "core/points/table_import.h"
#include "render/chart_export.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tq::cli {

std::optional<int> WholeNumber(const QString& text, int lowest, int highest);

// "ibfo": the types whose letters appear, in either case; nothing for any other letter.
std::optional<PointTypes> FitTypesOf(const QString& letters);
QString TypesText(const PointTypes& types);

// "free", or a value above 0 as the program reads numbers: fixed s or held sigma-ci.
std::optional<std::optional<double>> FreeOrAboveZero(const QString& value);

// "12", "3,7-9": line numbers from 1, sorted; "none" for no line; nothing for anything else.
std::optional<std::vector<std::size_t>> LinesOf(const QString& list);

std::optional<ExportFormat> FormatNamed(const QString& name);

// "s1,s3,type,ignore": a word for each column; s1 and s3 once each, a type column at most once.
std::optional<std::vector<TableColumn>> ColumnsOf(const QString& list);
QString ColumnsText(const std::vector<TableColumn>& columns);

// The colour list's own entry for a name in any letter case.
std::optional<QString> ColourEntryNamed(const QString& name);
// The list's entries, "Black, Blue, ...".
QString ColourEntries();

} // namespace tq::cli
