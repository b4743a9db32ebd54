/*
 * Tests the command line's rock-mass options by running render in-process and checking standard
 * output, standard error, the exit code and the chart file it writes. The rows show how the order
 * of options matters: settings given before a --ghb apply to it and to the ones after it, and
 * --ghb-mc uses the last --ghb with the settings it had then. Also checked here are the SVG lines
 * for a cutoff, the moduli in JSON, refused values that still give a chart, usage errors that
 * write nothing, and the help text.
 */
#include "command_line_runs.h"
#include "svg_chart_reader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cmath>

using namespace tq;

namespace {

using Outcome = CommandLineOutcome;

// Puts render in front and the -o output path at the end, so each row's options run in the order
// they are listed.
Outcome Run(QStringList options, const QString& output)
{
    return RunInProcess(QStringList{"render"} + options + QStringList{"-o", output});
}

// A file that cannot be opened gives an empty SvgChart, and the checks that follow then fail.
SvgChart ReadSvgFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? ReadSvgChart(file.readAll()) : SvgChart{};
}

// Standard output for --ghb 50,10,45,0 under the default settings. Several rows build their
// expected output from this text.
const QString kWorkedExample = "mb 1.4026\n"
                               "s 0.0022181\n"
                               "a 0.50809\n"
                               "Tensile strength -0.079073\n"
                               "Uniaxial compressive strength 2.2413\n"
                               "Global strength 7.8098\n"
                               "Rock mass modulus simplified 6138.3\n";
// What --ghb-mc prints for that rock mass when it is treated as a tunnel at depth 100.
const QString kWorkedTunnel = "Sigma3 max 1.3525\n"
                              "Equivalent cohesion 0.5834\n"
                              "Equivalent friction angle 47.155\n"
                              "Saai 81.2489\n"
                              "Cohesion 0.5834\n"
                              "Friction angle 47.1554\n";

} // namespace

class RockMassCommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // The settings come before the --ghb they apply to and stay in force; --ghb-mc takes the
    // last --ghb as it was given.
    void printsTheRockMassAndItsEquivalentLine_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("out");
        QTest::newRow("worked example as a tunnel")
            << QStringList{"--ghb-application", "tunnel", "--ghb-depth", "100", "--ghb", "50,10,45,0", "--ghb-mc"}
            << kWorkedExample + kWorkedTunnel;
        // The first --ghb, with D 1, prints its own values. The second, with D 0, keeps the tunnel
        // and depth settings and so matches the worked tunnel output.
        QTest::newRow("settings stay in force")
            << QStringList{"--ghb-depth", "100", "--ghb-application", "tunnel", "--ghb", "50,10,45,1", "--ghb", "50,10,45,0",
                           "--ghb-mc"}
            << "mb 0.19672\ns 0.00010446\na 0.50809\nTensile strength -0.026552\n"
               "Uniaxial compressive strength 0.47453\nGlobal strength 2.8363\n"
               "Rock mass modulus simplified 334.64\n" +
                   kWorkedExample + kWorkedTunnel;
        // The tunnel and depth come after the --ghb, so the equivalent line is worked out without
        // them and gives a different sigma3 max, 12.5.
        QTest::newRow("settings after the --ghb wait for the next")
            << QStringList{"--ghb", "50,10,45,0", "--ghb-application", "tunnel", "--ghb-depth", "100", "--ghb-mc"}
            << kWorkedExample + "Sigma3 max 12.5\nEquivalent cohesion 2.2982\nEquivalent friction angle 29.043\n"
                                "Saai 70.8949\nCohesion 2.2982\nFriction angle 29.0429\n";
        // Typing the sigma3 max that the tunnel produced, 1.3525, gives the same equivalent line
        // as the tunnel row.
        QTest::newRow("typed sigma3 max") << QStringList{"--ghb-sig3max", "1.3525", "--ghb", "50,10,45,0", "--ghb-mc"}
                                          << kWorkedExample + kWorkedTunnel;
        // Ei and MR replace each other; Hoek and Diederichs's forms, worked out separately.
        QTest::newRow("intact modulus")
            << QStringList{"--ghb-mr", "300", "--ghb-ei", "20000", "--ghb", "50,10,45,0", "--ghb-mr", "400", "--ghb",
                           "50,10,45,0", "--ghb-mr", "none", "--ghb", "50,10,45,0"}
            << kWorkedExample + "Intact modulus 20000\nRock mass modulus 4473\n" + kWorkedExample +
                   "Intact modulus 20000\nRock mass modulus 4473\n" + kWorkedExample;
        // GSI 0 with D 1 makes s small enough to be printed in exponent form.
        QTest::newRow("tiny values in exponent form")
            << QStringList{"--ghb", "50,10,0,1"}
            << "mb 0.0079049\ns 5.7777E-08\na 0.66645\nTensile strength -0.00036545\n"
               "Uniaxial compressive strength 0.00074991\nGlobal strength 0.11839\n"
               "Rock mass modulus simplified 5.6336\n";
    }
    void printsTheRockMassAndItsEquivalentLine()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, out);
        QTemporaryDir dir;
        const Outcome outcome = Run(options, dir.filePath("c.svg"));
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, kExitSuccess);
        QCOMPARE(outcome.out, out);
    }

    // The cutoff right of the tensile point starts the curve with its segment, in the pen.
    void cutoffAndPen()
    {
        QTemporaryDir dir;
        const Outcome outcome =
            Run({"--colour", "Red", "--ghb-cutoff", "0.5", "--ghb", "150,32,60,0", "--ghb-cutoff", "none", "--colour", "Blue",
                 "--ghb", "150,32,60,0"},
                dir.filePath("c.svg"));
        QCOMPARE(outcome.exitCode, kExitSuccess);
        const SvgChart svg = ReadSvgFile(dir.filePath("c.svg"));
        // The expected top of the cutoff segment: the curve's sigma1 at sigma3 0.5 for SIGCI 150,
        // multiplied by -34. The segment stands at x 17, which is 0.5 times 34.
        const double top = -34 * (0.5 + 150 * std::pow(7.66883316614 * 0.5 / 150 + 0.011743628457, 0.502840500848));
        QVERIFY(ContainsLine(svg, QLineF(17, 0, 17, top)));
        QVERIFY(svg.strokes.contains("#ff0000") && svg.strokes.contains("#0000c0"));
        // The second curve, without a cutoff, starts on the sigma3 axis left of sigma1's.
        const qsizetype firstBlue = svg.strokes.indexOf("#0000c0");
        QVERIFY(std::abs(svg.lines[firstBlue].y1()) < 0.5 && svg.lines[firstBlue].x1() < -7);
    }

    // In JSON the moduli in full, with Ei as given.
    void modulusInJson()
    {
        const Outcome outcome = RunInProcess({"render", "--ghb-ei", "20000", "--ghb", "50,10,45,0", "--json"});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // The first entry of the results array holds the inputs as they were typed and the outputs
        // as numbers.
        const QJsonObject result = QJsonDocument::fromJson(outcome.outBytes).object()["results"].toArray()[0].toObject();
        QCOMPARE(result["inputs"].toObject()["Ei"].toString(), "20000");
        const QJsonObject outputs = result["outputs"].toObject();
        // A relative error below 1e-13 asks for the full double value, not the rounded value
        // printed in text.
        QVERIFY(std::fabs(outputs["rock_mass_modulus_simplified"].toDouble() / 6138.3107403492195 - 1) < 1e-13);
        QCOMPARE(outputs["intact_modulus"].toDouble(), 20000.0);
        QVERIFY(std::fabs(outputs["rock_mass_modulus"].toDouble() / 4472.998670044386 - 1) < 1e-13);
    }

    void messagesGoToStandardError_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The same refusal is printed twice: once for the --ghb and once for the --ghb-mc that
        // uses it. Nothing goes to standard output.
        QTest::newRow("refused value") << QStringList{"--ghb", "50,10,101,0", "--ghb-mc"} << ""
                                       << "Rock mass: GSI must be between 0 and 100\n"
                                          "Rock mass: GSI must be between 0 and 100\n";
        QTest::newRow("refused depth") << QStringList{"--ghb-application", "slope", "--ghb-depth", "-5", "--ghb", "50,10,45,0",
                                                      "--ghb-mc"}
                                       << kWorkedExample << "Rock mass: H must be above 0\n";
        QTest::newRow("refused modulus ratio")
            << QStringList{"--ghb-mr", "0", "--ghb", "50,10,45,0"} << kWorkedExample << "Rock mass: MR must be above 0\n";
        QTest::newRow("chart too small") << QStringList{"--sig1-max", "0.001", "--sig3-max", "0.001", "--ghb", "50,10,45,0"}
                                         << kWorkedExample
                                         << "Rock mass: No part of the rock mass curve lies inside the chart\n";
    }
    // Every row refuses something, yet the chart file is still written; the exit code only says
    // that a message was shown.
    void messagesGoToStandardError()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const Outcome outcome = Run(options, dir.filePath("c.png"));
        QCOMPARE(outcome.err, err);
        QCOMPARE(outcome.out, out);
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QVERIFY(QFile::exists(dir.filePath("c.png")));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("problem");
        QTest::newRow("tunnel without a depth") << QStringList{"--ghb-application", "tunnel", "--ghb", "50,10,45,0"}
                                                << "--ghb-application tunnel needs --ghb-depth H before --ghb";
        QTest::newRow("slope with the depth too late")
            << QStringList{"--ghb-application", "slope", "--ghb", "50,10,45,0", "--ghb-depth", "30"}
            << "--ghb-application slope needs --ghb-depth H before --ghb";
        QTest::newRow("equivalent line without a rock mass") << QStringList{"--ghb-mc", "--ghb", "50,10,45,0"}
                                                             << "--ghb-mc needs a --ghb before it";
        QTest::newRow("three values") << QStringList{"--ghb", "50,10,45"} << "--ghb needs four values SIGCI,MI,GSI,D, not '50,10,45'";
        QTest::newRow("unknown application") << QStringList{"--ghb-application", "cavern"}
                                             << "--ghb-application needs general, tunnel or slope, not 'cavern'";
    }
    // A usage error must not run anything: the exit code says so, the first line of standard error
    // names the problem, nothing is printed to standard output and no file is written.
    void usageErrors()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const Outcome outcome = Run(options, dir.filePath("c.svg"));
        QCOMPARE(outcome.exitCode, kExitUsageError);
        QCOMPARE(outcome.err.section('\n', 0, 0), "tolvane-quarnel: " + problem);
        QVERIFY(outcome.out.isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // Calls RunCommandLine directly, with streams that write into the outcome's strings, and looks
    // for each rock-mass option with its argument name in the help.
    void helpListsTheOptions()
    {
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        QCOMPARE(RunCommandLine({"--help"}, out, err), kExitSuccess);
        for (const char* option : {"--ghb SIGCI,MI,GSI,D", "--ghb-cutoff T", "--ghb-sig3max V", "--ghb-application A",
                                   "--ghb-depth H", "--ghb-unit-weight G", "--ghb-ei EI", "--ghb-mr MR", "--ghb-mc"})
            QVERIFY2(outcome.out.contains(option), option);
    }
};

// Runs draw charts, and Qt's font and text drawing needs a QGuiApplication; QTest::qExec then runs
// the slots with the given arguments.
int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    RockMassCommandLineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_rock_mass_command_line.moc"
