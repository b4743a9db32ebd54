#pragma once
// The arguments of a run read through the option table into the steps to run, in order, and the
// settings of the run itself; or the usage error that ends the run before anything runs.

#include "cli/option_table.h"
#include "core/chart/legend_place.h"
#include "core/criteria/fit.h"
#include "core/criteria/generalized_hoek_brown.h"
#include "core/points/table_import.h"
#include "core/units/stress_unit.h"
#include "render/chart_export.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace tq::cli {

// The file name that stands for standard input or output.
inline const QString kStandardStream = QStringLiteral("-");

// The fit settings in force; each --fit-mc and --fit-hb carries those given before it.
struct FitSettings {
    PointTypes types;
    HoekBrownOptions hoekBrown;
    std::optional<std::vector<std::size_t>> leftOut; // nothing: the document's, as a project left them
    bool bands = false;
    std::optional<std::uint64_t> bootstrapSeed;
};

// The table settings in force; each --import carries those given before it.
struct TableSettings {
    std::optional<std::vector<TableColumn>> columns; // nothing: guessed from the table
    std::optional<StressUnit> unit;                  // nothing: as the header gives it, or the chart's
};

struct Step {
    Action action;
    QString value;
    QStringList parts; // the comma-separated values of a criterion's plot
    const CriterionEntry* criterion = nullptr;         // a criterion's options and shear fits
    const CriterionOption* criterionOption = nullptr;
    int number = 0;    // the whole number of --axis-shift
    FitSettings fit = {}; // --fit-mc and --fit-hb: the settings in force
    std::optional<RockMassTexts> rockMass = {}; // --ghb and --ghb-mc: the values and settings in force
    TableSettings table = {}; // --import: the settings in force
    double normalStress = std::nan(""); // --shear-at
    std::vector<double> given = {};     // a fit of the shear data: the values it needs given
};

struct Request {
    bool render = false;
    bool help = false;
    bool version = false;
    std::vector<Step> steps;
    QString output;
    std::optional<ExportFormat> format;
    QString data;
    bool json = false;
    int pngDpi = kDefaultPngDpi;
    bool legend = false;
    std::optional<LegendPosition> legendPosition;
    bool grid = false;
    bool mogi = false;
    bool shearView = false;
    std::optional<QString> title;
    QString project; // opened before the steps
};

struct UsageError {
    QString problem;
};

// The arguments read, then checked as one run; --help and --version need no more than reading.
std::variant<Request, UsageError> ParseRun(const QStringList& arguments);

// Whether the arguments ask for JSON, also when they hold a usage error: --json given as an
// option of its own, not as the value of another.
bool AsksForJson(const QStringList& arguments);

} // namespace tq::cli
