// Every registered criterion walked through what goes through its entry: its command-line option
// plots it, the legend names it, the chart data writes its parameters, a redraw draws it again the
// same, and a project keeps it, byte for byte when saved again.

#include "command_line_runs.h"
#include "core/criteria/barton_bandis.h"
#include "core/criteria/power_curve.h"
#include "core/criteria/registry/registry.h"
#include "core/document/chart_data.h"
#include "core/document/plot_legend.h"
#include "core/document/shear_view.h"
#include "document_fixture.h"
#include "fit_checks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <map>

using namespace tq;

namespace {

// How each criterion is plotted from the command line, and the start of its legend's words.
struct Walk {
    QStringList arguments;
    QString legendStart;
};

const std::map<std::string, Walk>& Walks()
{
    static const std::map<std::string, Walk> walks{
        {"mohr-coulomb", {{"--mc-cutoff", "-5", "--mc", "100,4"}, "Mohr-Coulomb \u03c3c 100, q 4 (c 25 MPa"}},
        {"hoek-brown", {{"--hb-cutoff", "-2", "--hb", "100,10,1"}, "Hoek-Brown \u03c3c 100, m 10, s 1, T \u22122"}},
        {"rock-mass", {{"--ghb", "100,10,60,0"}, "Generalized Hoek-Brown \u03c3ci 100, mi 10, GSI 60, D 0"}},
        {"barton-bandis", {{"--barton-bandis", "10,100,30"}, "Barton-Bandis JRC 10, JCS 100 MPa, \u03c6r 30\u00b0"}},
        {"power-curve", {{"--power-curve", "1.2,0.7,0.3,0"}, "Power curve \u03c4 = 1.2 (\u03c3n + 0)^0.7 + 0.3"}},
    };
    return walks;
}

// Exact tests of each fitted criterion, the values its fit is given, and the values a plot of the
// fit takes (the criterion's own, or the boxes it types).
struct FitWalk {
    std::function<double(double)> tau;
    std::vector<double> given;
    std::vector<double> plotted;
};

const std::map<std::string, FitWalk>& FitWalks()
{
    const double sine = std::sin(35 * M_PI / 180);
    const double factor = (1 + sine) / (1 - sine);
    static const std::map<std::string, FitWalk> walks{
        {"mohr-coulomb",
         {[](double s) { return 0.5 + s * std::tan(35 * M_PI / 180); }, {}, {2 * 0.5 * std::sqrt(factor), factor}}},
        {"barton-bandis", {[](double s) { return BartonBandisTau({12, 80, 28}, s); }, {80}, {12, 80, 28}}},
        {"power-curve", {[](double s) { return PowerCurveTau({1.2, 0.7, 0.3, 0}, s); }, {}, {1.2, 0.7, 0.3, 0}}},
    };
    return walks;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class CriteriaRegistryTest : public QObject {
    Q_OBJECT
private slots:
    void everyCriterionThroughItsEntry_data()
    {
        QTest::addColumn<QString>("name");
        for (const CriterionEntry* criterion : Criteria())
            QTest::newRow(criterion->name.c_str()) << QString::fromStdString(criterion->name);
    }

    void everyCriterionThroughItsEntry()
    {
        QFETCH(QString, name);
        const CriterionEntry* criterion = CriterionNamed(name.toStdString());
        QVERIFY(criterion);
        const auto walk = Walks().find(criterion->name);
        QVERIFY2(walk != Walks().end(), "a registered criterion this test does not walk yet");

        // Its option plots it.
        QTemporaryDir dir;
        const QString project = dir.filePath("chart.tqchart");
        const QString data = dir.filePath("chart.csv");
        const CommandLineOutcome run =
            RunInProcess(QStringList{"render"} + walk->second.arguments + QStringList{"--save-project", project, "--data", data, "--json"});
        QCOMPARE(run.exitCode, kExitSuccess);
        const QJsonArray results = QJsonDocument::fromJson(run.outBytes).object()["results"].toArray();
        QVERIFY(!results.isEmpty());
        const QJsonObject plotted = results.first().toObject();
        QCOMPARE(plotted["kind"].toString(), QString::fromStdString(criterion->dataName));
        QCOMPARE(plotted["outputs"].toObject()["plotted"], QJsonValue(true));

        // The project keeps it under its entry.
        QStringList events;
        RecordingSink messages(events);
        FakeFileWriter writer;
        ChartDocument document(messages, writer);
        QVERIFY(document.openProject(project.toStdString()));
        QCOMPARE(document.plots().size(), std::size_t(1));
        const RememberedPlot& plot = document.plots().front();
        QCOMPARE(plot.kind, RememberedPlot::Kind::Criterion);
        QCOMPARE(plot.criterion, criterion);
        QCOMPARE(plot.vertices.empty(), !criterion->drawPrincipal);

        // The legend in the shear view, and in the principal one where it is drawn there (a joint's
        // criterion is not).
        const std::vector<LegendEntry> legend = ShearLegendEntries(document.plots());
        QCOMPARE(legend.size(), std::size_t(1));
        QVERIFY2(QString::fromStdString(legend.front().text).startsWith(walk->second.legendStart), legend.front().text.c_str());
        QCOMPARE(LegendEntries(document.plots()), criterion->drawPrincipal ? legend : std::vector<LegendEntry>());

        // The chart data of the reopened project is the run's, its rows named by the entry: in
        // the view the criterion is drawn in.
        const std::string csv = ChartDataCsv(document.plots());
        QCOMPARE(QByteArray::fromStdString(csv), ReadAll(data));
        const ShearViewSettings settings;
        const std::string rows = criterion->drawPrincipal
                                     ? csv
                                     : ShearDataCsv(document.plots(), DrawShearChart(document.plots(),
                                                                                     FitShearView(document.plots(), settings),
                                                                                     settings));
        const std::string row = "\r\n1," + criterion->dataName + "," + PlotParameters(plot) + ",";
        QVERIFY2(rows.find(row) != std::string::npos, rows.c_str());

        // A redraw draws the same line again, and again the same, without a message.
        const std::vector<StressPoint> vertices = plot.vertices;
        document.redrawAtCurrentScale();
        QCOMPARE(document.plots().front().vertices, vertices);
        const PrimitiveList redrawn = document.surface().primitives();
        document.redrawAtCurrentScale();
        QCOMPARE(document.surface().primitives(), redrawn);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.messages.join('\n')));

        // Saved again, the project is the same file.
        const QString again = dir.filePath("again.tqchart");
        QCOMPARE(RunInProcess({"render", "--project", project, "--save-project", again}).exitCode, kExitSuccess);
        QCOMPARE(ReadAll(again), ReadAll(project));
    }

