#include "cli/command_line.h"

#include "core/chart/chart.h"
#include "core/criteria/generalized_hoek_brown.h"
#include "core/criteria/fit.h"
#include "core/criteria/fit_bands.h"
#include "cli/run_report.h"
#include "cli/standard_streams.h"
#include "core/document/chart_data.h"
#include "core/document/plots_in_unit.h"
#include "core/document/project_file.h"
#include "core/document/chart_document.h"
#include "core/document/plot_legend.h"
#include "core/document/shear_view.h"
#include "core/points/table_import.h"
#include "core/text/numeric_text.h"
#include "core/version.h"
#include "render/atomic_write.h"
#include "render/chart_export.h"
#include "render/native_path.h"

#include <QBuffer>
#include <QTextStream>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <variant>
#include <vector>

namespace tq {

namespace {

const QString kProgramName = QStringLiteral("tolvane-quarnel");
const QString kRenderCommand = QStringLiteral("render");
// The file name that stands for standard input or output.
const QString kStandardStream = QStringLiteral("-");
const QString kStandardInputName = QStringLiteral("standard input");
const QString kStandardOutputName = QStringLiteral("standard output");
const char* const kUsageErrorTitle = "Usage error";
constexpr int kMaxPngDpi = 2400;

enum class Action {
    Sig1Max,
    Sig3Max,
    AxisShift,
    MohrCoulomb,
    MohrCoulombCutoff,
    HoekBrown,
    HoekBrownCutoff,
    RockMass,
    RockMassCutoff,
    RockMassSig3Max,
    RockMassApplicationChoice,
    RockMassDepth,
    RockMassUnitWeight,
    RockMassIntactModulus,
    RockMassModulusRatio,
    RockMassEquivalentMc,
    Colour,
    LineWidth,
    PointSize,
    Clear,
    Redraw,
    FitScale,
    Points,
    Columns,
    Units,
    Unit,
    Import,
    FitTypes,
    FitMohrCoulomb,
    FitHoekBrownMethod,
    FitHoekBrownUcs,
    FitHoekBrownS,
    FitHoekBrown,
    FitExclude,
    FitBands,
    FitBootstrap,
    Legend,
    Project,
    SaveProject,
    LegendPosition,
    Grid,
    Title,
    Mogi,
    View,
    ShearAt,
    Dpi,
    Output,
    Format,
    Data,
    Json,
    Help,
    Version,
};

struct OptionSpec {
    Action action;
    QString longName;  // without its dashes
    QString shortName; // without its dash, may be empty
    QString valueName; // empty when the option takes no value
    QString help;
};

const std::vector<OptionSpec>& Options()
{
    static const std::vector<OptionSpec> options{
        {Action::Sig1Max, "sig1-max", "", "V", "type V into the σ1 maximum box (start: 200)"},
        {Action::Sig3Max, "sig3-max", "", "V", "type V into the σ3 maximum box (start: 100)"},
        {Action::AxisShift, "axis-shift", "", "N", "move the σ1 axis to N ticks right of its start (0 to 4) with the arrows"},
        {Action::MohrCoulomb, "mc", "", "R,K", "type rock-mass strength R and strengthening factor K, then Plot MC;\n"
                                               "prints the Saai, cohesion and friction angle boxes"},
        {Action::MohrCoulombCutoff, "mc-cutoff", "", "T", "type T into the Mohr-Coulomb tension cutoff box (start: 0)"},
        {Action::HoekBrown, "hb", "", "U,m,s", "type UCS U, m and s, then Plot HB"},
        {Action::HoekBrownCutoff, "hb-cutoff", "", "T", "type T into the Hoek-Brown tension cutoff box (start: 0)"},
        {Action::RockMass, "ghb", "", "SIGCI,MI,GSI,D", "rock mass (generalized Hoek-Brown) of intact strength SIGCI, mi, GSI and\n"
                                                          "disturbance D: plot its curve; prints mb, s, a, its tensile,\n"
                                                          "uniaxial compressive and global strengths, Rock mass modulus\n"
                                                          "simplified and, with --ghb-ei or --ghb-mr, Intact modulus and Rock\n"
                                                          "mass modulus (Hoek and Diederichs 2006)"},
        {Action::RockMassCutoff, "ghb-cutoff", "", "T", "tension cutoff of the --ghb curves that follow; none (the start) draws\n"
                                                      "them from their uniaxial tensile point"},
        {Action::RockMassSig3Max, "ghb-sig3max", "", "V", "σ3 max of the equivalent Mohr-Coulomb line of the --ghb that follow"},
        {Action::RockMassApplicationChoice, "ghb-application", "", "A", "general (σ3 max = σci/4, the start), tunnel or slope: σ3 max of the\n"
                                                                         "equivalent line from the depth or slope height --ghb-depth"},
        {Action::RockMassDepth, "ghb-depth", "", "H", "tunnel depth or slope height in m, for a tunnel or slope"},
        {Action::RockMassUnitWeight, "ghb-unit-weight", "", "G", "unit weight of the rock mass in MN/m³ (start: 0.027)"},
        {Action::RockMassIntactModulus, "ghb-ei", "", "EI", "intact rock modulus Ei (in the chart's unit) of the --ghb that\n"
                                                           "follow, for their rock mass modulus; none (the start) for\n"
                                                           "none"},
        {Action::RockMassModulusRatio, "ghb-mr", "", "MR", "modulus ratio MR of the --ghb that follow instead: Ei = MR·σci;\n"
                                                          "none (the start) for none"},
        {Action::RockMassEquivalentMc, "ghb-mc", "", "", "after a --ghb: type R and K of its equivalent Mohr-Coulomb line, then\n"
                                                         "Plot MC; prints σ3 max, c′ and φ′, then the Saai, cohesion and\n"
                                                         "friction angle boxes"},
        {Action::Colour, "colour", "", "NAME", "choose the line colour: Black, Blue, Purple, Green, Orange, Red or Grey\n"
                                               "(any letter case)"},
        {Action::LineWidth, "line-width", "", "N", "choose the line width, 1 to 8"},
        {Action::PointSize, "point-size", "", "N", "choose the point size, 1 to 8"},
        {Action::Clear, "clear", "", "", "CLEAR ALL: erase the chart and draw the empty frame"},
        {Action::Redraw, "redraw", "", "", "draw every plot since the last clear again at the current maxima and\n"
                                           "axis position, as View, Redraw at current scale does"},
        {Action::FitScale, "fit-scale", "", "", "set both maxima to the smallest round values that show the points and\n"
                                                "the plots so far, as View, Fit scale to data does, and redraw; prints\n"
                                                "Sigma1 maximum N and Sigma3 maximum N"},
        {Action::Points, "points", "", "FILE", "load a points file as \"Open file\" does, then Plot Points; prints\n"
                                               "Points plotted N of M (M: the lines that are points) and Points\n"
                                               "left out N (the lines neither points nor blank); - reads standard\n"
                                               "input"},
        {Action::Columns, "columns", "", "LIST", "what each column of the tables that --import reads holds, in order:\n"
                                                 "s1, s3, type or ignore, e.g. ignore,s3,s1 (start: guessed from the\n"
                                                 "header); the fields under s1 and s3 then say whether a header and\n"
                                                 "title lines stand above the data"},
        {Action::Units, "units", "", "U", "the stress unit of the tables that --import reads: MPa, kPa, GPa,\n"
                                          "psi or ksi, converted to the chart's unit (start: the unit in the\n"
                                          "header's σ1 and σ3 names, \"(kPa)\", \"[psi]\", \"MPa\", or else the\n"
                                          "chart's unit)"},
        {Action::Unit, "unit", "", "UNIT", "the chart's stress unit from here on: MPa (the start), kPa, GPa, psi\n"
                                           "or ksi, as View, Stress unit chooses it: the boxes, maxima, points\n"
                                           "and plots so far are converted, and the values of the options\n"
                                           "after it, the lines, the data and the JSON are in it"},
        {Action::Import, "import", "", "FILE", "read a lab table (CSV, TSV or semicolon-separated) and append its rows\n"
                                               "to the points, then Plot Points; prints Columns sigma1=N sigma3=N\n"
                                               "type=N (from 1, or none), the lines that are not part of the table,\n"
                                               "Rows imported N, Rows skipped N, Points plotted N of M and Points\n"
                                               "left out N; - reads standard input"},
        {Action::FitTypes, "fit-types", "", "TYPES", "the point types the fits that follow take: letters i, b, f and o\n"
                                                     "(other); all of them at the start"},
        {Action::FitMohrCoulomb, "fit-mc", "", "", "fit Mohr-Coulomb to the points loaded so far; prints Points,\n"
                                                   "Rockmass strength, Strengthening factor, r2 and Left out, types\n"
                                                   "R and K, then plots as --mc; each fitted value is followed by\n"
                                                   "NAME SE, NAME 95% low and NAME 95% high"},
        {Action::FitExclude, "fit-exclude", "", "LINES", "leave the tests on these lines of the points out of the fits that\n"
                                                          "follow, e.g. 12 or 3,7-9; none takes them all again"},
        {Action::FitBands, "fit-bands", "", "", "the fits that follow also draw the 95 % confidence band of the\n"
                                                "envelope and the prediction band of a new test, dashed in the pen"},
        {Action::FitBootstrap, "fit-bootstrap", "", "SEED", "the bands of the least-squares Hoek-Brown fits that follow come\n"
                                                             "from 1000 bootstrap resamples drawn from SEED (a whole number);\n"
                                                             "none: by the delta method (the start)"},
        {Action::FitHoekBrownMethod, "fit-hb-method", "", "M", "linear (regression of (σ1 - σ3)² on σ3, the start) or lsq\n"
                                                              "(least squares on σ1) for the Hoek-Brown fits that follow"},
        {Action::FitHoekBrownUcs, "fit-hb-sigci", "", "V", "hold σci at V in the Hoek-Brown fits that follow, which then fit m\n"
                                                           "(and s with --fit-hb-s free); free: fit σci too (the start)"},
        {Action::FitHoekBrownS, "fit-hb-s", "", "S", "the fixed s of the Hoek-Brown fits that follow (start: 1), or free\n"
                                                     "to fit s too, which needs --fit-hb-sigci"},
        {Action::FitHoekBrown, "fit-hb", "", "", "fit Hoek-Brown to the points loaded so far; prints Points, UCS, m,\n"
                                                 "s, r2 and Left out, types them, then plots as --hb; each fitted\n"
                                                 "value is followed by NAME SE, NAME 95% low and NAME 95% high"},
        {Action::Legend, "legend", "", "", "draw the legend over the chart's upper left corner, wherever the\n"
                                           "option stands"},
        {Action::Project, "project", "", "FILE", "open a chart project (.tqchart) before anything else, wherever the\n"
                                                 "option stands; the other options then act on it, in order"},
        {Action::SaveProject, "save-project", "", "FILE", "write the chart as a project (.tqchart) as it stands after the\n"
                                                          "options before this one"},
        {Action::LegendPosition, "legend-position", "", "P", "where the legend stands: auto (the corner where it covers least, the\n"
                                                             "start), upper-left, upper-right or lower-right"},
        {Action::Grid, "grid", "", "", "draw light grey lines at every tick, under the chart"},
        {Action::Title, "title", "", "TEXT", "draw TEXT as the chart's title above it, as the heading box does"},
        {Action::Mogi, "mogi", "", "", "draw Mogi's line σ1 = 3.4 σ3 dashed in grey, as View, Mogi line does"},
        {Action::View, "view", "", "V", "the chart that -o and --data write: principal (σ1 against σ3, the\n"
                                        "start) or shear (τ against σn: the points' Mohr circles and every\n"
                                        "envelope, as Analysis, Mohr circles shows them), wherever it stands"},
        {Action::ShearAt, "shear-at", "", "SIGMA_N", "for every envelope plotted so far that reaches the normal stress\n"
                                                     "SIGMA_N: prints Envelope N (its plot's number), Normal stress,\n"
                                                     "Shear stress, Instantaneous friction angle and Instantaneous\n"
                                                     "cohesion"},
        {Action::Dpi, "dpi", "", "N", QString("dots per inch of a PNG (default %1)").arg(kDefaultPngDpi)},
        {Action::Output, "output", "o", "FILE", "the chart file to write: .png, .svg or .pdf; - writes standard output\n"
                                                "(then --format is needed)"},
        {Action::Format, "format", "", "F", "png, svg or pdf: the format of -o -"},
        {Action::Data, "data", "", "FILE", "write the plots as numbers at the end of the run: a CSV with a row per\n"
                                            "vertex and per point drawn, in the chart's unit (with --view shear:\n"
                                            "a row per vertex in σn and τ and per point's Mohr circle, by its\n"
                                            "top); - writes standard output"},
        {Action::Json, "json", "", "", "print every derived value and message of the run as one JSON document on\n"
                                       "standard output at the end, instead of the \"Name value\" lines"},
        {Action::Help, "help", "h", "", "list the options and end"},
        {Action::Version, "version", "", "", "print the version and end"},
    };
    return options;
}

QString OptionName(const OptionSpec& option)
{
    return "--" + option.longName;
}

QString UsageText()
{
    QString text;
    QTextStream usage(&text);
    usage << "Usage: " << kProgramName << ' ' << kRenderCommand << " [options] -o FILE | --data FILE | --save-project FILE | --json\n"
          << "       " << kProgramName << " --help | --version\n"
          << "       " << kProgramName << " [FILE.txt | FILE.tqchart]   (start the window with that points file or\n"
          << "       chart project)\n\n"
          << "render draws a chart without any window and writes it as PNG, SVG or PDF, by the file's\n"
          << "extension, its plots as numbers (--data), or both. The options run in the order given,\n"
          << "through the same boxes, lists, arrows and buttons as in the window: set the maxima, cutoffs\n"
          << "and pen before the plot they are for. Every message the window would show goes to standard\n"
          << "error as \"title: text\". Standard output carries one thing: the chart (-o -), the data\n"
          << "(--data -) or the JSON (--json); the \"Name value\" lines then go to standard error.\n"
          << "Exit code: 0 when no message was shown, 1 when one was or standard output failed\n"
          << "(\"standard output: REASON\"), 2 for a usage error.\n\n"
          << "Options:\n";
    for (const OptionSpec& option : Options()) {
        QString names = option.shortName.isEmpty() ? "    " : "-" + option.shortName + ", ";
        names += OptionName(option);
        if (!option.valueName.isEmpty())
            names += ' ' + option.valueName;
        const QStringList lines = option.help.split('\n');
        usage << "  " << names.leftJustified(24) << ' ' << lines.first() << '\n';
        for (qsizetype i = 1; i < lines.size(); ++i)
            usage << QString(27, ' ') << lines[i] << '\n';
    }
    usage << "\nExamples:\n  " << kProgramName
          << " render --mc-cutoff -10 --colour Blue --line-width 2 --mc 100,4 -o chart.svg\n  " << kProgramName
          << " render --units kPa --import lab.csv --fit-mc --data envelope.csv -o -  --format png > chart.png\n";
    return text;
}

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
    QStringList parts; // the comma-separated values of --mc and --hb
    int number = 0;    // the whole number of --axis-shift
    FitSettings fit = {}; // --fit-mc and --fit-hb: the settings in force
    std::optional<RockMassTexts> rockMass = {}; // --ghb and --ghb-mc: the values and settings in force
    TableSettings table = {}; // --import: the settings in force
    double normalStress = std::nan(""); // --shear-at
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

// The option an argument names: "--name", "--name=value" or "-n".
const OptionSpec* FindOption(const QString& argument, std::optional<QString>* inlineValue)
{
    const bool isLong = argument.startsWith("--");
    QString name = argument.mid(isLong ? 2 : 1);
    if (isLong && name.contains('=')) {
        *inlineValue = name.section('=', 1);
        name = name.section('=', 0, 0);
    }
    for (const OptionSpec& option : Options())
        if (isLong ? option.longName == name : (!option.shortName.isEmpty() && option.shortName == name))
            return &option;
    return nullptr;
}

std::optional<int> WholeNumber(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

// Reads the arguments into the steps to run, or says what is wrong with them.
// "ibfo": the types whose letters appear, in either case; nothing for any other letter.
std::optional<PointTypes> FitTypesOf(const QString& letters)
{
    if (letters.isEmpty())
        return std::nullopt;
    PointTypes types{false, false, false, false};
    for (const QChar letter : letters.toLower()) {
        if (letter == 'i')
            types.i = true;
        else if (letter == 'b')
            types.b = true;
        else if (letter == 'f')
            types.f = true;
        else if (letter == 'o')
            types.other = true;
        else
            return std::nullopt;
    }
    return types;
}

// "free", or a value above 0 as the program reads numbers: fixed s or held sigma-ci.
std::optional<std::optional<double>> FreeOrAboveZero(const QString& value)
{
    if (value == "free")
        return std::optional<double>();
    try {
        const double number = StrictNumber(value.toStdString());
        if (std::isfinite(number) && number > 0)
            return std::optional<double>(number);
    } catch (const NumericError&) {
    }
    return std::nullopt;
}

// "12", "3,7-9": line numbers from 1, sorted; "none" for no line; nothing for anything else.
std::optional<std::vector<std::size_t>> LinesOf(const QString& list)
{
    std::vector<std::size_t> lines;
    if (list == "none")
        return lines;
    for (const QString& entry : list.split(',')) {
        const QStringList ends = entry.trimmed().split('-');
        bool firstOk = false;
        bool lastOk = false;
        const qulonglong first = ends.front().toULongLong(&firstOk);
        const qulonglong last = ends.size() == 2 ? ends.back().toULongLong(&lastOk) : first;
        if (ends.size() > 2 || !firstOk || (ends.size() == 2 && !lastOk) || first == 0 || last < first ||
            last - first > 1000000)
            return std::nullopt;
        for (qulonglong line = first; line <= last; ++line)
            lines.push_back(std::size_t(line));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

const char* const kSFreeNeedsUcs = "--fit-hb-s free needs --fit-hb-sigci VALUE before it: with σci fitted too, s "
                                   "cannot be told apart from σci";

std::optional<ExportFormat> FormatNamed(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == "png")
        return ExportFormat::Png;
    if (lower == "svg")
        return ExportFormat::Svg;
    if (lower == "pdf")
        return ExportFormat::Pdf;
    return std::nullopt;
}

// "s1,s3,type,ignore": a word for each column; s1 and s3 once each, a type column at most once.
std::optional<std::vector<TableColumn>> ColumnsOf(const QString& list)
{
    std::vector<TableColumn> columns;
    for (const QString& word : list.split(',')) {
        const auto column = TableColumnNamed(word.trimmed().toStdString());
        if (!column)
            return std::nullopt;
        columns.push_back(*column);
    }
    const auto count = [&columns](TableColumn column) { return std::count(columns.begin(), columns.end(), column); };
    if (count(TableColumn::Sig1) != 1 || count(TableColumn::Sig3) != 1 || count(TableColumn::Type) > 1)
        return std::nullopt;
    return columns;
}

// The colour list's own entry for a name in any letter case.
std::optional<QString> ColourEntryNamed(const QString& name)
{
    for (const NamedColour& colour : kColourList) {
        const QString entry = QString::fromLatin1(colour.name.data(), qsizetype(colour.name.size()));
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

QString ColourEntries()
{
    QStringList names;
    for (const NamedColour& colour : kColourList)
        names << QString::fromLatin1(colour.name.data(), qsizetype(colour.name.size()));
    return names.join(", ");
}

std::variant<Request, UsageError> Parse(const QStringList& arguments)
{
    Request request;
    FitSettings fitSettings;
    TableSettings tableSettings;
    // The rock-mass settings in force, and the last --ghb for a --ghb-mc to take.
    RockMassTexts rockMassSettings;
    std::optional<RockMassTexts> lastRockMass;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith('-') || argument == "-") {
            if (i == 0 && argument == kRenderCommand) {
                request.render = true;
                continue;
            }
            // The window takes a file that exists; a name with a dot or a slash meant one.
            const bool meantFile = argument.contains('.') || argument.contains('/');
            return UsageError{i == 0 ? QString(meantFile ? "no such file '%1'" : "unknown command '%1'").arg(argument)
                                     : QString("unexpected argument '%1'").arg(argument)};
        }
        std::optional<QString> inlineValue;
        const OptionSpec* option = FindOption(argument, &inlineValue);
        if (!option)
            return UsageError{QString("unknown option '%1'").arg(argument.section('=', 0, 0))};
        QString value;
        if (option->valueName.isEmpty()) {
            if (inlineValue)
                return UsageError{QString("%1 takes no value").arg(OptionName(*option))};
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i]; // taken as it is, so that negative numbers are values
        } else {
            return UsageError{QString("missing value after %1").arg(argument)};
        }

        Step step{option->action, value, {}, 0};
        switch (option->action) {
        case Action::Help:
            request.help = true;
            continue;
        case Action::Version:
            request.version = true;
            continue;
        case Action::Output:
            request.output = value;
            continue;
        case Action::Format:
            request.format = FormatNamed(value);
            if (!request.format)
                return UsageError{QString("--format needs png, svg or pdf, not '%1'").arg(value)};
            continue;
        case Action::Data:
            request.data = value;
            continue;
        case Action::Json:
            request.json = true;
            continue;
        case Action::Colour:
            if (const auto entry = ColourEntryNamed(value))
                step.value = *entry;
            else
                return UsageError{QString("--colour: the list has no entry '%1'; it holds %2").arg(value, ColourEntries())};
            break;
        case Action::Columns:
            tableSettings.columns = ColumnsOf(value);
            if (!tableSettings.columns)
                return UsageError{QString("--columns needs a word for each column (s1, s3, type or ignore; s1 and s3 "
                                          "once each), not '%1'").arg(value)};
            continue;
        case Action::Units:
            if (const auto unit = StressUnitNamed(value.toStdString()))
                tableSettings.unit = *unit;
            else
                return UsageError{QString("--units needs MPa, kPa, GPa, psi or ksi, not '%1'").arg(value)};
            continue;
        case Action::Unit:
            if (!StressUnitNamed(value.toStdString()))
                return UsageError{QString("--unit needs MPa, kPa, GPa, psi or ksi, not '%1'").arg(value)};
            break;
        case Action::Import:
            step.table = tableSettings;
            break;
        case Action::Legend:
            request.legend = true;
            continue;
        case Action::LegendPosition:
            if (const auto position = LegendPositionNamed(value.toStdString()))
                request.legendPosition = *position;
            else
                return UsageError{QString("--legend-position needs auto, upper-left, upper-right or lower-right, not '%1'")
                                      .arg(value)};
            continue;
        case Action::Grid:
            request.grid = true;
            continue;
        case Action::Title:
            request.title = value;
            continue;
        case Action::Mogi:
            request.mogi = true;
            continue;
        case Action::View:
            if (value != "principal" && value != "shear")
                return UsageError{QString("--view needs principal or shear, not '%1'").arg(value)};
            request.shearView = value == "shear";
            continue;
        case Action::ShearAt:
            try {
                step.normalStress = StrictNumber(value.toStdString());
            } catch (const NumericError&) {
            }
            if (!std::isfinite(step.normalStress))
                return UsageError{QString("--shear-at needs a normal stress in MPa, not '%1'").arg(value)};
            break;
        case Action::Project:
            if (!request.project.isEmpty())
                return UsageError{"--project can be given once"};
            request.project = value;
            continue;
        case Action::Dpi:
            if (const auto dpi = WholeNumber(value, 1, kMaxPngDpi))
                request.pngDpi = *dpi;
            else
                return UsageError{QString("--dpi needs a whole number from 1 to %1, not '%2'").arg(kMaxPngDpi).arg(value)};
            continue;
        case Action::AxisShift:
            if (const auto shift = WholeNumber(value, 0, chart::kMaxAxisShift))
                step.number = *shift;
            else
                return UsageError{QString("--axis-shift needs a whole number from 0 to %1, not '%2'").arg(chart::kMaxAxisShift).arg(value)};
            break;
        case Action::MohrCoulomb:
        case Action::HoekBrown: {
            const bool mohrCoulomb = option->action == Action::MohrCoulomb;
            step.parts = value.split(',');
            if (step.parts.size() != (mohrCoulomb ? 2 : 3))
                return UsageError{QString("%1 needs %2, not '%3'")
                                      .arg(OptionName(*option), mohrCoulomb ? "two values R,K" : "three values U,m,s", value)};
            break;
        }
        case Action::RockMass: {
            const QStringList parts = value.split(',');
            if (parts.size() != 4)
                return UsageError{QString("--ghb needs four values SIGCI,MI,GSI,D, not '%1'").arg(value)};
            const RockMassApplication application = rockMassSettings.application;
            if ((application == RockMassApplication::Tunnel || application == RockMassApplication::Slope) &&
                rockMassSettings.depth.empty())
                return UsageError{QString("--ghb-application %1 needs --ghb-depth H before --ghb")
                                      .arg(application == RockMassApplication::Tunnel ? "tunnel" : "slope")};
            RockMassTexts texts = rockMassSettings;
            texts.sigci = parts[0].toStdString();
            texts.mi = parts[1].toStdString();
            texts.gsi = parts[2].toStdString();
            texts.disturbance = parts[3].toStdString();
            step.rockMass = lastRockMass = texts;
            break;
        }
        case Action::RockMassEquivalentMc:
            if (!lastRockMass)
                return UsageError{"--ghb-mc needs a --ghb before it"};
            step.rockMass = lastRockMass;
            break;
        // The settings act on the --ghb that follow them, which carry them as steps.
        case Action::RockMassCutoff:
            rockMassSettings.cutoff = value == "none" ? std::string() : value.toStdString();
            continue;
        case Action::RockMassSig3Max:
            rockMassSettings.application = RockMassApplication::Custom;
            rockMassSettings.sig3Max = value.toStdString();
            continue;
        case Action::RockMassApplicationChoice:
            if (value == "general")
                rockMassSettings.application = RockMassApplication::General;
            else if (value == "tunnel")
                rockMassSettings.application = RockMassApplication::Tunnel;
            else if (value == "slope")
                rockMassSettings.application = RockMassApplication::Slope;
            else
                return UsageError{QString("--ghb-application needs general, tunnel or slope, not '%1'").arg(value)};
            continue;
        case Action::RockMassDepth:
            rockMassSettings.depth = value.toStdString();
            continue;
        case Action::RockMassUnitWeight:
            rockMassSettings.unitWeight = value.toStdString();
            continue;
        // Ei and MR stand for the same modulus: either replaces the other.
        case Action::RockMassIntactModulus:
            rockMassSettings.intactModulus = value == "none" ? std::string() : value.toStdString();
            rockMassSettings.modulusRatio.clear();
            continue;
        case Action::RockMassModulusRatio:
            rockMassSettings.modulusRatio = value == "none" ? std::string() : value.toStdString();
            rockMassSettings.intactModulus.clear();
            continue;
        case Action::FitHoekBrown:
            if (!fitSettings.hoekBrown.fixedS && !fitSettings.hoekBrown.heldUcs)
                return UsageError{kSFreeNeedsUcs};
            step.fit = fitSettings;
            break;
        case Action::FitMohrCoulomb:
            step.fit = fitSettings;
            break;
        // The fit settings act on the fits that follow them, which carry them as steps.
        case Action::FitTypes:
            if (const auto types = FitTypesOf(value))
                fitSettings.types = *types;
            else
                return UsageError{QString("--fit-types needs letters from i, b, f and o, not '%1'").arg(value)};
            continue;
        case Action::FitHoekBrownMethod:
            if (value == "linear")
                fitSettings.hoekBrown.method = HoekBrownMethod::LinearRegression;
            else if (value == "lsq")
                fitSettings.hoekBrown.method = HoekBrownMethod::LeastSquares;
            else
                return UsageError{QString("--fit-hb-method needs linear or lsq, not '%1'").arg(value)};
            continue;
        case Action::FitHoekBrownS:
            if (const auto s = FreeOrAboveZero(value))
                fitSettings.hoekBrown.fixedS = *s;
            else
                return UsageError{QString("--fit-hb-s needs free or a number above 0, not '%1'").arg(value)};
            if (!fitSettings.hoekBrown.fixedS && !fitSettings.hoekBrown.heldUcs)
                return UsageError{kSFreeNeedsUcs};
            continue;
        case Action::FitHoekBrownUcs:
            if (const auto ucs = FreeOrAboveZero(value))
                fitSettings.hoekBrown.heldUcs = *ucs;
            else
                return UsageError{QString("--fit-hb-sigci needs free or a number above 0, not '%1'").arg(value)};
            continue;
        case Action::FitExclude:
            fitSettings.leftOut = LinesOf(value);
            if (!fitSettings.leftOut)
                return UsageError{QString("--fit-exclude needs line numbers from 1, as 12 or 3,7-9, or none, not '%1'").arg(value)};
            continue;
        case Action::FitBands:
            fitSettings.bands = true;
            continue;
        case Action::FitBootstrap:
            if (value == "none") {
                fitSettings.bootstrapSeed.reset();
            } else {
                bool ok = false;
                const qulonglong seed = value.toULongLong(&ok);
                if (!ok)
                    return UsageError{QString("--fit-bootstrap needs a whole number from 0 or none, not '%1'").arg(value)};
                fitSettings.bootstrapSeed = seed;
            }
            continue;
        default:
            break;
        }
        request.steps.push_back(step);
    }
    return request;
}


// The state of one run: the document its steps drive and the report of what they derive.
struct Run {
    ChartDocument& document;
    RunReport& report;
};

// The boxes that Plot MC fills in.
void AddDerivedValues(const ChartDocument& document, StepResult& result)
{
    const std::pair<const char*, ParameterBox> derived[] = {
        {"Saai", ParameterBox::Saai},
        {"Cohesion", ParameterBox::Cohesion},
        {"Friction angle", ParameterBox::FrictionAngle},
    };
    for (const auto& [caption, box] : derived)
        result.value(caption, QString::fromStdString(document.parameterText(box)));
}

// Values to 5 significant digits; in JSON in full.
void AddFiveDigits(StepResult& result, std::initializer_list<std::pair<const char*, double>> values)
{
    for (const auto& [name, value] : values)
        result.value(name, QString::fromStdString(NumberText(RoundToSignificant(value, 5))), value);
}

// A fitted value as the boxes receive it; in JSON in full.
void AddFitValue(StepResult& result, const char* name, double value)
{
    result.value(name, QString::fromStdString(FitValueText(value)), value);
}

void AddCount(StepResult& result, const char* name, std::size_t count)
{
    result.value(name, QString::number(qulonglong(count)));
}

void AddBoxInputs(const ChartDocument& document, StepResult& result,
                  std::initializer_list<std::pair<const char*, ParameterBox>> boxes)
{
    for (const auto& [name, box] : boxes)
        result.input(name, QString::fromStdString(document.parameterText(box)));
}

void AddRockMassInputs(const RockMassTexts& texts, StepResult& result)
{
    result.input("sigci", QString::fromStdString(texts.sigci));
    result.input("mi", QString::fromStdString(texts.mi));
    result.input("GSI", QString::fromStdString(texts.gsi));
    result.input("D", QString::fromStdString(texts.disturbance));
    result.input("cutoff", texts.cutoff.empty() ? QString("none") : QString::fromStdString(texts.cutoff));
    if (!texts.intactModulus.empty())
        result.input("Ei", QString::fromStdString(texts.intactModulus));
    if (!texts.modulusRatio.empty())
        result.input("MR", QString::fromStdString(texts.modulusRatio));
}

// Whether the step added a plot to the chart.
class PlotWatch {
public:
    explicit PlotWatch(const ChartDocument& document) : document_(document), before_(document.plots().size()) {}
    bool plotted() const { return document_.plots().size() != before_; }

private:
    const ChartDocument& document_;
    std::size_t before_;
};

void RunMohrCoulomb(Run& run, const QString& strength, const QString& factor, StepResult& result)
{
    ChartDocument& document = run.document;
    document.setParameterText(ParameterBox::RockmassStrength, strength.toStdString());
    document.setParameterText(ParameterBox::StrengthFactor, factor.toStdString());
    AddBoxInputs(document, result, {{"R", ParameterBox::RockmassStrength},
                                    {"K", ParameterBox::StrengthFactor},
                                    {"cutoff", ParameterBox::TensionCutoffMc}});
    const PlotWatch watch(document);
    document.plotMohrCoulomb();
    result.json("plotted", watch.plotted());
    AddDerivedValues(document, result);
}

void RunHoekBrown(Run& run, const QStringList& parts)
{
    ChartDocument& document = run.document;
    document.setParameterText(ParameterBox::Ucs, parts[0].toStdString());
    document.setParameterText(ParameterBox::HoekBrownM, parts[1].toStdString());
    document.setParameterText(ParameterBox::HoekBrownS, parts[2].toStdString());
    StepResult result("hoek-brown");
    AddBoxInputs(document, result, {{"UCS", ParameterBox::Ucs},
                                    {"m", ParameterBox::HoekBrownM},
                                    {"s", ParameterBox::HoekBrownS},
                                    {"cutoff", ParameterBox::TensionCutoffHb}});
    const PlotWatch watch(document);
    document.plotHoekBrown();
    result.json("plotted", watch.plotted());
    run.report.add(result);
}

// The simplified modulus always; Ei and the modulus from it where Ei or MR is given, or the
// message that refuses them.
void AddRockMassModulus(Run& run, const RockMass& rockMass, const RockMassTexts& texts, StepResult& result)
{
    const ReadResult<std::optional<double>> intact = ReadIntactModulus(rockMass, texts);
    const Message* refusal = std::get_if<Message>(&intact);
    const RockMassModulus modulus =
        RockMassModulusOf(rockMass.input.gsi, rockMass.input.disturbance,
                          refusal ? std::nullopt : std::get<std::optional<double>>(intact), run.document.stressUnit());
    AddFiveDigits(result, {{"Rock mass modulus simplified", modulus.simplified}});
    if (modulus.intact)
        AddFiveDigits(result, {{"Intact modulus", *modulus.intact}, {"Rock mass modulus", *modulus.generalized}});
    if (refusal)
        run.report.show(*refusal);
}

void RunRockMass(Run& run, const RockMassTexts& texts)
{
    StepResult result("generalized-hoek-brown");
    AddRockMassInputs(texts, result);
    const PlotWatch watch(run.document);
    if (const std::optional<RockMass> rockMass = run.document.plotRockMass(texts)) {
        AddFiveDigits(result, {{"mb", rockMass->mb},
                               {"s", rockMass->s},
                               {"a", rockMass->a},
                               {"Tensile strength", rockMass->tensileStrength},
                               {"Uniaxial compressive strength", rockMass->uniaxialStrength},
                               {"Global strength", rockMass->globalStrength}});
        AddRockMassModulus(run, *rockMass, texts, result);
    }
    result.json("plotted", watch.plotted());
    run.report.add(result);
}

void RunRockMassEquivalentMc(Run& run, const RockMassTexts& texts)
{
    StepResult result("equivalent-mohr-coulomb");
    AddRockMassInputs(texts, result);
    switch (texts.application) {
    case RockMassApplication::General:
        result.input("application", "general");
        break;
    case RockMassApplication::Tunnel:
    case RockMassApplication::Slope:
        result.input("application", texts.application == RockMassApplication::Tunnel ? "tunnel" : "slope");
        result.input("depth", QString::fromStdString(texts.depth));
        result.input("unit_weight", QString::fromStdString(texts.unitWeight));
        break;
    case RockMassApplication::Custom:
        result.input("sigma3_max", QString::fromStdString(texts.sig3Max));
        break;
    }
    const PlotWatch watch(run.document);
    if (const std::optional<EquivalentMohrCoulomb> line = run.document.plotEquivalentMohrCoulomb(texts)) {
        AddFiveDigits(result, {{"Sigma3 max", line->sig3Max},
                               {"Equivalent cohesion", line->cohesion},
                               {"Equivalent friction angle", line->frictionAngle}});
        AddDerivedValues(run.document, result);
    }
    result.json("plotted", watch.plotted());
    run.report.add(result);
}

QString TypesText(const PointTypes& types)
{
    QString letters;
    if (types.i)
        letters += 'i';
    if (types.b)
        letters += 'b';
    if (types.f)
        letters += 'f';
    if (types.other)
        letters += 'o';
    return letters;
}

// After a fitted value's line: "NAME SE", "NAME 95% low" and "NAME 95% high", each rounded as the
// value is (in JSON in full); without degrees of freedom they stand without a value (null).
void AddSpread(StepResult& result, const QString& name, const std::optional<Spread>& spread)
{
    const std::pair<const char*, double Spread::*> parts[] = {
        {" SE", &Spread::standardError}, {" 95% low", &Spread::low}, {" 95% high", &Spread::high}};
    for (const auto& [suffix, member] : parts) {
        if (spread)
            result.value(name + suffix, QString::fromStdString(FitValueText((*spread).*member)), (*spread).*member);
        else
            result.value(name + suffix, QString());
    }
}

void AddFitValue(StepResult& result, const char* name, double value, const std::optional<Spread>& spread)
{
    AddFitValue(result, name, value);
    AddSpread(result, name, spread);
}

// The tests left out by choice and those the residuals flag.
void AddResiduals(StepResult& result, const std::vector<std::size_t>& leftOutByChoice,
                  const std::vector<Residual>& residuals)
{
    QJsonArray lines;
    for (const std::size_t line : leftOutByChoice)
        lines.append(qint64(line));
    result.json("left_out_by_choice", lines);
    if (!leftOutByChoice.empty())
        result.line(QString::fromStdString(LeftOutByChoiceText(leftOutByChoice)));
    QJsonArray outliers;
    for (const Residual& residual : residuals) {
        if (!residual.flagged)
            continue;
        const QString t = QString::fromStdString(NumberText(RoundTo(*residual.studentized, 2)));
        result.line(QString("Outlier line %1: studentized residual %2").arg(qulonglong(residual.point.line)).arg(t));
        outliers.append(QJsonObject{{"line", qint64(residual.point.line)}, {"studentized_residual", *residual.studentized}});
    }
    result.json("outliers", outliers);
}

// --fit-bands: the bands of the fit just plotted, with the same pen. A fit that leaves nothing to
// estimate its scatter from has none, which is a message.
template <typename Fit>
void PlotBands(Run& run, const Fit& fit, const std::variant<std::vector<BandPoint>, Message>& bands, StepResult& result)
{
    if (const Message* refusal = std::get_if<Message>(&bands)) {
        run.report.show(*refusal);
        return;
    }
    const auto& points = std::get<std::vector<BandPoint>>(bands);
    if (points.empty()) {
        run.report.show({"no 95 % bands: the fit leaves no degrees of freedom to estimate the scatter from", kFitTitle});
        return;
    }
    const PlotWatch watch(run.document);
    run.document.plotFitBands(BandLines(fit, points));
    result.json("bands_plotted", watch.plotted());
}

// Reports the fit, types its values into the boxes and plots as --mc does. A refusal has been
// shown, and then nothing is typed or plotted.
void RunFitMohrCoulomb(Run& run, const FitSettings& settings)
{
    StepResult result("fit-mohr-coulomb");
    result.input("types", TypesText(settings.types));
    if (settings.leftOut)
        run.document.setFitLeftOut(FitCriterion::MohrCoulomb, *settings.leftOut);
    if (const std::optional<MohrCoulombFit> fit = run.document.fitMohrCoulomb(settings.types)) {
        AddCount(result, "Points", fit->points);
        AddFitValue(result, "Rockmass strength", fit->strength, fit->strengthSpread);
        AddFitValue(result, "Strengthening factor", fit->factor, fit->factorSpread);
        AddFitValue(result, "r2", fit->r2);
        AddCount(result, "Left out", fit->leftOut.total());
        AddResiduals(result, fit->leftOutByChoice, fit->residuals);
        run.document.useFit(*fit);
        const PlotWatch watch(run.document);
        run.document.plotMohrCoulomb();
        result.json("plotted", watch.plotted());
        result.value("Saai", QString::fromStdString(run.document.parameterText(ParameterBox::Saai)));
        result.value("Cohesion", QString::fromStdString(run.document.parameterText(ParameterBox::Cohesion)));
        AddSpread(result, "Cohesion", fit->cohesionSpread);
        result.value("Friction angle", QString::fromStdString(run.document.parameterText(ParameterBox::FrictionAngle)));
        AddSpread(result, "Friction angle", fit->frictionAngleSpread);
        if (settings.bands)
            PlotBands(run, *fit, BandsOf(fit->curve), result);
    }
    run.report.add(result);
}

void RunFitHoekBrown(Run& run, const FitSettings& settings)
{
    StepResult result("fit-hoek-brown");
    const HoekBrownOptions& options = settings.hoekBrown;
    result.input("types", TypesText(settings.types));
    result.input("method", options.method == HoekBrownMethod::LeastSquares ? "lsq" : "linear");
    result.input("sigci", options.heldUcs ? QString::fromStdString(NumberText(*options.heldUcs)) : QString("free"));
    result.input("s", options.fixedS ? QString::fromStdString(NumberText(*options.fixedS)) : QString("free"));
    if (settings.leftOut)
        run.document.setFitLeftOut(FitCriterion::HoekBrown, *settings.leftOut);
    if (const std::optional<HoekBrownFit> fit = run.document.fitHoekBrown(settings.types, options)) {
        AddCount(result, "Points", fit->points);
        // A held sigma-ci and a fixed s were not fitted: they have no spread to state.
        if (fit->ucsHeld)
            AddFitValue(result, "UCS", fit->ucs);
        else
            AddFitValue(result, "UCS", fit->ucs, fit->ucsSpread);
        AddFitValue(result, "m", fit->m, fit->mSpread);
        if (fit->sFitted)
            AddFitValue(result, "s", fit->s, fit->sSpread);
        else
            AddFitValue(result, "s", fit->s);
        AddFitValue(result, "r2", fit->r2);
        if (fit->linearR2)
            AddFitValue(result, "r2 linear", *fit->linearR2);
        AddCount(result, "Left out", fit->leftOut.total());
        AddResiduals(result, fit->leftOutByChoice, fit->residuals);
        run.document.useFit(*fit);
        const PlotWatch watch(run.document);
        run.document.plotHoekBrown();
        result.json("plotted", watch.plotted());
        if (settings.bands && settings.bootstrapSeed && options.method == HoekBrownMethod::LeastSquares) {
            const SelectedPoints points = SelectPoints(*run.document.points(), settings.types,
                                                       run.document.fitLeftOut(FitCriterion::HoekBrown));
            PlotBands(run, *fit, BootstrapBands(points, options, *fit, BootstrapOptions{*settings.bootstrapSeed, 1000}), result);
        } else if (settings.bands) {
            PlotBands(run, *fit, BandsOf(fit->curve), result);
        }
    }
    run.report.add(result);
}

// Plot Points, and how many of the points it drew. When the step brought points (an import's
// lines, or else the whole points text) and none of them lies inside the chart, which a pipeline
// would never see in the picture, that is a message.
void PlotPointsInto(Run& run, StepResult& result, const std::string* importedLines = nullptr)
{
    const PlotWatch watch(run.document);
    run.document.plotPoints();
    if (!watch.plotted())
        return;
    const RememberedPlot& plot = run.document.plots().back();
    const PointsPlotted& plotted = plot.points;
    const PointsPlotted brought =
        importedLines ? VisitPointsInside(ReadPoints(*importedLines), plot.scale, plot.minSig3, [](const ParsedPoint&, float, float) {})
                      : plotted;
    if (brought.total > 0 && brought.drawn == 0)
        run.report.show({NoPointInsideText(brought.total, plot.scale, plot.minSig3), "Plot Points"});
    result.line(QString("Points plotted %1 of %2").arg(qulonglong(plotted.drawn)).arg(qulonglong(plotted.total)));
    result.line(QString("Points left out %1").arg(qulonglong(plotted.leftOut)));
    result.json("points_plotted", qint64(plotted.drawn));
    result.json("points_total", qint64(plotted.total));
    result.json("points_left_out", qint64(plotted.leftOut));
}

// The file an argument names, from the current directory as the file system names it; or why
// the argument names no file exactly.
std::variant<std::filesystem::path, QString> AbsolutePath(const QString& file)
{
    auto path = ToFileSystemPath(file);
    if (auto* exact = std::get_if<std::filesystem::path>(&path)) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(*exact, error);
        if (!error)
            *exact = absolute.lexically_normal();
    }
    return path;
}

// The bytes of the file an argument names, or of standard input for "-".
FileBytes ReadArgumentFile(const QString& file)
{
    if (file == kStandardStream)
        return ReadStandardInput();
    const auto path = AbsolutePath(file);
    if (const QString* refusal = std::get_if<QString>(&path)) {
        FileBytes unread;
        unread.reason = refusal->toStdString();
        return unread;
    }
    return ReadFileBytes(std::get<std::filesystem::path>(path));
}

// The path a file argument shows in the points label and the data: the file's own, or a name
// for standard input.
std::filesystem::path LabelOf(const QString& file)
{
    if (file == kStandardStream)
        return kStandardInputName.toStdString();
    const auto path = AbsolutePath(file);
    const auto* exact = std::get_if<std::filesystem::path>(&path);
    return exact ? *exact : std::filesystem::path();
}

void MoveAxisTo(ChartDocument& document, int shift)
{
    const bool right = shift > document.yAxisShift();
    for (int moves = std::abs(shift - document.yAxisShift()); moves > 0; --moves)
        right ? document.moveAxisRight() : document.moveAxisLeft();
}

// The points file, or standard input, read as "Open file" reads; a failure is the window's
// message and a line that says why.
void RunPoints(Run& run, const QString& file)
{
    StepResult result("points");
    result.input("file", ShownPath(file));
    if (run.document.openPoints(ReadArgumentFile(file), LabelOf(file)))
        PlotPointsInto(run, result);
    else
        run.report.detail((file == kStandardStream ? kStandardInputName : ShownPath(file)) + ": " +
                          QString::fromStdString(run.document.pointsSession().failureReason));
    run.report.add(result);
}

QString ColumnsText(const std::vector<TableColumn>& columns)
{
    QStringList words;
    for (const TableColumn column : columns) {
        switch (column) {
        case TableColumn::Sig1:
            words << "s1";
            break;
        case TableColumn::Sig3:
            words << "s3";
            break;
        case TableColumn::SigmaN:
            words << "sn";
            break;
        case TableColumn::Tau:
            words << "tau";
            break;
        case TableColumn::Type:
            words << "type";
            break;
        case TableColumn::Ignore:
            words << "ignore";
            break;
        }
    }
    return words.join(',');
}

// Where the stresses and the type were found, 1-based: "Columns sigma1=3 sigma3=2 type=none";
// in JSON the numbers, null for none.
void AddColumnsFound(StepResult& result, const std::vector<TableColumn>& columns)
{
    QStringList words;
    QJsonObject numbers;
    for (const auto& [column, name] : {std::pair{TableColumn::Sig1, "sigma1"}, std::pair{TableColumn::Sig3, "sigma3"},
                                       std::pair{TableColumn::Type, "type"}}) {
        const auto found = std::find(columns.begin(), columns.end(), column);
        const bool has = found != columns.end();
        const qint64 number = has ? qint64(found - columns.begin()) + 1 : 0;
        words << QString("%1=%2").arg(name, has ? QString::number(number) : QString("none"));
        numbers[name] = has ? QJsonValue(number) : QJsonValue(QJsonValue::Null);
    }
    result.line("Columns " + words.join(' '));
    result.json("columns", numbers);
}

// A lab table appended to the points, then Plot Points.
void RunImport(Run& run, const QString& file, const TableSettings& settings)
{
    StepResult result("import");
    result.input("file", ShownPath(file));
    result.input("units", settings.unit ? QString::fromUtf8(StressUnitName(*settings.unit)) : QString("header"));
    const QString name = file == kStandardStream ? kStandardInputName : ShownPath(file);
    const FileBytes read = ReadArgumentFile(file);
    const char* const kTitle = kImportTableTitle;
    if (!read.complete) {
        run.report.show({TableReadFailureText(name.toStdString(), read.reason), kTitle});
        run.report.add(result);
        return;
    }
    const std::string text = TableTextFromBytes(read.bytes);
    TableLayout layout = GuessTableLayout(text);
    if (settings.columns) {
        if (settings.columns->size() != layout.columns.size()) {
            run.report.show({"The table " + name.toStdString() + " has " + std::to_string(layout.columns.size()) +
                                 " columns, but --columns names " + std::to_string(settings.columns->size()),
                             kTitle});
            run.report.add(result);
            return;
        }
        layout = LayoutWithColumns(text, layout, *settings.columns);
    }
    result.input("columns", ColumnsText(layout.columns));
    AddColumnsFound(result, layout.columns);
    const ImportedPoints imported = ImportTable(text, layout, settings.unit, run.document.stressUnit());
    for (const std::size_t line : imported.unclosedQuoteLines)
        run.report.show({UnclosedQuoteText(name.toStdString(), line), kTitle});
    result.json("units", QString::fromStdString(StressUnitsText(imported.units)));
    QJsonArray titleLines;
    for (const std::size_t line : imported.titleLines)
        titleLines.append(qint64(line));
    result.json("title_lines", titleLines);
    if (!imported.titleLines.empty())
        result.line(QString::fromStdString(NotPartOfTableText(imported.titleLines)));
    run.document.importPoints(imported.lines, LabelOf(file), ChartDocument::ImportMode::Append);
    AddCount(result, "Rows imported", imported.imported);
    AddCount(result, "Rows skipped", imported.skipped);
    PlotPointsInto(run, result, &imported.lines);
    run.report.add(result);
}

// View, Stress unit: what the window does after "Convert the points".
void RunUnit(Run& run, const QString& name)
{
    StepResult result("stress-unit");
    result.input("unit", name);
    result.json("from", QString::fromUtf8(StressUnitName(run.document.stressUnit())));
    run.document.setStressUnit(*StressUnitNamed(name.toStdString()), true);
    run.report.add(result);
}

void RunOpenProject(Run& run, const QString& file)
{
    StepResult result("project");
    result.input("file", file);
    const auto path = AbsolutePath(file);
    if (const QString* refusal = std::get_if<QString>(&path)) {
        run.report.show({ProjectOpenFailureText(ShownPath(file).toStdString(), refusal->toStdString()), kOpenProjectTitle});
        result.json("opened", false);
    } else {
        result.json("opened", run.document.openProject(std::get<std::filesystem::path>(path)));
    }
    run.report.add(result);
}

void RunSaveProject(Run& run, const QString& file)
{
    StepResult result("save-project");
    result.input("file", file);
    const auto path = AbsolutePath(file);
    if (const QString* refusal = std::get_if<QString>(&path)) {
        run.report.show({FileWriteFailureText(ShownPath(file).toStdString(), refusal->toStdString()), kSaveProjectTitle});
        result.json("saved", false);
    } else {
        result.json("saved", run.document.saveProject(std::get<std::filesystem::path>(path)));
    }
    run.report.add(result);
}

// The maxima as their boxes hold them after the fit, and the axis position it left.
void RunFitScale(Run& run)
{
    StepResult result("fit-scale");
    ChartDocument& document = run.document;
    const bool fitted = document.fitScaleToData().has_value();
    result.json("fitted", fitted);
    if (fitted) {
        result.value("Sigma1 maximum", QString::fromStdString(document.maximumText(ChartMaximum::Sig1)));
        result.value("Sigma3 maximum", QString::fromStdString(document.maximumText(ChartMaximum::Sig3)));
        result.json("axis_shift", document.yAxisShift());
    }
    run.report.add(result);
}

// The instantaneous values of every envelope at a normal stress; a message when none reaches it.
void RunShearAt(Run& run, double normalStress)
{
    StepResult result("shear-at");
    const QString shown = QString::fromStdString(NumberText(normalStress));
    result.input("sigma_n", shown);
    auto five = [](double value) { return QString::fromStdString(NumberText(RoundToSignificant(value, 5))); };
    QJsonArray envelopes;
    const std::vector<PlotInstantaneous> values =
        InstantaneousValuesAt(PlotsInUnit(run.document.plots(), run.document.stressUnit()), normalStress);
    for (const PlotInstantaneous& at : values) {
        result.line(QString("Envelope %1").arg(qulonglong(at.plot)));
        result.line("Normal stress " + five(at.values.sigmaN));
        result.line("Shear stress " + five(at.values.tau));
        result.line("Instantaneous friction angle " + five(at.values.frictionAngle));
        result.line("Instantaneous cohesion " + five(at.values.cohesion));
        envelopes.append(QJsonObject{{"plot", qint64(at.plot)},
                                     {"normal_stress", at.values.sigmaN},
                                     {"shear_stress", at.values.tau},
                                     {"friction_angle", at.values.frictionAngle},
                                     {"cohesion", at.values.cohesion}});
    }
    result.json("envelopes", envelopes);
    if (values.empty())
        run.report.show({"No envelope plotted reaches a normal stress of " + shown.toStdString() + " " +
                             std::string(StressUnitName(run.document.stressUnit())),
                         "Shear stress"});
    run.report.add(result);
}

// Only the lists' own entries can be chosen, as with a click.
bool IsPenSizeEntry(const QString& value)
{
    const std::string wanted = value.toStdString();
    return std::find(kPenSizeEntries.begin(), kPenSizeEntries.end(), wanted) != kPenSizeEntries.end();
}

// Runs one step as the window's controls would; false when a list has no such entry.
bool RunStep(Run& run, const Step& step)
{
    ChartDocument& document = run.document;
    auto type = [&document](ParameterBox box, const QString& text) { document.setParameterText(box, text.toStdString()); };
    switch (step.action) {
    case Action::Sig1Max:
        document.setMaximumText(ChartMaximum::Sig1, step.value.toStdString());
        break;
    case Action::Sig3Max:
        document.setMaximumText(ChartMaximum::Sig3, step.value.toStdString());
        break;
    case Action::AxisShift:
        MoveAxisTo(document, step.number);
        break;
    case Action::MohrCoulomb: {
        StepResult result("mohr-coulomb");
        RunMohrCoulomb(run, step.parts[0], step.parts[1], result);
        run.report.add(result);
        break;
    }
    case Action::MohrCoulombCutoff:
        type(ParameterBox::TensionCutoffMc, step.value);
        break;
    case Action::HoekBrown:
        RunHoekBrown(run, step.parts);
        break;
    case Action::HoekBrownCutoff:
        type(ParameterBox::TensionCutoffHb, step.value);
        break;
    case Action::RockMass:
        RunRockMass(run, *step.rockMass);
        break;
    case Action::RockMassEquivalentMc:
        RunRockMassEquivalentMc(run, *step.rockMass);
        break;
    case Action::RockMassCutoff:
    case Action::RockMassSig3Max:
    case Action::RockMassApplicationChoice:
    case Action::RockMassDepth:
    case Action::RockMassUnitWeight:
    case Action::RockMassIntactModulus:
    case Action::RockMassModulusRatio:
        break; // carried by the --ghb steps that follow them
    case Action::FitMohrCoulomb:
        RunFitMohrCoulomb(run, step.fit);
        break;
    case Action::FitHoekBrown:
        RunFitHoekBrown(run, step.fit);
        break;
    case Action::FitTypes:
    case Action::FitHoekBrownMethod:
    case Action::FitHoekBrownUcs:
    case Action::FitHoekBrownS:
    case Action::FitExclude:
    case Action::FitBands:
    case Action::FitBootstrap:
    case Action::Columns:
    case Action::Units:
        break; // carried by the steps that follow them
    case Action::Colour:
        document.setLineColourText(step.value.toStdString()); // the list's own entry, found when reading
        break;
    case Action::LineWidth:
        if (!IsPenSizeEntry(step.value))
            return false;
        document.chooseLineWidth(step.value.toStdString());
        break;
    case Action::PointSize:
        if (!IsPenSizeEntry(step.value))
            return false;
        document.choosePointSize(step.value.toStdString());
        break;
    case Action::Clear:
        document.clearAll();
        break;
    case Action::Redraw:
        document.redrawAtCurrentScale();
        break;
    case Action::FitScale:
        RunFitScale(run);
        break;
    case Action::Points:
        RunPoints(run, step.value);
        break;
    case Action::Import:
        RunImport(run, step.value, step.table);
        break;
    case Action::Unit:
        RunUnit(run, step.value);
        break;
    case Action::SaveProject:
        RunSaveProject(run, step.value);
        break;
    case Action::ShearAt:
        RunShearAt(run, step.normalStress);
        break;
    case Action::Legend:
    case Action::Project:
    case Action::LegendPosition:
    case Action::Grid:
    case Action::Title:
    case Action::Mogi:
    case Action::View:
    case Action::Dpi:
    case Action::Output:
    case Action::Format:
    case Action::Data:
    case Action::Json:
    case Action::Help:
    case Action::Version:
        break; // settings of the run itself, never steps
    }
    return true;
}

QString OptionNameOf(Action action)
{
    for (const OptionSpec& option : Options())
        if (option.action == action)
            return OptionName(option);
    return QString();
}

int ReportUsageError(const QString& problem, QTextStream& err, RunReport& report)
{
    err << kProgramName << ": " << problem << Qt::endl
        << "Usage: " << kProgramName << ' ' << kRenderCommand << " [options] -o FILE (" << kProgramName
        << " --help lists the options)" << Qt::endl;
    report.record({ShownPath(problem).toStdString(), kUsageErrorTitle});
    return kExitUsageError;
}

// Every run ends here: a write that standard output did not take fails the run with its reason.
int Finished(int exitCode, QTextStream& out, QTextStream& err)
{
    const auto failure = OutputFailure(out);
    if (!failure)
        return exitCode;
    err << kStandardOutputName << ": " << *failure << Qt::endl;
    // A usage error stays one; anything else that ends with lost output is a failure.
    return exitCode == kExitUsageError ? exitCode : kExitMessageShown;
}

// Whether the arguments ask for JSON, also when they hold a usage error: --json given as an
// option of its own, not as the value of another.
bool AsksForJson(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith('-') || argument == kStandardStream)
            continue;
        std::optional<QString> inlineValue;
        const OptionSpec* option = FindOption(argument, &inlineValue);
        if (!option)
            continue;
        if (option->action == Action::Json)
            return true;
        if (!option->valueName.isEmpty() && !inlineValue)
            ++i;
    }
    return false;
}

