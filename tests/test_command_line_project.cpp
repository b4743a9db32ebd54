// The command line and chart projects: --project opens one before every other step, the steps
// then act on it, --save-project writes the chart as it stands, and a project the window saved
// renders as the window exports it.

#include "core/criteria/registry/registry.h"
#include "command_line_runs.h"
#include "document_fixture.h"

#include "core/document/project_file.h"
#include "render/atomic_write.h"
#include "render/chart_export.h"

#include <QFile>
#include <QImage>

using namespace tq;

namespace {

std::string ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// A chart as the window would leave it: two envelopes on either side of an axis move, points,
// a stale scale and the legend.
void DrawWindowChart(ChartDocument& document)
{
    document.setParameterText(ParameterBox::TensionCutoffMc, "-10");
    document.setLineColourText("Blue");
    document.chooseLineWidth("2");
    document.setParameterText(ParameterBox::RockmassStrength, "100");
    document.setParameterText(ParameterBox::StrengthFactor, "4");
    document.plotMohrCoulomb();
    document.moveAxisRight();
    document.setLineColourText("Red");
    document.setParameterText(ParameterBox::Ucs, "100");
    document.setParameterText(ParameterBox::HoekBrownM, "10");
    document.setParameterText(ParameterBox::HoekBrownS, "1");
    document.plotHoekBrown();
    document.importPoints("100\t50\ti\r\n150\t20\tb\r\n", "/lab/table.csv", ChartDocument::ImportMode::Replace);
    document.choosePointSize("3");
    document.plotPoints();
    document.setMaximumText(ChartMaximum::Sig1, "300");
    document.setLegendShown(true);
}

} // namespace

class CommandLineProjectTest : public QObject {
    Q_OBJECT
private slots:
    void projectSavedByTheWindowRendersAsTheWindowExports();
    void projectOpensFirstAndTheOptionsActOnIt();
    void refusedProjectIsAMessage();
    void projectGivenTwiceIsAUsageError();
    void projectSavedOverItselfButNeverOverwrittenByTheChart();
};

void CommandLineProjectTest::projectSavedByTheWindowRendersAsTheWindowExports()
{
    QTemporaryDir dir;
    QStringList events;
    RecordingSink sink(events);
    AtomicFileWriter writer;
    ChartDocument window(sink, writer);
    DrawWindowChart(window);
    const QString project = dir.filePath("chart.tqchart");
    QVERIFY(window.saveProject(project.toStdString()));
    const QString exported = dir.filePath("window.png");
    QCOMPARE(ExportChart(window, exported, 120, DocumentLook(window)), std::nullopt);

    const QString rendered = dir.filePath("render.png");
    const CommandLineOutcome outcome = RunInProcess({"render", "--project", project, "--dpi", "120", "-o", rendered});
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.exitCode, std::optional<int>(kExitSuccess));
    const QImage fromWindow(exported);
    QVERIFY(!fromWindow.isNull());
    QVERIFY(QImage(rendered) == fromWindow);

    // Saved again by the command line, the project is the same file.
    const QString again = dir.filePath("again.tqchart");
    QCOMPARE(RunInProcess({"render", "--project", project, "--save-project", again}).exitCode,
             std::optional<int>(kExitSuccess));
    QCOMPARE(ReadAll(again), ReadAll(project));
}