    // Every criterion with a fit of the shear data gives back, through its entry, the values its
    // exact tests were made from, and a plot of the fit is a plot of the criterion.
    void everyFitThroughItsEntry_data()
    {
        QTest::addColumn<QString>("name");
        for (const CriterionEntry* criterion : Criteria())
            if (criterion->shearFit)
                QTest::newRow(criterion->name.c_str()) << QString::fromStdString(criterion->name);
    }

    void everyFitThroughItsEntry()
    {
        QFETCH(QString, name);
        const CriterionEntry* criterion = CriterionNamed(name.toStdString());
        QVERIFY(criterion && criterion->shearFit);
        const auto walk = FitWalks().find(criterion->name);
        QVERIFY2(walk != FitWalks().end(), "a fitted criterion this test does not walk yet");
        ShearTests tests;
        std::size_t line = 0;
        for (const double sigmaN : {0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 8.0, 10.0})
            tests.add({sigmaN, walk->second.tau(sigmaN), PointType::I, ++line});

        const FittedShear fit = Fitted(criterion->shearFit->fit(tests, walk->second.given));
        QCOMPARE(fit.plotted.size(), walk->second.plotted.size());
        for (std::size_t i = 0; i < fit.plotted.size(); ++i)
            QVERIFY_NEAR(fit.plotted[i], walk->second.plotted[i], 1e-8);
        QVERIFY_NEAR(fit.quality.r2, 1, 1e-12);
        QCOMPARE(fit.quality.points, tests.count());
        for (const ShearFitValue& value : fit.values)
            QVERIFY2(value.fitted == value.spread.has_value(), value.name.c_str());

        QStringList events;
        RecordingSink messages(events);
        FakeFileWriter writer;
        ChartDocument document(messages, writer);
        QVERIFY(document.useAndPlotShearFit(*criterion, fit));
        QCOMPARE(document.plots().back().criterion, criterion);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.messages.join('\n')));
    }

    // Typed values in another unit: each stress as a stress box converts it (and back to the typed
    // text), a power curve's a with b once all four are numbers; texts that are no numbers stay.
    void typedTextsInAnotherUnit_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("inKpa");
        QTest::newRow("joint") << "barton-bandis" << QStringList{"12.34567", "100", "30"}
                               << QStringList{"12.34567", "100000", "30"};
        QTest::newRow("joint, JCS alone") << "barton-bandis" << QStringList{"", "0.03", "x"}
                                          << QStringList{"", "30", "x"};
        QTest::newRow("power curve") << "power-curve" << QStringList{"1.2", "0.5", "0.3", "0"}
                                     << QStringList{"37.94733", "0.5", "300", "0"};
        QTest::newRow("power curve without b") << "power-curve" << QStringList{"1.2", "", "0.3", "1"}
                                               << QStringList{"1.2", "", "300", "1000"};
    }
    void typedTextsInAnotherUnit()
    {
        QFETCH(QString, criterion);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, inKpa);
        const CriterionEntry* entry = CriterionNamed(criterion.toStdString());
        QVERIFY(entry);
        std::vector<std::string> texts;
        for (const QString& text : typed)
            texts.push_back(text.toStdString());
        const std::vector<std::string> converted = CriterionTextsIn(*entry, texts, StressUnit::MPa, StressUnit::KPa);
        QStringList shown;
        for (const std::string& text : converted)
            shown << QString::fromStdString(text);
        QCOMPARE(shown, inKpa);
        QCOMPARE(CriterionTextsIn(*entry, texts, StressUnit::MPa, StressUnit::MPa), texts);
        QVERIFY(CriterionTextsIn(*entry, {}, StressUnit::MPa, StressUnit::Psi).empty()); // none typed yet
    }
};

QTEST_MAIN(CriteriaRegistryTest)
#include "test_criteria_registry.moc"
