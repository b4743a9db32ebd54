#include "cli/file_steps.h"

#include "cli/argument_files.h"
#include "cli/option_values.h"
#include "cli/step_values.h"
#include "core/document/project_file.h"
#include "core/points/plot_points.h"
#include "render/native_path.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

namespace tq::cli {

namespace {

// Plot Points, and how many of the points it drew. When the step brought points (an import's
// lines, or else the whole points text) and none of them lies inside the chart, which a pipeline
// would never see in the picture, that is its refusal.
std::optional<Refusal> PlotPointsInto(Run& run, StepResult& result, const std::string* importedLines = nullptr)
{
    const PlotWatch watch(run.document);
    run.document.plotPoints();
    if (!watch.plotted())
        return std::nullopt;
    const RememberedPlot& plot = run.document.plots().back();
    const PointsPlotted& plotted = plot.points;
    const PointsPlotted brought =
        importedLines ? VisitPointsInside(ReadPoints(*importedLines), plot.scale, plot.minSig3, [](const ParsedPoint&, float, float) {})
                      : plotted;
    std::optional<Refusal> refusal;
    if (brought.total > 0 && brought.drawn == 0)
        refusal = Refusal{{NoPointInsideText(brought.total, plot.scale, plot.minSig3), "Plot Points"}};
    result.line(QString("Points plotted %1 of %2").arg(qulonglong(plotted.drawn)).arg(qulonglong(plotted.total)));
    result.line(QString("Points left out %1").arg(qulonglong(plotted.leftOut)));
    result.json("points_plotted", qint64(plotted.drawn));
    result.json("points_total", qint64(plotted.total));
    result.json("points_left_out", qint64(plotted.leftOut));
    return refusal;
}

// Where the stresses and the type were found, 1-based: "Columns sigma1=3 sigma3=2 type=none";
// in JSON the numbers, null for none.
void AddColumnsFound(StepResult& result, const std::vector<TableColumn>& columns)
{
    QStringList words;
    QJsonObject numbers;
    const StressColumns stresses = StressColumnsOf(columns);
    const char* const first = stresses.shear() ? "sigma_n" : "sigma1";
    const char* const second = stresses.shear() ? "tau" : "sigma3";
    for (const auto& [column, name] : {std::pair{stresses.first, first}, std::pair{stresses.second, second},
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

} // namespace

// The points file, or standard input, read as "Open file" reads; a failure is the window's
// message and a line that says why.
StepOutcome RunPoints(Run& run, const QString& file)
{
    StepResult result("points");
    result.input("file", ShownPath(file));
    std::optional<Refusal> refusal;
    if (run.document.openPoints(ReadArgumentFile(file), LabelOf(file)))
        refusal = PlotPointsInto(run, result);
    else
        run.report.detail((file == kStandardStream ? kStandardInputName : ShownPath(file)) + ": " +
                          QString::fromStdString(run.document.pointsSession().failureReason));
    return {result, refusal};
}

// A lab table appended to the points, then Plot Points.
StepOutcome RunImport(Run& run, const QString& file, const TableSettings& settings)
{
    StepResult result("import");
    result.input("file", ShownPath(file));
    result.input("units", settings.unit ? QString::fromUtf8(StressUnitName(*settings.unit)) : QString("header"));
    const QString name = file == kStandardStream ? kStandardInputName : ShownPath(file);
    const FileBytes read = ReadArgumentFile(file);
    const char* const kTitle = kImportTableTitle;
    if (!read.complete)
        return {result, Refusal{{TableReadFailureText(name.toStdString(), read.reason), kTitle}}};
    const std::string text = TableTextFromBytes(read.bytes);
    TableLayout layout = GuessTableLayout(text);
    if (settings.columns) {
        if (settings.columns->size() != layout.columns.size())
            return {result, Refusal{{"The table " + name.toStdString() + " has " + std::to_string(layout.columns.size()) +
                                         " columns, but --columns names " + std::to_string(settings.columns->size()),
                                     kTitle}}};
        layout = LayoutWithColumns(text, layout, *settings.columns);
    }
    result.input("columns", ColumnsText(layout.columns));
    AddColumnsFound(result, layout.columns);
    const ImportedPoints imported = ImportTable(text, layout, settings.unit, run.document.stressUnit());
    // A quote never closed is told line by line, as the window tells it; the rows are imported still.
    for (const std::size_t line : imported.unclosedQuoteLines)
        run.report.show({UnclosedQuoteText(name.toStdString(), line), kTitle});
    result.json("units", QString::fromStdString(StressUnitsText(imported.units)));
    QJsonArray titleLines;
    for (const std::size_t line : imported.titleLines)
        titleLines.append(qint64(line));
    result.json("title_lines", titleLines);
    if (!imported.titleLines.empty())
        result.line(QString::fromStdString(NotPartOfTableText(imported.titleLines)));
    AddCount(result, "Rows imported", imported.imported);
    AddCount(result, "Rows skipped", imported.skipped);
    // A table of shear tests goes to the shear data, which the shear view shows as it stands.
    if (imported.shear) {
        run.document.importShearData(imported.lines, LabelOf(file), ChartDocument::ImportMode::Append);
        AddCount(result, "Shear tests", run.document.shearPoints()->points.size());
        return {result, {}};
    }
    run.document.importPoints(imported.lines, LabelOf(file), ChartDocument::ImportMode::Append);
    std::optional<Refusal> refusal = PlotPointsInto(run, result, &imported.lines);
    return {result, refusal};
}

StepOutcome RunShearData(Run& run, const QString& file)
{
    StepResult result("shear-data");
    result.input("file", ShownPath(file));
    if (!run.document.openShearData(ReadArgumentFile(file), LabelOf(file)))
        return {result, {}};
    AddCount(result, "Shear tests", run.document.shearPoints()->points.size());
    return {result, {}};
}

StepOutcome RunOpenProject(Run& run, const QString& file)
{
    StepResult result("project");
    result.input("file", file);
    const auto path = AbsolutePath(file);
    if (const QString* refusal = std::get_if<QString>(&path)) {
        result.json("opened", false);
        return {result, Refusal{{ProjectOpenFailureText(ShownPath(file).toStdString(), refusal->toStdString()),
                                 kOpenProjectTitle}}};
    }
    result.json("opened", run.document.openProject(std::get<std::filesystem::path>(path)));
    return {result, {}};
}

StepOutcome RunSaveProject(Run& run, const QString& file)
{
    StepResult result("save-project");
    result.input("file", file);
    const auto path = AbsolutePath(file);
    if (const QString* refusal = std::get_if<QString>(&path)) {
        result.json("saved", false);
        return {result, Refusal{{FileWriteFailureText(ShownPath(file).toStdString(), refusal->toStdString()),
                                 kSaveProjectTitle}}};
    }
    result.json("saved", run.document.saveProject(std::get<std::filesystem::path>(path)));
    return {result, {}};
}

} // namespace tq::cli