// The message for an output that is also read by this run (the same file, whatever the names),
// found before anything is written: writing it would replace what the run reads. A device or
// pipe is not replaced, so one may be read and written alike (/dev/null, a terminal).
// Whether `output` names a regular file that `input` names too.
bool SameRegularFile(const QString& output, const QString& input)
{
    const auto written = AbsolutePath(output);
    const auto* writtenFile = std::get_if<std::filesystem::path>(&written);
    std::error_code notRegular;
    if (!writtenFile || !std::filesystem::is_regular_file(*writtenFile, notRegular))
        return false;
    if (input == kStandardStream)
        return IsStandardInput(*writtenFile);
    const auto read = AbsolutePath(input);
    const auto* readFile = std::get_if<std::filesystem::path>(&read);
    std::error_code error;
    return readFile && std::filesystem::equivalent(*writtenFile, *readFile, error) && !error;
}

std::optional<Message> OutputReadByRun(const Request& request)
{
    std::vector<QString> inputs;
    std::vector<QString> projectsSaved;
    for (const Step& step : request.steps) {
        if (step.action == Action::Points || step.action == Action::Import)
            inputs.push_back(step.value);
        if (step.action == Action::SaveProject)
            projectsSaved.push_back(step.value);
    }
    // The project is read whole before any step, so saving it again over itself is its own Save;
    // the chart and the data may not take its place.
    std::vector<std::pair<QString, std::vector<QString>>> outputs;
    std::vector<QString> chartInputs = inputs;
    if (!request.project.isEmpty())
        chartInputs.push_back(request.project);
    for (const QString& output : {request.output, request.data})
        outputs.emplace_back(output, chartInputs);
    for (const QString& output : projectsSaved)
        outputs.emplace_back(output, inputs);
    for (const auto& [output, readByRun] : outputs) {
        if (output.isEmpty() || output == kStandardStream)
            continue;
        for (const QString& input : readByRun) {
            if (SameRegularFile(output, input))
                return Message{"The file " + ShownPath(output).toStdString() + " is also read by this run",
                               "Export error"};
        }
    }
    return std::nullopt;
}

