// The shear view on the command line: --shear-at and its lines and JSON, --view shear for the
// chart and the data, --mogi, and their usage errors.

#include "command_line_runs.h"
#include "render/chart_painter.h"
#include "svg_chart_reader.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tq;
using Outcome = CommandLineOutcome;

namespace {

// Writes three tests to lab.txt, one per CRLF line as sigma1, sigma3 and type. Their Mohr circles
// are (100, 0): centre 50, radius 50; (140, 10): 75 and 65; (180, 20): 100 and 80. The QFile
// closes and flushes when the function returns, before the path is used.
QString PointsFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("lab.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("100\t0\ti\r\n140\t10\tb\r\n180\t20\tf\r\n");
    return path;
}

} // namespace

// Each slot runs the program through RunInProcess and checks the outcome's exit code together with
// its out, outBytes or err text.
class ShearCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // The line at sigma_n = 50: tau = 25 + 0.75*50 = 62.5, its own phi and c. The curve
    // UCS 100, m 10, s 1 touches sigma_n = 50 at sigma3 = 17.2117, where k = 1 + 500/sqrt(1000 sigma3 + 10000):
    // tau = 65.831, phi_i = atan((k - 1)/(2 sqrt(k))) = 37.047 degrees, c_i = 28.089. Plot 2, the
    // points, has no envelope.
    void shearAtPrintsEveryEnvelope()
    {
        QTemporaryDir dir;
        // Plots are numbered in the order their options come: --mc is 1, --points 2 and --hb 3.
        // That is why the expected text goes from Envelope 1 to Envelope 3.
        const Outcome outcome = RunInProcess({"render", "--mc", "100,4", "--points", PointsFile(dir), "--hb", "100,10,1",
                                              "--shear-at", "50", "--data", dir.filePath("d.csv")});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // Envelope 1 worked out: K = 4 gives sin(phi) = 0.6, so phi = 36.87 degrees. Then c =
        // 100/(2*2) = 25 and tau = 25 + 0.75*50 = 62.5.
        const QString expected = "Envelope 1\nNormal stress 50\nShear stress 62.5\nInstantaneous friction angle 36.87\n"
                                 "Instantaneous cohesion 25\nEnvelope 3\nNormal stress 50\nShear stress 65.831\n"
                                 "Instantaneous friction angle 37.047\nInstantaneous cohesion 28.089\n";
        // Only the end of the output is checked, where the shear block comes; lines printed before
        // it are not compared.
        QVERIFY2(outcome.out.endsWith(expected), qPrintable(outcome.out));
    }

    void shearAtInJsonInFull()
    {
        // With --hb alone the curve is plot 1, the only entry in the envelopes array.
        const Outcome outcome = RunInProcess({"render", "--hb", "100,10,1", "--shear-at", "50", "--json"});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // The shear-at step is the last entry in results, so last() picks it whatever steps come
        // before.
        const QJsonArray steps = QJsonDocument::fromJson(outcome.outBytes).object()["results"].toArray();
        const QJsonObject step = steps.last().toObject();
        QCOMPARE(step["kind"].toString(), QString("shear-at"));
        const QJsonObject envelope = step["outputs"].toObject()["envelopes"].toArray().first().toObject();
        QCOMPARE(envelope["plot"].toInt(), 1);
        QCOMPARE(envelope["normal_stress"].toDouble(), 50.0);
        // The JSON keeps full doubles, so these are compared to 1e-9 rather than to the
        // five-figure text of the line output.
        QVERIFY(std::fabs(envelope["shear_stress"].toDouble() - 65.83065588186221) < 1e-9);
        QVERIFY(std::fabs(envelope["friction_angle"].toDouble() - 37.04688199206488) < 1e-9);
        QVERIFY(std::fabs(envelope["cohesion"].toDouble() - 28.088769764103965) < 1e-9);
    }

    // Left of the tensile end (sigma3 = -10 for this curve, with its cutoff below it).
    void shearAtWhereNoEnvelopeReaches()
    {
        // For UCS 100, m 10, s 1 the tensile end is sigma3 = -10. The cutoff at -20 lies left of
        // it, so the curve starts at -10 and -12 is beyond every envelope. The refusal goes to err
        // with kExitMessageShown, not as a usage error.
        const Outcome outcome = RunInProcess({"render", "--hb-cutoff", "-20", "--hb", "100,10,1", "--shear-at", "-12", "--json"});
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QCOMPARE(outcome.err, QString("Shear stress: No envelope plotted reaches a normal stress of -12 MPa\n"));
    }

    // The shear figure instead of the principal chart, and its numbers: each envelope's vertices
    // from its tensile end, each test by its circle's top.
    void viewShearWritesTheShearChartAndData()
    {
        QTemporaryDir dir;
        const Outcome outcome = RunInProcess({"render", "--view", "shear", "--mc", "100,4", "--points", PointsFile(dir),
                                              "-o", dir.filePath("c.svg"), "--data", dir.filePath("d.csv")});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        QFile svgFile(dir.filePath("c.svg"));
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        // SvgUnits::Shear reads the file in the shear chart's coordinates rather than the
        // principal chart's.
        const SvgChart svg = ReadSvgChart(svgFile.readAll(), {}, SvgUnits::Shear);
        QCOMPARE(svg.viewBox, QSizeF(560, 342));
        QVERIFY(svg.texts.contains("300")); // sigma_n to 300, tau to 180, fitted to the circles and the line
        QFile data(dir.filePath("d.csv"));
        QVERIFY(data.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(data.readAll()).split("\r\n");
        QCOMPARE(rows.first(), QString("plot,criterion,parameters,sigma_n,tau"));
        // The Mohr-Coulomb line starts at its cutoff T = 0 on the sigma_n axis: the circle of
        // sigma1 = 100 begins at (0, 0).
        QCOMPARE(rows[1], QString("1,mohr-coulomb,R=100 K=4 T=0,0,0"));
        // Each test is written as the top of its circle, (centre, radius): 50,50, 75,65 and
        // 100,80. The trailing empty item comes from the final CRLF.
        QCOMPARE(rows.mid(rows.size() - 4), QStringList({"2,points,i,50,50", "2,points,b,75,65", "2,points,f,100,80", ""}));
    }

    void mogiOnThePrincipalChart()
    {
        QTemporaryDir dir;
        const Outcome outcome = RunInProcess({"render", "--mogi", "-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        QFile file(dir.filePath("c.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const SvgChart svg = ReadSvgChart(file.readAll());
        // A segment from the origin whose ends stand in the ratio 6800/2000 = 3.4, the same
        // sigma1/sigma3 ratio MogiSegment's tests use.
        QVERIFY(ContainsLine(svg, QLineF(0, 0, 2000, -6800)));
        QVERIFY(svg.strokes.contains("#808080"));
    }

    // Each row holds the options placed after "render" and the first line expected on err.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("problem");
        QTest::newRow("view") << QStringList{"--view", "oblique"} << "--view needs principal or shear, not 'oblique'";
        QTest::newRow("shear-at") << QStringList{"--shear-at", "50 MPa"}
                                  << "--shear-at needs a normal stress in MPa, not '50 MPa'";
        // 1e999 overflows a double to infinity and is refused the same way as text carrying a
        // unit.
        QTest::newRow("infinite") << QStringList{"--shear-at", "1e999"} << "--shear-at needs a normal stress in MPa, not '1e999'";
    }
    void usageErrors()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        // -o is always given, so the only fault in the command is the option under test.
        const Outcome outcome = RunInProcess(QStringList{"render"} + options + QStringList{"-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.exitCode, kExitUsageError);
        // section keeps the first line of err, which is prefixed with the program's name.
        QCOMPARE(outcome.err.section('\n', 0, 0), "tolvane-quarnel: " + problem);
    }

    void helpListsTheOptions()
    {
        const Outcome outcome = RunInProcess({"--help"});
        for (const char* option : {"--view V", "--shear-at SIGMA_N", "--mogi"})
            QVERIFY2(outcome.out.contains(option), option);
    }
};

int main(int argc, char* argv[])
{
    // main is written out so that a QGuiApplication exists for as long as qExec runs the slots.
    QGuiApplication application(argc, argv);
    ShearCommandLineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shear_command_line.moc"
