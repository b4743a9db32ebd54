#include "cli/command_line.h"

#include "cli/argument_files.h"
#include "cli/chart_outputs.h"
#include "cli/file_steps.h"
#include "cli/option_table.h"
#include "cli/parse_arguments.h"
#include "cli/run_report.h"
#include "cli/run_steps.h"
#include "cli/standard_streams.h"
#include "core/document/chart_document.h"
#include "core/version.h"
#include "render/atomic_write.h"
#include "render/native_path.h"

#include <QTextStream>

#include <exception>
#include <filesystem>
#include <system_error>
#include <variant>

namespace tq {

using namespace cli;

namespace {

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

// What a step gave: its refusal shown, as the window would show it, then its values reported.
// Nothing when the run goes on; the exit code of a usage error that ends it.
std::optional<int> Report(StepOutcome outcome, QTextStream& err, RunReport& report)
{
    if (outcome.refusal) {
        if (outcome.refusal->exitCode == kExitUsageError)
            return ReportUsageError(QString::fromStdString(outcome.refusal->message.text), err, report);
        report.show(outcome.refusal->message);
    }
    if (outcome.result)
        report.add(*outcome.result);
    return std::nullopt;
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
    // Only a chart of stresses is painted from what the steps draw; the shear view is drawn from
    // the plots, the data and projects are written from them.
    if (request.output.isEmpty() || request.shearView)
        document.surface().keepNothing();
    Run run{document, report};
    try {
        if (!request.project.isEmpty())
            Report(RunOpenProject(run, request.project), err, report);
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
            if (const std::optional<int> ended = Report(RunStep(run, step), err, report))
                return *ended;
        }
        if (!request.output.isEmpty())
            if (const auto failure = WriteChartOutput(request, document, out))
                report.show(*failure);
        if (!request.data.isEmpty())
            if (const auto failure = WriteDataOutput(request, document, out))
                report.show(*failure);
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