// The shear view as the window opens it: fitted to the circles and envelopes, the circles in the
// pen's line width.
ShearChart ShearChartOf(const ChartDocument& document)
{
    const ShearViewSettings settings{true, document.pen().lineWidth, document.stressUnit()};
    const std::vector<RememberedPlot> plots = PlotsInUnit(document.plots(), document.stressUnit());
    return DrawShearChart(plots, FitShearView(plots, settings), settings);
}

void WriteChartOutput(const Request& request, const ChartDocument& document, QTextStream& out, RunReport& report)
{
    const ChartLook look = DocumentLook(document);
    const Figure figure =
        request.shearView
            ? ShearFigure(ShearChartOf(document), ShearLegendEntries(document.plots(), document.stressUnit()), look)
            : ChartFigure(document, look);
    std::optional<QString> failure;
    if (request.output == kStandardStream) {
        // Whole before it goes out, so that a chart that cannot be made leaves standard output empty.
        QBuffer chart;
        chart.open(QIODevice::WriteOnly);
        failure = WriteFigure(figure, *request.format, chart, kStandardOutputName, request.pngDpi);
        if (!failure)
            WriteBytes(out, chart.data());
    } else {
        failure = ExportFigure(figure, request.output, request.pngDpi);
    }
    if (failure)
        report.show({failure->toStdString(), "Export error"});
}