void CommandLineProjectTest::projectOpensFirstAndTheOptionsActOnIt()
{
    QTemporaryDir dir;
    QStringList events;
    RecordingSink sink(events);
    AtomicFileWriter writer;
    ChartDocument window(sink, writer);
    DrawWindowChart(window);
    const QString project = dir.filePath("chart.tqchart");
    QVERIFY(window.saveProject(project.toStdString()));

    // --project stands last, yet opens first: the Mohr-Coulomb line is drawn on the opened chart,
    // and the project saved before the Hoek-Brown plot lacks it.
    const QString middle = dir.filePath("middle.tqchart");
    const QString last = dir.filePath("last.tqchart");
    const CommandLineOutcome outcome =
        RunInProcess({"render", "--colour", "green", "--mc", "50,2", "--save-project", middle, "--hb", "80,5,1",
                      "--save-project", last, "--project", project});
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.exitCode, std::optional<int>(kExitSuccess));
    const auto read = [](const QString& path) { return std::get<DocumentState>(ReadProject(ReadAll(path))); };
    const DocumentState atMiddle = read(middle);
    const DocumentState atLast = read(last);
    QCOMPARE(atMiddle.plots->size(), window.plots().size() + 1);
    QCOMPARE(atLast.plots->size(), window.plots().size() + 2);
    QCOMPARE(atMiddle.plots->back().criterion, CriterionNamed("mohr-coulomb"));
    QCOMPARE(atMiddle.plots->back().pen.lineColour, std::string("49152")); // Green
    QCOMPARE(atLast.plots->back().criterion, CriterionNamed("hoek-brown"));
    QCOMPARE(atLast.maxima[0], std::string("300"));
    QVERIFY(atLast.legendShown);
    QCOMPARE(*atLast.pointsText, window.pointsText());
}

void CommandLineProjectTest::refusedProjectIsAMessage()
{
    QTemporaryDir dir;
    const QString project = dir.filePath("broken.tqchart");
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"tolvane-quarnel-chart\", \"version\": 7}");
    file.close();
    const QString chart = dir.filePath("chart.svg");
    const CommandLineOutcome outcome = RunInProcess({"render", "--project", project, "--mc", "100,4", "-o", chart});
    QCOMPARE(outcome.exitCode, std::optional<int>(kExitMessageShown));
    QCOMPARE(outcome.err, "Open project: The project " + project +
                              " could not be opened: it was written in a newer format (version 7); this program "
                              "reads version 1\n");
    // The run goes on from the start-up chart.
    QVERIFY(outcome.out.contains("Saai 75.9638"));
    QVERIFY(QFile::exists(chart));
}

void CommandLineProjectTest::projectGivenTwiceIsAUsageError()
{
    const CommandLineOutcome outcome = RunInProcess({"render", "--project", "a.tqchart", "--project", "b.tqchart", "-o", "x.png"});
    QCOMPARE(outcome.exitCode, std::optional<int>(kExitUsageError));
    QVERIFY(outcome.err.startsWith("tolvane-quarnel: --project can be given once\n"));
}

// The project is read whole before any step, so saving over it is the project's own Save; the
// chart or the data written over it would lose it, and is refused before anything is written.
void CommandLineProjectTest::projectSavedOverItselfButNeverOverwrittenByTheChart()
{
    QTemporaryDir dir;
    QStringList events;
    RecordingSink sink(events);
    AtomicFileWriter writer;
    ChartDocument window(sink, writer);
    DrawWindowChart(window);
    const QString project = dir.filePath("chart.tqchart");
    QVERIFY(window.saveProject(project.toStdString()));
    const std::string saved = ReadAll(project);

    const CommandLineOutcome overChart = RunInProcess({"render", "--project", project, "--data", project});
    QCOMPARE(overChart.exitCode, std::optional<int>(kExitMessageShown));
    QCOMPARE(overChart.err, "Export error: The file " + project + " is also read by this run\n");
    QCOMPARE(ReadAll(project), saved);

    const CommandLineOutcome resaved =
        RunInProcess({"render", "--project", project, "--mc", "50,2", "--save-project", project});
    QCOMPARE(resaved.exitCode, std::optional<int>(kExitSuccess));
    const DocumentState state = std::get<DocumentState>(ReadProject(ReadAll(project)));
    QCOMPARE(state.plots->size(), window.plots().size() + 1);
}

QTEST_MAIN(CommandLineProjectTest)
#include "test_command_line_project.moc"
