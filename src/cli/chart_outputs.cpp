/*
 * Checks a parsed request for outputs that would overwrite files the run reads, then writes the
 * finished document's chart and numbers. The clash check looks only at names and file identities,
 * so it runs before any step or write, as RunSteps calls it. The two writers come after all steps;
 * each turns a failed write into an "Export error" message. Both the shear figure and the shear
 * CSV come from ShearChartOf, so they describe the same fitted view.
 */
#include "cli/chart_outputs.h"

#include "cli/argument_files.h"
#include "cli/standard_streams.h"
#include "core/document/chart_data.h"
#include "core/document/plot_legend.h"
#include "core/document/plots_in_unit.h"
#include "core/document/shear_view.h"
#include "render/atomic_write.h"
#include "render/chart_export.h"
#include "render/native_path.h"

#include <QBuffer>

#include <utility>
#include <variant>
#include <vector>

namespace tq::cli {

std::optional<Message> OutputReadByRun(const Request& request)
{
    // Only Points and Import steps read files; the project and saved projects are collected apart.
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
    // Saved projects are checked only against the step inputs, so opening project P and saving to
    // P passes, while -o P fails.
    for (const QString& output : projectsSaved)
        outputs.emplace_back(output, inputs);
    for (const auto& [output, readByRun] : outputs) {
        // An output not asked for, or standard output, replaces no file.
        if (output.isEmpty() || output == kStandardStream)
            continue;
        for (const QString& input : readByRun) {
            // The first clash found ends the check.
            if (SameRegularFile(output, input))
                return Message{"The file " + ShownPath(output).toStdString() + " is also read by this run",
                               "Export error"};
        }
    }
    return std::nullopt;
}

namespace {

// The shear view as the window opens it: fitted to the circles and envelopes, the circles in the
// pen's line width.
ShearChart ShearChartOf(const ChartDocument& document)
{
    const ShearViewSettings settings{true, document.pen().lineWidth, document.stressUnit()};
    // The plots are converted to the document's unit first, so the fit and the drawing use one
    // scale.
    const std::vector<RememberedPlot> plots = PlotsInUnit(document.plots(), document.stressUnit());
    const ShearData data = ShearDataOf(document);
    return DrawShearChart(plots, FitShearView(plots, settings, data), settings, data);
}

// The shear chart with its legend: the plots', then the shear data's.
Figure ShearFigureOf(const ChartDocument& document, const ChartLook& look)
{
    const ShearChart chart = ShearChartOf(document);
    // The legend takes the drawn chart's scale, so its entries match what was fitted.
    return ShearFigure(chart, ShearLegendEntries(PlotsInUnit(document.plots(), document.stressUnit()), document.stressUnit(),
                                                 ShearDataOf(document), chart.scale),
                       look);
}

} // namespace

std::optional<Message> WriteChartOutput(const Request& request, const ChartDocument& document, QTextStream& out)
{
    const ChartLook look = DocumentLook(document);
    const Figure figure =
        request.shearView
            ? ShearFigureOf(document, look)
            : ChartFigure(document, look);
    std::optional<QString> failure;
    if (request.output == kStandardStream) {
        // Whole before it goes out, so that a chart that cannot be made leaves standard output empty.
        QBuffer chart;
        chart.open(QIODevice::WriteOnly);
        // The format is read only on this path, so a request writing the chart to standard output
        // must carry one.
        failure = WriteFigure(figure, *request.format, chart, kStandardOutputName, request.pngDpi);
        if (!failure)
            WriteBytes(out, chart.data());
    } else {
        failure = ExportFigure(figure, request.output, request.pngDpi);
    }
    if (failure)
        return Message{failure->toStdString(), "Export error"};
    return std::nullopt;
}

std::optional<Message> WriteDataOutput(const Request& request, const ChartDocument& document, QTextStream& out)
{
    // The shear CSV reuses the fitted shear chart; the stress CSV needs only the plots and unit.
    const std::string csv =
        request.shearView ? ShearDataCsv(PlotsInUnit(document.plots(), document.stressUnit()), ShearChartOf(document))
                          : ChartDataCsv(document.plots(), document.stressUnit());
    if (request.data == kStandardStream) {
        // A write that standard output refuses is not caught here; the run's end reads it from the
        // stream.
        WriteBytes(out, QByteArray::fromStdString(csv));
        return std::nullopt;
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
        return Message{FileWriteFailureText(ShownPath(request.data).toStdString(), *reason), "Export error"};
    return std::nullopt;
}

} // namespace tq::cli