void WriteDataOutput(const Request& request, const ChartDocument& document, QTextStream& out, RunReport& report)
{
    const std::string csv =
        request.shearView ? ShearDataCsv(PlotsInUnit(document.plots(), document.stressUnit()), ShearChartOf(document))
                          : ChartDataCsv(document.plots(), document.stressUnit());
    if (request.data == kStandardStream) {
        WriteBytes(out, QByteArray::fromStdString(csv));
        return;
    }
    const auto path = AbsolutePath(request.data);
    std::optional<std::string> reason;
    if (const QString* refusal = std::get_if<QString>(&path)) {
        reason = refusal->toStdString();
    } else {
        AtomicFileWriter writer;
        reason = writer.write(std::get<std::filesystem::path>(path), csv);
    }
    if (reason)
        report.show({FileWriteFailureText(ShownPath(request.data).toStdString(), *reason), "Export error"});
}

// The steps and the outputs of a run; its exit code.
int RunSteps(const Request& request, RunReport& report, QTextStream& out, QTextStream& err)
{
    if (const auto clash = OutputReadByRun(request)) {
        report.show(*clash);
        return kExitMessageShown;
    }
    AtomicFileWriter writer;
    ChartDocument document(report, writer);
    Run run{document, report};
    try {
        if (!request.project.isEmpty())
            RunOpenProject(run, request.project);
        // The legend, its position, the grid, Mogi's line and the title hold for the whole run, a
        // project saved on the way included.
        if (request.legend)
            document.setLegendShown(true);
        if (request.legendPosition)
            document.setLegendPosition(*request.legendPosition);
        if (request.grid)
            document.setGridShown(true);
        if (request.mogi)
            document.setMogiLineShown(true);
        if (request.title)
            document.setHeading(request.title->toStdString());
        for (const Step& step : request.steps) {
            if (!RunStep(run, step))
                return ReportUsageError(QString("%1: the list has no entry '%2'").arg(OptionNameOf(step.action), step.value),
                                        err, report);
        }
        if (!request.output.isEmpty())
            WriteChartOutput(request, document, out, report);
        if (!request.data.isEmpty())
            WriteDataOutput(request, document, out, report);
        report.setStressUnit(QString::fromUtf8(StressUnitName(document.stressUnit())));
    } catch (const std::exception& error) {
        // An error no command caught ends the run with its text instead of an abort.
        report.show({std::string("An unexpected error stopped the run: ") + error.what(), "Error message"});
    }
    return report.messageCount() == 0 ? kExitSuccess : kExitMessageShown;
}

int Render(const Request& request, QTextStream& out, QTextStream& err)
{
    // Standard output carries one thing; the lines then go with the messages.
    const bool outputTaken = request.output == kStandardStream || request.data == kStandardStream || request.json;
    RunReport report(outputTaken ? err : out, err, request.json);
    const int exitCode = RunSteps(request, report, out, err);
    if (request.json)
        WriteBytes(out, report.json(exitCode));
    return Finished(exitCode, out, err);
}

// The arguments read, then checked as one run; --help and --version need no more than reading.
std::variant<Request, UsageError> ParseRun(const QStringList& arguments)
{
    auto parsed = Parse(arguments);
    const Request* request = std::get_if<Request>(&parsed);
    if (!request || request->help || request->version)
        return parsed;
    if (!request->render)
        return UsageError{"the options need the render command"};
    const bool savesProject = std::any_of(request->steps.begin(), request->steps.end(),
                                          [](const Step& step) { return step.action == Action::SaveProject; });
    if (request->output.isEmpty() && request->data.isEmpty() && !request->json && !savesProject)
        return UsageError{"render needs an output: -o FILE.png, FILE.svg or FILE.pdf, --data FILE.csv, "
                          "--save-project FILE.tqchart or --json"};
    if (request->output == kStandardStream) {
        if (!request->format)
            return UsageError{"-o - needs --format png, svg or pdf"};
    } else if (!request->output.isEmpty()) {
        const auto format = ExportFormatFor(request->output);
        if (!format)
            return UsageError{QString("the output file '%1' does not end in .png, .svg or .pdf").arg(request->output)};
        if (request->format && request->format != format)
            return UsageError{QString("--format does not match the output file '%1'").arg(request->output)};
    } else if (request->format) {
        return UsageError{"--format is the format of -o -, which is not given"};
    }
    const int outputTakers = int(request->output == kStandardStream) + int(request->data == kStandardStream) +
                             int(request->json);
    if (outputTakers > 1)
        return UsageError{"standard output carries one thing: choose one of -o -, --data - and --json"};
    const auto readsStandardInput = [](const Step& step) {
        return (step.action == Action::Points || step.action == Action::Import) && step.value == kStandardStream;
    };
    if (std::count_if(request->steps.begin(), request->steps.end(), readsStandardInput) > 1)
        return UsageError{"standard input can be read once: one --points - or --import - in a run"};
    return parsed;
}

} // namespace

std::optional<QString> PointsFileToOpen(const QStringList& arguments)
{
    if (arguments.size() != 1 || arguments.first().startsWith('-') || arguments.first() == kRenderCommand)
        return std::nullopt;
    // A name that is no file is a mistyped command or path: a usage error, not a window.
    const auto path = ToFileSystemPath(arguments.first());
    const auto* file = std::get_if<std::filesystem::path>(&path);
    std::error_code error;
    if (!file || !std::filesystem::exists(*file, error))
        return std::nullopt;
    return arguments.first();
}

bool RunsWithoutWindow(const QStringList& arguments)
{
    return !arguments.isEmpty() && !PointsFileToOpen(arguments);
}

std::optional<int> RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (!RunsWithoutWindow(arguments))
        return std::nullopt;
    const auto parsed = ParseRun(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        const bool json = AsksForJson(arguments);
        RunReport report(err, err, json);
        const int exitCode = ReportUsageError(usage->problem, err, report);
        if (json)
            WriteBytes(out, report.json(exitCode));
        return Finished(exitCode, out, err);
    }
    const Request& request = std::get<Request>(parsed);
    if (request.help) {
        out << UsageText();
        return Finished(kExitSuccess, out, err);
    }
    if (request.version) {
        out << kProductName << " Version " << kVersion << '\n';
        return Finished(kExitSuccess, out, err);
    }
    try {
        return Render(request, out, err);
    } catch (const std::exception& error) {
        // What fails even outside the steps (memory for the report itself) still ends the run
        // with its text instead of an abort.
        err << "Error message: An unexpected error stopped the run: " << error.what() << Qt::endl;
        return kExitMessageShown;
    }
}

std::optional<QString> UsageProblem(const QStringList& arguments)
{
    if (!RunsWithoutWindow(arguments))
        return std::nullopt;
    const auto parsed = ParseRun(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed))
        return usage->problem;
    return std::nullopt;
}

} // namespace tq
