/*
 * Tests the program's command line by running argument lists and checking the exit code, standard
 * output and standard error as exact text, then reading back what the run wrote. Most cases run in
 * the test's own process through RunInProcess; programRendersWithoutDisplay starts the built
 * program through RunProgram. SVG charts are read by ReadSvgChart into lines, strokes, circles and
 * texts, so a plot is judged by the chart lines and dots it leaves, in chart units where y grows
 * negative upwards. Each case writes its points files and outputs into its own QTemporaryDir, and
 * refused runs must leave that directory empty.
 */
#include "command_line_runs.h"
#include "svg_chart_reader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace tq;

namespace {

using Outcome = CommandLineOutcome;

// Reads a chart SVG from disk. A file that cannot be opened gives an empty SvgChart, so a run that
// wrote nothing reads as a chart with no lines, circles or texts.
SvgChart ReadSvgFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? ReadSvgChart(file.readAll()) : SvgChart{};
}

// A heading, four intact points on sigma1 = 40 + 4.5*sigma3 (one far outside the chart), an empty
// line, and five broken points of intact Hoek-Brown rock with UCS 100 and m 10.
void WriteFitPoints(const QString& path)
{
    // Writes the fit points as tab-separated lines ending in CR LF. The intact points follow 40 +
    // 4.5·σ3: σ3 5 gives 62.5 and σ3 200 gives 940. The broken points follow σ3 + 100·√(10·σ3/100
    // + 1): σ3 5 gives 5 + 100·√1.5 = 127.474. QVERIFY here returns from this function only, not
    // from the calling test.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Sig1\tSig3\tType\r\n40\t0\ti\r\n62.5\t5\ti\r\n85\t10\ti\r\n940\t200\ti\r\n\r\n"
               "100\t0\tb\r\n127.47448713915890\t5\tb\r\n151.42135623730951\t10\tb\r\n193.20508075688772\t20\tb\r\n"
               "263.60679774997897\t40\tb\r\n");
}

// Standard output of `--mc 100,4`. The numbers agree with atan 4 in degrees (75.9638), 100 /
// (2·√4) = 25, and asin(3/5) in degrees (36.87).
const QString kMohrCoulombExample = "Saai 75.9638\nCohesion 25\nFriction angle 36.87\n";

} // namespace

// Each private slot is one Qt Test case; a slot with a matching `_data` slot runs once per row of
// that table.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // With no arguments the run returns no exit code and prints nothing, so the caller goes on to
    // open the window. A bare "render" is enough to run without one.
    void noArgumentsStartsTheWindow()
    {
        const Outcome outcome = RunInProcess({});
        QCOMPARE(outcome.exitCode, std::nullopt);
        QVERIFY(outcome.out.isEmpty() && outcome.err.isEmpty());
        QVERIFY(!RunsWithoutWindow({}));
        QVERIFY(RunsWithoutWindow({"render"}));
    }

    // Each row pairs the `--mc` value R,K with the exact three lines it must print.
    void mohrCoulombNumbers_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("printed");
        QTest::newRow("factor 4") << "100,4" << kMohrCoulombExample;
        // atan 3 = 71.565°, 50 / (2·√3) = 14.4338, and the angle is printed as 29.9999 rather than
        // 30, so the rounding of the printed value is part of what is held.
        QTest::newRow("rounded Saai") << "50,3" << "Saai 71.565\nCohesion 14.4338\nFriction angle 29.9999\n";
        // A factor below one still prints: asin((0.5 − 1) / (0.5 + 1)) = asin(−1/3) gives a
        // negative angle of −19.4713.
        QTest::newRow("factor below one") << "100,0.5" << "Saai 26.565\nCohesion 70.7108\nFriction angle -19.4713\n";
    }
    void mohrCoulombNumbers()
    {
        QFETCH(QString, values);
        QFETCH(QString, printed);
        QTemporaryDir dir;
        // An output file is required by render, so every run names one, and the SVG must exist
        // even though only the printed numbers are compared.
        const Outcome outcome = RunInProcess({"render", "--mc", values, "-o", dir.filePath("chart.svg")});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, kExitSuccess);
        QCOMPARE(outcome.out, printed);
        QVERIFY(QFile::exists(dir.filePath("chart.svg")));
    }

    // The options run in the order given, through the window's own boxes, arrows and lists: the
    // chart in the SVG is the one the window draws for the same steps.
    void optionsRunInOrder_data()
    {
        // `present` lists chart lines the SVG must hold and `absent` lists lines it must not hold,
        // as (x1, y1, x2, y2) in chart units.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QList<QLineF>>("present");
        QTest::addColumn<QList<QLineF>>("absent");
        // At the default scale σ1 100 lies at y −3400 and the top edge, y −6800, at σ1 200. The
        // `--mc 100,4` line meets that top at σ3 (200 − 100) / 4 = 25, which is x 850.
        const QLineF topEdge(0, -3400, 850, -6800);
        // A maximum set after the plot leaves the drawn line at the scale it was plotted with.
        QTest::newRow("maximum after the plot") << QStringList{"--mc", "100,4", "--sig1-max", "100"}
                                                << QList<QLineF>{topEdge} << QList<QLineF>{};
        // Set first, σ1 400 halves the vertical scale: the cutoff rises to σ1 100 at y −1700, and
        // the line meets the top at σ3 (400 − 100) / 4 = 75, which is x 2550.
        QTest::newRow("maximum before the plot") << QStringList{"--sig1-max", "400", "--mc", "100,4"}
                                                 << QList<QLineF>{{0, 0, 0, -1700}, {0, -1700, 2550, -6800}}
                                                 << QList<QLineF>{topEdge};
        // A cutoff of −10 sits at x −340. σ1 there is 100 + 4·(−10) = 60, which is y −2040, and
        // the line then runs on to the same top point at x 850.
        QTest::newRow("cutoff before the plot") << QStringList{"--mc-cutoff", "-10", "--mc", "100,4"}
                                                << QList<QLineF>{{-340, 0, -340, -2040}, {-340, -2040, 850, -6800}}
                                                << QList<QLineF>{topEdge};
        // Only the last shift, 1, counts. The σ1 axis moves to x 680, and the line runs from there
        // to x 1360 instead of from 0 to 850.
        QTest::newRow("shifted axis") << QStringList{"--axis-shift", "2", "--axis-shift", "1", "--mc", "100,4"}
                                      << QList<QLineF>{{680, 0, 680, -3400}, {680, -3400, 1360, -6800}}
                                      << QList<QLineF>{topEdge};
        // `--clear` removes the Mohr-Coulomb line, so only the Hoek-Brown cutoff up to σc 100
        // remains.
        QTest::newRow("clear") << QStringList{"--mc", "100,4", "--clear", "--hb", "100,10,1"}
                               << QList<QLineF>{{0, -3400, 0, 0}} << QList<QLineF>{topEdge};
        // Lines whose unused end lies far off the chart: sigma1 970 at the right end, sigma3 1000 at the top.
        QTest::newRow("steep line") << QStringList{"--mc", "120,8.5"} << QList<QLineF>{{0, -4080, 320, -6800}}
                                    << QList<QLineF>{};
        // The line meets the top at σ3 (200 − 100) / 20 = 5, which is x 170.
        QTest::newRow("steeper line") << QStringList{"--mc", "100,20"} << QList<QLineF>{{0, -3400, 170, -6800}}
                                      << QList<QLineF>{};
        // This line ends at the right edge, σ3 100, where σ1 is 100 + 0.1·100 = 110, which is y
        // −3740.
        QTest::newRow("flat line") << QStringList{"--mc", "100,0.1"} << QList<QLineF>{{0, -3400, 3400, -3740}}
                                   << QList<QLineF>{};
    }
    // The options stand between "render" and the output, so each row's order is exactly the order
    // the run sees.
    void optionsRunInOrder()
    {
        QFETCH(QStringList, options);
        QFETCH(QList<QLineF>, present);
        QFETCH(QList<QLineF>, absent);
        QTemporaryDir dir;
        // QCOMPARE and QVERIFY2 stop the test at the first line missed. The message gives that
        // line's ends.
        const Outcome outcome = RunInProcess(QStringList{"render"} + options + QStringList{"-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, kExitSuccess);
        const SvgChart svg = ReadSvgFile(dir.filePath("c.svg"));
        for (const QLineF& line : present)
            QVERIFY2(ContainsLine(svg, line), qPrintable(QString("%1,%2 %3,%4").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2())));
        for (const QLineF& line : absent)
            QVERIFY(!ContainsLine(svg, line));
    }

    // Options in force when a plot is made colour its lines: Blue for the Mohr-Coulomb plot and
    // Red for the Hoek-Brown plot, which each need a stroke of their own colour.
    void penChoicesColourTheLines()
    {
        QTemporaryDir dir;
        const Outcome outcome = RunInProcess({"render", "--sig1-max", "200", "--sig3-max", "100", "--axis-shift", "1",
                                              "--mc-cutoff", "-10", "--colour", "Blue", "--line-width", "2", "--mc", "100,4",
                                              "--colour", "Red", "--hb-cutoff", "-5", "--hb", "100,10,1", "--point-size", "3",
                                              "--output", dir.filePath("c.svg")});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // The Hoek-Brown plot prints nothing, so standard output holds only the Mohr-Coulomb
        // numbers.
        QCOMPARE(outcome.out, kMohrCoulombExample);
        const SvgChart svg = ReadSvgFile(dir.filePath("c.svg"));
        // The list's Blue is written as #0000c0, not pure blue.
        QVERIFY(svg.strokes.contains("#0000c0"));
        QVERIFY(svg.strokes.contains("#ff0000"));
    }

    // Each row gives the exact text standard error must hold. Messages come one per line, in the
    // order the options raise them.
    void messagesGoToStandardError_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("err");
        QTest::newRow("plot handler") << QStringList{"--mc", "abc,4"}
                                      << "Error Message: Type mismatch, most probably due to an unacceptable small Strengthening Factor\n";
        // A refused maximum prints its own message and leaves the old maximum in force, and the
        // plot after it prints a second message.
        QTest::newRow("refused maximum, then the plot")
            << QStringList{"--sig1-max", "-5", "--hb", "100,10,1"}
            << QString::fromUtf8("Error message: The value must be a positive value !\n"
                                 "Error Message: The σ1 maximum must be a number above zero\n");
        // The second shift, back to 0, pulls the −45 cutoff the first shift allowed up to the −20
        // limit.
        QTest::newRow("axis move pulls up a cutoff")
            << QStringList{"--axis-shift", "2", "--mc-cutoff", "-45", "--axis-shift", "0"}
            << "Tension cutoff error: The MC tension cutoff value cannot be smaller than -20\n";
        // A row with no message must end in success.
        QTest::newRow("no message") << QStringList{"--mc-cutoff", "-15", "--axis-shift", "1", "--mc", "100,4"} << "";
        // Once a crash: the left label beyond single precision reached the cutoff check.
        QTest::newRow("sigma-3 maximum too large") << QStringList{"--sig3-max", "1.71e39", "--hb-cutoff", "-0.5"}
                                                   << "Error message: The value is too large\n"
                                                      "Error message: The Tension cutoff cannot be smaller than 0\n";
    }
    // Any message makes the exit code kExitMessageShown; with none the run succeeds.
    void messagesGoToStandardError()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const Outcome outcome = RunInProcess(QStringList{"render"} + options + QStringList{"-o", dir.filePath("c.png")});
        QCOMPARE(outcome.err, err);
        QCOMPARE(outcome.exitCode, err.isEmpty() ? kExitSuccess : kExitMessageShown);
        // The chart is written all the same, as the window would still show it.
        QVERIFY(QFile::exists(dir.filePath("c.png")));
    }

    // The file holds a heading, three readable points, a point with a decimal comma, an empty line
    // and "12abc".
    void pointsFilesArePlotted()
    {
        QTemporaryDir dir;
        QFile points(dir.filePath("tests.txt"));
        QVERIFY(points.open(QIODevice::WriteOnly));
        // σ3 −20 lies on the left edge of the default chart, at x −680; σ3 −21 lies beyond it, so
        // that point is counted but not drawn.
        points.write("Sig1\tSig3\tType\r\n100\t50\ti\r\n100\t-20\tb\r\n100\t-21\tb\r\n158,4\t10\tf\r\n\r\n12abc\t5\ti\r\n");
        points.close();
        const Outcome outcome = RunInProcess({"render", "--point-size", "3", "--points", dir.filePath("tests.txt"), "-o",
                                              dir.filePath("c.svg")});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // The heading, the decimal comma and "12abc" are no points; the empty line is not counted.
        QCOMPARE(outcome.out, QString("Points plotted 2 of 3\nPoints left out 3\n"));
        const SvgChart svg = ReadSvgFile(dir.filePath("c.svg"));
        // σ3 50 is x 1700 and σ1 100 is y −3400, so the two circles sit at (1700, −3400) and
        // (−680, −3400), in file order.
        QCOMPARE(svg.circles.size(), 2);
        QVERIFY(SamePlace(svg.circles[0], QPointF(1700, -3400)));
        QVERIFY(SamePlace(svg.circles[1], QPointF(-680, -3400)));
    }

    // --redraw draws the plots again at the scale of the moment; without it they keep the old one.
    void redrawTakesTheCurrentScale_data()
    {
        // `lineTop` is the y where the Mohr-Coulomb cutoff ends; `dots` is how many circles the
        // SVG holds.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<qreal>("lineTop");
        QTest::addColumn<int>("dots");
        // Without redraw the plots keep the σ1-200 scale of the moment they were made: the cutoff
        // reaches −3400, and σ1 300 was off that chart, so only one dot is drawn.
        QTest::newRow("no redraw") << QStringList{} << -3400.0 << 1;
        // After the redraw at σ1 400, 100 lies at −1700 and the σ1-300 point now fits, so two dots
        // are drawn.
        QTest::newRow("redraw") << QStringList{"--redraw"} << -1700.0 << 2;
    }
    void redrawTakesTheCurrentScale()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        QFile points(dir.filePath("p.txt"));
        QVERIFY(points.open(QIODevice::WriteOnly));
        // At plotting time the maximum is 200, so only 100/50 is plotted, and the count printed is
        // the same in both rows.
        points.write("100\t50\ti\r\n300\t50\tf\r\n");
        points.close();
        const Outcome outcome = RunInProcess(QStringList{"render", "--mc", "100,4", "--points", dir.filePath("p.txt"),
                                                         "--sig1-max", "400"}
                                             + options + QStringList{"-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // Only the end of the output is checked, because the `--mc` numbers come before the points
        // count.
        QVERIFY(outcome.out.endsWith("Points plotted 1 of 2\nPoints left out 0\n"));
        const SvgChart svg = ReadSvgFile(dir.filePath("c.svg"));
        // The Mohr-Coulomb cutoff runs up the σ1 axis to the line's strength of 100.
        QFETCH(qreal, lineTop);
        QVERIFY(ContainsLine(svg, {0, 0, 0, lineTop}));
        // The other row's height must be missing, so the cutoff is drawn once, at one scale.
        QVERIFY(!ContainsLine(svg, {0, 0, 0, lineTop == -3400.0 ? -1700.0 : -3400.0}));
        QFETCH(int, dots);
        QCOMPARE(svg.circles.size(), dots);
    }

    // --fit-scale types maxima that show every point, redraws them, and says what it typed.
    void fitScaleShowsEveryPoint()
    {
        QTemporaryDir dir;
        QFile points(dir.filePath("granite.txt"));
        QVERIFY(points.open(QIODevice::WriteOnly));
        // At the default maximum of 200 only the σ1 140 point is on the chart; 509 at σ3 40 needs
        // both maxima raised.
        points.write("140\t0\ti\r\n250\t10\ti\r\n509\t40\tb\r\n");
        points.close();
        const QStringList run{"render", "--points", dir.filePath("granite.txt"), "--fit-scale"};
        const Outcome outcome = RunInProcess(run + QStringList{"-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // The fit prints σ1 maximum 600 and σ3 maximum 40, and all three points are then drawn.
        QCOMPARE(outcome.out, QString("Points plotted 1 of 3\nPoints left out 0\nSigma1 maximum 600\nSigma3 maximum 40\n"));
        const SvgChart svg = ReadSvgFile(dir.filePath("c.svg"));
        QCOMPARE(svg.circles.size(), 3);
        // 509 at 40: just under the top, at the right end.
        QVERIFY(SamePlace(svg.circles[2], QPointF(3400, -6800 * 509.0 / 600)));

        // The same run again, with `--json` and no output file. The second of the two results is
        // the fit, with its typed values as outputs.
        const Outcome json = RunInProcess(run + QStringList{"--json"});
        const QJsonArray results = QJsonDocument::fromJson(json.outBytes).object()["results"].toArray();
        QCOMPARE(results.size(), 2);
        const QJsonObject fit = results[1].toObject();
        QCOMPARE(fit["kind"].toString(), QString("fit-scale"));
        QCOMPARE(fit["outputs"].toObject(),
                 (QJsonObject{{"fitted", true}, {"sigma1_maximum", 600}, {"sigma3_maximum", 40}, {"axis_shift", 0}}));
    }

    // The legend is drawn wherever --legend stands, and only when it is asked for.
    void legendNamesEachPlot_data()
    {
        // `legend` tells whether the legend's entries must appear among the SVG texts.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("legend");
        QTest::newRow("none") << QStringList{"--mc", "100,4"} << false;
        QTest::newRow("first") << QStringList{"--legend", "--mc", "100,4"} << true;
        QTest::newRow("last") << QStringList{"--mc", "100,4", "--legend"} << true;
    }
    void legendNamesEachPlot()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, legend);
        QTemporaryDir dir;
        // The legend is checked with two plots, so both entries must appear or neither.
        const Outcome outcome = RunInProcess(QStringList{"render", "--mc-cutoff", "-10"} + options +
                                             QStringList{"--hb", "100,10,1", "-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.err, QString());
        // The SVG splits a line of text where the font changes, and the reader trims each piece.
        const QString texts = ReadSvgFile(dir.filePath("c.svg")).texts.join("").remove(' ');
        // The Mohr-Coulomb entry writes its cutoff with a minus sign, U+2212, not a hyphen.
        const QStringList entries{QString::fromUtf8("Mohr-Coulomb σc 100, q 4 (c 25 MPa, φ 36.87°), T −10"),
                                  QString::fromUtf8("Hoek-Brown σc 100, m 10, s 1")};
        for (const QString& entry : entries)
            QCOMPARE(texts.contains(QString(entry).remove(' ')), legend);
    }

    // The figure's dress: a title above it, a grid under it, the legend in the corner asked for.
    void titleGridAndLegendCorner()
    {
        QTemporaryDir dir;
        const Outcome outcome = RunInProcess({"render", "--title", "Granite, quarry 3", "--grid", "--legend",
                                              "--legend-position", "lower-right", "--mc", "100,4", "-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // The reader is told the title so it can find it among the texts.
        ChartLook look;
        look.title = "Granite, quarry 3";
        QFile file(dir.filePath("c.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const SvgChart svg = ReadSvgChart(file.readAll(), look);
        // The title makes the figure 561 units high, against the 529 of the plain chart.
        QCOMPARE(svg.viewBox, QSizeF(337, 561));
        QVERIFY(svg.texts.contains(look.title));
        // The grid is drawn as 18 lines in #dcdcdc.
        QCOMPARE(svg.strokes.count("#dcdcdc"), 18);
        // The legend's first row stands low, above the σ3 axis.
        const qsizetype entry = svg.texts.indexOf(QRegularExpression("^Mohr-Coulomb"));
        QVERIFY2(entry >= 0, qPrintable(svg.texts.join('|')));
        QVERIFY2(svg.textPlaces[entry].y() > -700 && svg.textPlaces[entry].y() < 0,
                 qPrintable(QString::number(svg.textPlaces[entry].y())));
    }

    // Each fit prints its results, types them into the boxes and plots as --mc and --hb do; the
    // heading of the file is left out only where "other" points are taken.
    void fitsPrintTheirResultsThenPlot()
    {
        // The file has four intact points, an empty line and five broken points, and the first
        // line is a heading.
        QTemporaryDir dir;
        WriteFitPoints(dir.filePath("tests.txt"));
        // `--fit-types i` makes the Mohr-Coulomb fit use the intact points; `bo` then makes the
        // Hoek-Brown fit use broken and "other" points, with the least-squares method.
        const Outcome outcome = RunInProcess({"render", "--points", dir.filePath("tests.txt"), "--fit-types", "i", "--fit-mc",
                                              "--fit-types", "bo", "--fit-hb-method", "lsq", "--fit-hb", "-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // Exact points: every standard error is 0 and each interval closes on its value.
        QCOMPARE(outcome.out, QString("Points plotted 7 of 9\nPoints left out 1\nPoints 4\n"
                                      "Rockmass strength 40\nRockmass strength SE 0\nRockmass strength 95% low 40\nRockmass strength 95% high 40\n"
                                      "Strengthening factor 4.5\nStrengthening factor SE 0\nStrengthening factor 95% low 4.5\n"
                                      "Strengthening factor 95% high 4.5\nr2 1\nLeft out 0\nSaai 77.4712\n"
                                      "Cohesion 9.4281\nCohesion SE 0\nCohesion 95% low 9.4281\nCohesion 95% high 9.4281\n"
                                      "Friction angle 39.5212\nFriction angle SE 0\nFriction angle 95% low 39.5212\n"
                                      "Friction angle 95% high 39.5212\n"
                                      "Points 5\nUCS 100\nUCS SE 0\nUCS 95% low 100\nUCS 95% high 100\n"
                                      "m 10\nm SE 0\nm 95% low 10\nm 95% high 10\ns 1\nr2 1\nLeft out 1\n"));
        const SvgChart svg = ReadSvgFile(dir.filePath("c.svg"));
        // R 40 lies at y 40·34 = −1360.
        QVERIFY(ContainsLine(svg, {0, 0, 0, -1360}));  // the cutoff of R = 40
        QVERIFY(ContainsLine(svg, {0, -3400, 0, 0}));  // the cutoff of UCS 100, s 1
    }

    // The linear Hoek-Brown fit prints both r²: of σ1 against its curve, and of its own straight
    // line of (σ1 − σ3)² on σ3. A granite campaign, σ1 140 to 510 MPa at σ3 0 to 40; the figures
    // were computed apart from this program in Python (the regression in exact fractions, r² of
    // σ1 in 50-digit decimals): UCS 108.173026, m 45.437926, r² 0.980391, r² linear 0.983257.
    // Least squares has no straight line, and prints no r2 linear.
    void linearHoekBrownFitPrintsBothR2()
    {
        // Six intact points. The default fit method is the linear one, which prints the extra r²
        // line.
        QTemporaryDir dir;
        QFile granite(dir.filePath("granite.txt"));
        QVERIFY(granite.open(QIODevice::WriteOnly));
        granite.write("140\t0\ti\r\n205\t5\ti\r\n250\t10\ti\r\n330\t20\ti\r\n420\t30\ti\r\n510\t40\ti\r\n");
        granite.close();
        // `--sig1-max 600` keeps all six points on the chart, so "6 of 6" holds.
        const Outcome linear =
            RunInProcess({"render", "--sig1-max", "600", "--points", granite.fileName(), "--fit-hb", "-o", dir.filePath("c.svg")});
        QCOMPARE(linear.err, QString());
        const QStringList lines = linear.out.split('\n');
        // UCS 108.173026 is printed to six significant figures, 108.173.
        QCOMPARE(lines.mid(0, 4), QStringList({"Points plotted 6 of 6", "Points left out 0", "Points 6", "UCS 108.173"}));
        // The fit prints thirteen lines from "Points" to "Left out": each of UCS and m has its
        // value, SE, 95 % low and 95 % high lines, and s 1 follows at index 11.
        QCOMPARE(lines.mid(7, 1), QStringList{"m 45.4379"});
        // Both r² are rounded to four decimals: 0.980391 as 0.9804 and 0.983257 as 0.9833.
        QCOMPARE(lines.mid(11, 4), QStringList({"s 1", "r2 0.9804", "r2 linear 0.9833", "Left out 0"}));
        const Outcome lsq = RunInProcess({"render", "--points", granite.fileName(), "--fit-hb-method", "lsq", "--fit-hb",
                                          "-o", dir.filePath("c.svg")});
        QCOMPARE(lsq.exitCode, kExitSuccess);
        QVERIFY(!lsq.out.contains("r2 linear"));
    }

    // Like every setting, the fit settings act on all the fits after them.
    void fitSettingsStayInForce()
    {
        // The same file as fitsPrintTheirResultsThenPlot.
        QTemporaryDir dir;
        WriteFitPoints(dir.filePath("tests.txt"));
        // Types B (upper case), the lsq method and s 0.5 are set once and must hold for the
        // Hoek-Brown fit, the Mohr-Coulomb fit and the second Hoek-Brown fit alike.
        const Outcome outcome = RunInProcess({"render", "--points", dir.filePath("tests.txt"), "--fit-types", "B",
                                              "--fit-hb-method", "lsq", "--fit-hb-s", "0.5", "--fit-hb", "--fit-mc", "--fit-hb",
                                              "-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.err, QString());
        const QStringList lines = outcome.out.split('\n');
        // All three fits take the five broken points, and only the two Hoek-Brown fits print s
        // 0.5.
        QCOMPARE(lines.count("Points 5"), 3);
        QCOMPARE(lines.count("s 0.5"), 2);
        QCOMPARE(lines.mid(0, 2), QStringList({"Points plotted 7 of 9", "Points left out 1"}));
        // The first fit's lines, from its Points to its Left out, come again as the last fit's.
        const qsizetype end = lines.indexOf("Left out 0");
        const QStringList hoekBrown = lines.mid(2, end - 1);
        // split leaves an empty string after the final newline, so the last block ends one element
        // before the list's end.
        QCOMPARE(lines.mid(lines.size() - 1 - hoekBrown.size(), hoekBrown.size()), hoekBrown);
    }

    void refusedFitIsAMessageAndNoPlot_data()
    {
        // `message` is the whole of standard error. The options stand after the points file, which
        // is given unless the row starts with `--fit-mc`.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("no points") << QStringList{"--fit-mc"} << "Fit: too few points to fit: 0 (at least 2 are needed)\n";
        // The file holds no fracture points, and with s free the fit needs two.
        QTest::newRow("no fracture points") << QStringList{"--fit-types", "f", "--fit-hb-method", "lsq", "--fit-hb-sigci", "100",
                                                           "--fit-hb-s", "free", "--fit-hb"}
                                            << "Fit: too few points to fit: 0 (at least 2 are needed with s free)\n";
        // A curve whose UCS the box would hold as 0 would be drawn as sigma1 = sigma3.
        QTest::newRow("UCS rounds to 0") << QStringList{"--fit-types", "f", "--points", "DEGENERATE", "--fit-hb-method", "lsq", "--fit-hb"}
                                         << "Fit: UCS comes out at 0 in 4 decimals: the curve would be σ1 = σ3\n";
    }
    void refusedFitIsAMessageAndNoPlot()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Fracture points follow σ3 + √(100·σ3 + 1e−9): σ3 1 gives 1 + √100.000000001 =
        // 11.00000000005. At σ3 0 that curve gives √1e−9 ≈ 3.2e−5, which is 0 in four decimals.
        WriteFitPoints(dir.filePath("tests.txt"));
        // Fracture points on sigma1 = sigma3 + sqrt(100 sigma3 + 1e-9), whose UCS is 3.2e-5.
        QFile degenerate(dir.filePath("degenerate.txt"));
        QVERIFY(degenerate.open(QIODevice::WriteOnly));
        degenerate.write("11.000000000050001\t1\tf\r\n24.000000000025\t4\tf\r\n39.00000000001667\t9\tf\r\n"
                         "56.0000000000125\t16\tf\r\n75.00000000001\t25\tf\r\n");
        degenerate.close();
        options.replaceInStrings("DEGENERATE", degenerate.fileName());
        // The "no points" row must run with no points file at all, so that zero points reach the
        // fit.
        const QStringList points = options.first() == "--fit-mc" ? QStringList{} : QStringList{"--points", dir.filePath("tests.txt")};
        // `--data` writes the chart's data as CSV, so that the refused fit can also be checked to
        // leave no Hoek-Brown entry there.
        const Outcome outcome = RunInProcess(QStringList{"render"} + points + options +
                                             QStringList{"-o", dir.filePath("c.svg"), "--data", dir.filePath("c.csv")});
        QCOMPARE(outcome.err, message);
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QVERIFY2(points.isEmpty() ? outcome.out.isEmpty() : outcome.out.startsWith("Points plotted 7 of 9\nPoints left out 1\n"),
                 qPrintable(outcome.out));
        QVERIFY(!outcome.out.contains("UCS"));
        // No Hoek-Brown cutoff up to y −3400 may be drawn for the refused fit.
        QVERIFY(!ContainsLine(ReadSvgFile(dir.filePath("c.svg")), {0, -3400, 0, 0}));
        QFile data(dir.filePath("c.csv"));
        QVERIFY(data.open(QIODevice::ReadOnly));
        QVERIFY(!data.readAll().contains("hoek-brown"));
    }

    // The window's message, then a line that names the file and says why.
    void unreadablePointsFileIsAMessageAndAReason_data()
    {
        QTest::addColumn<QString>("name");
        // An empty content writes no file, so the path names something that is missing, a folder
        // or a device.
        QTest::addColumn<QByteArray>("content"); // written as a file when not empty
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.txt" << QByteArray() << "no such file";
        QTest::newRow("a folder") << "." << QByteArray() << "is a directory";
        // The size is given because a QByteArray built from a C string stops at the NUL byte.
        QTest::newRow("a NUL byte") << "nul.txt" << QByteArray("100\t0\ti\r\n1\0002\t0\ti\r\n", 17) << "not text: NUL byte at line 2";
        QTest::newRow("a device") << "/dev/null" << QByteArray() << "not a regular file";
    }
    void unreadablePointsFileIsAMessageAndAReason()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // An absolute name such as /dev/null is used as it is; any other is put in the test's
        // directory, and "." names the directory itself.
        const QString path = name.startsWith('/') ? name : dir.filePath(name);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const Outcome outcome = RunInProcess({"render", "--points", path, "-o", dir.filePath("c.svg")});
        // The first line is the window's message and the second names the path and the reason, so
        // both must match exactly.
        QCOMPARE(outcome.err, "Error Message: A error occurred, most probably due to an unknown file-format\n" + path +
                                  ": " + reason + "\n");
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        // No points are plotted. A run that writes no SVG also reads as zero circles here.
        QCOMPARE(ReadSvgFile(dir.filePath("c.svg")).circles.size(), 0);
    }

    // A render drives the document and the painter only: no window, no box, no button is built.
    void renderBuildsNoWidget()
    {
        // The run uses an axis shift, both plots and a points file, so each of these paths is
        // covered while no widget may exist.
        QTemporaryDir dir;
        QFile points(dir.filePath("tests.txt"));
        QVERIFY(points.open(QIODevice::WriteOnly));
        points.write("100\t50\ti\r\n");
        points.close();
        const Outcome outcome = RunInProcess({"render", "--axis-shift", "1", "--mc", "100,4", "--hb", "100,10,1", "--points",
                                              dir.filePath("tests.txt"), "-o", dir.filePath("c.png")});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // QApplication::allWidgets lists every widget in the process, and RunInProcess runs in
        // that same process.
        QVERIFY(QApplication::allWidgets().isEmpty());
    }

    void aPointsFileAloneStartsTheWindowWithIt()
    {
        // An empty file is enough: only its existence is checked.
        QTemporaryDir dir;
        const QString tests = dir.filePath("tests.txt");
        QFile file(tests);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A single argument naming an existing file is the file to open; "render", or the same
        // file twice, is not.
        QCOMPARE(PointsFileToOpen({tests}), std::optional<QString>(tests));
        QCOMPARE(PointsFileToOpen({"render"}), std::nullopt);
        QCOMPARE(PointsFileToOpen({tests, tests}), std::nullopt);
        QVERIFY(!RunsWithoutWindow({tests}));
        // No exit code means the run goes on to the window with that file.
        QCOMPARE(RunInProcess({tests}).exitCode, std::nullopt);
        // A name that is no file is not taken for one: a mistyped command must not open a window.
        QCOMPARE(PointsFileToOpen({dir.filePath("more.txt")}), std::nullopt);
    }

    void unwritableOutputIsAMessageAndNoFile()
    {
        QTemporaryDir dir;
        // The folder "missing" does not exist, so the PDF cannot be written.
        const QString path = dir.filePath("missing/chart.pdf");
        const Outcome outcome = RunInProcess({"render", "-o", path});
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QVERIFY2(outcome.err.startsWith("Export error: The file " + path + " could not be written: "), qPrintable(outcome.err));
        // The message and its reason stay on one line.
        QCOMPARE(outcome.err.count('\n'), 1);
        // Nothing may be left in the directory: no partial file and no created folder.
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        // OUT stands for an output path in the test's directory; it is put in place before the
        // run.
        const QString out = "OUT";
        // Each row gives the first line standard error must hold, after the program's name.
        QTest::newRow("unknown option") << QStringList{"render", "--bogus", "-o", out} << "unknown option '--bogus'";
        QTest::newRow("unknown option with a value") << QStringList{"render", "--bogus=3", "-o", out} << "unknown option '--bogus'";
        QTest::newRow("missing value") << QStringList{"render", "-o", out, "--mc"} << "missing value after --mc";
        QTest::newRow("value to a switch") << QStringList{"render", "--clear=yes", "-o", out} << "--clear takes no value";
        QTest::newRow("axis shift not a number") << QStringList{"render", "--axis-shift", "one", "-o", out}
                                                 << "--axis-shift needs a whole number from 0 to 4, not 'one'";
        QTest::newRow("axis shift too far") << QStringList{"render", "--axis-shift=5", "-o", out}
                                            << "--axis-shift needs a whole number from 0 to 4, not '5'";
        QTest::newRow("MC with three parts") << QStringList{"render", "--mc", "1,2,3", "-o", out}
                                             << "--mc needs two values R,K, not '1,2,3'";
        QTest::newRow("HB with two parts") << QStringList{"render", "--hb", "100,10", "-o", out}
                                           << "--hb needs three values U,m,s, not '100,10'";
        QTest::newRow("dpi zero") << QStringList{"render", "--dpi", "0", "-o", out} << "--dpi needs a whole number from 1 to 2400, not '0'";
        QTest::newRow("legend position unknown") << QStringList{"render", "--legend-position", "top", "-o", out}
                                                 << "--legend-position needs auto, upper-left, upper-right or lower-right, not 'top'";
        QTest::newRow("dpi not a number") << QStringList{"render", "--dpi", "high", "-o", out}
                                          << "--dpi needs a whole number from 1 to 2400, not 'high'";
        QTest::newRow("no output") << QStringList{"render", "--mc", "100,4"}
                                   << "render needs an output: -o FILE.png, FILE.svg or FILE.pdf, --data FILE.csv, --save-project FILE.tqchart or --json";
        QTest::newRow("standard output without a format") << QStringList{"render", "-o", "-"} << "-o - needs --format png, svg or pdf";
        QTest::newRow("format unknown") << QStringList{"render", "-o", "-", "--format", "gif"}
                                        << "--format needs png, svg or pdf, not 'gif'";
        // Here the problem names the output file, so the quoted path is put in place as well.
        QTest::newRow("format against the extension") << QStringList{"render", "--format", "pdf", "-o", out}
                                                      << "--format does not match the output file '" + out + "'";
        QTest::newRow("format without -o -") << QStringList{"render", "--format", "png", "--json"}
                                             << "--format is the format of -o -, which is not given";
        QTest::newRow("chart and data on standard output") << QStringList{"render", "-o", "-", "--format", "svg", "--data", "-"}
                                                           << "standard output carries one thing: choose one of -o -, --data - and --json";
        QTest::newRow("data and JSON on standard output") << QStringList{"render", "--json", "--data", "-"}
                                                          << "standard output carries one thing: choose one of -o -, --data - and --json";
        QTest::newRow("standard input twice") << QStringList{"render", "--points", "-", "--import", "-", "-o", out}
                                              << "standard input can be read once: one --points - or --import - in a run";
        QTest::newRow("columns without s3") << QStringList{"render", "--columns", "s1,type", "-o", out}
                                            << "--columns needs a word for each column (s1, s3, type or ignore; s1 and s3 once "
                                               "each, or sn and tau once each for shear tests), not 's1,type'";
        QTest::newRow("columns with an unknown word") << QStringList{"render", "--columns", "s1,s3,depth", "-o", out}
                                                      << "--columns needs a word for each column (s1, s3, type or ignore; s1 and s3 "
                                                         "once each, or sn and tau once each for shear tests), not 's1,s3,depth'";
        QTest::newRow("units unknown") << QStringList{"render", "--units", "bar", "-o", out} << "--units needs MPa, kPa, GPa, psi or ksi, not 'bar'";
        QTest::newRow("mistyped command") << QStringList{"frobnicate"} << "unknown command 'frobnicate'";
        QTest::newRow("file that does not exist") << QStringList{"nofile.txt"} << "no such file 'nofile.txt'";
        QTest::newRow("unknown extension") << QStringList{"render", "--mc", "100,4", "-o", "chart.gif"}
                                           << "the output file 'chart.gif' does not end in .png, .svg or .pdf";
        QTest::newRow("no render command") << QStringList{"--mc", "100,4", "-o", out} << "the options need the render command";
        QTest::newRow("unknown command") << QStringList{"draw", "-o", out} << "unknown command 'draw'";
        QTest::newRow("stray argument") << QStringList{"render", "100,4", "-o", out} << "unexpected argument '100,4'";
        QTest::newRow("width not in the list") << QStringList{"render", "--line-width", "9", "-o", out}
                                               << "--line-width: the list has no entry '9'";
        QTest::newRow("colour not in the list") << QStringList{"render", "--colour", "pink", "-o", out}
                                                << "--colour: the list has no entry 'pink'; it holds Black, Blue, Purple, Green, "
                                                   "Orange, Red, Grey";
        QTest::newRow("point size not in the list") << QStringList{"render", "--point-size", "0", "-o", out}
                                                    << "--point-size: the list has no entry '0'";
        QTest::newRow("fit type unknown") << QStringList{"render", "--fit-types", "ix", "-o", out}
                                          << "--fit-types needs letters from i, b, f and o, not 'ix'";
        QTest::newRow("fit types empty") << QStringList{"render", "--fit-types=", "-o", out}
                                         << "--fit-types needs letters from i, b, f and o, not ''";
        QTest::newRow("fit method unknown") << QStringList{"render", "--fit-hb-method", "cubic", "-o", out}
                                            << "--fit-hb-method needs linear or lsq, not 'cubic'";
        QTest::newRow("fit s of 0") << QStringList{"render", "--fit-hb-s", "0", "-o", out}
                                    << "--fit-hb-s needs free or a number above 0, not '0'";
        QTest::newRow("fit s not a number") << QStringList{"render", "--fit-hb-s", "one", "-o", out}
                                            << "--fit-hb-s needs free or a number above 0, not 'one'";
        // With --json the usage error is a JSON document too, wherever --json stands.
        QTest::newRow("JSON after an unknown option") << QStringList{"render", "--bogus", "--json"}
                                                      << "unknown option '--bogus'";
        QTest::newRow("JSON and an entry not in the list") << QStringList{"render", "--json", "--line-width", "9"}
                                                           << "--line-width: the list has no entry '9'";
        QTest::newRow("JSON as the value of another option") << QStringList{"render", "--points", "--json", "--bogus"}
                                                             << "unknown option '--bogus'";
    }
    // Each row is checked twice: by UsageProblem, which only reads the arguments, and by a full
    // run.
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        // Only an argument that is exactly OUT is replaced, so OUT inside another word stays as it
        // is.
        arguments.replaceInStrings(QRegularExpression("^OUT$"), dir.filePath("chart.svg"));
        problem.replace("'OUT'", "'" + dir.filePath("chart.svg") + "'");
        // Reading alone finds each problem, except an entry a list lacks, which only running finds.
        const bool foundByRunning = problem.contains(": the list has no entry") && !problem.startsWith("--colour");
        QCOMPARE(UsageProblem(arguments), foundByRunning ? std::nullopt : std::optional<QString>(problem));
        const Outcome outcome = RunInProcess(arguments);
        QCOMPARE(outcome.exitCode, kExitUsageError);
        // The second line of standard error is the start of the usage text.
        QCOMPARE(outcome.err.section('\n', 0, 0), "tolvane-quarnel: " + problem);
        QVERIFY(outcome.err.section('\n', 1, 1).startsWith("Usage: tolvane-quarnel render [options] -o FILE"));
        // `--json` counts only when it is not the value of `--points`. In the last row it is the
        // points file's name, so output stays empty.
        const bool json = arguments.contains("--json") && arguments.indexOf("--json") != arguments.indexOf("--points") + 1;
        if (json) {
            QJsonParseError error;
            const QJsonObject run = QJsonDocument::fromJson(outcome.outBytes, &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(run["exit_code"].toInt(), kExitUsageError);
            QCOMPARE(run["results"].toArray(), QJsonArray());
            // The usage error comes back as the run's only message, with no results.
            QCOMPARE(run["messages"].toArray(), (QJsonArray{QJsonObject{{"title", "Usage error"}, {"text", problem}}}));
        } else {
            QVERIFY(outcome.out.isEmpty());
        }
        // No refused run writes a file, not even the named output.
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void helpListsEveryOption()
    {
        // Standard output holds the help text and standard error stays empty.
        const Outcome outcome = RunInProcess({"--help"});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        QVERIFY(outcome.err.isEmpty());
        for (const char* option : {"--sig1-max V", "--sig3-max V", "--axis-shift N", "--mc R,K", "--mc-cutoff T", "--hb U,m,s",
                                   "--hb-cutoff T", "--colour NAME", "--line-width N", "--point-size N", "--clear", "--dpi N",
                                   "-o, --output FILE", "-h, --help", "--version"})
            QVERIFY2(outcome.out.contains(option), option);
        for (const char* option : {"--fit-types TYPES", "--fit-mc", "--fit-hb-method M", "--fit-hb-s S", "--fit-hb",
                                   "--fit-hb-sigci V", "--fit-exclude LINES", "--fit-bands", "--fit-bootstrap SEED",
                                   "--fit-scale", "--legend-position P", "--grid", "--title TEXT"})
            QVERIFY2(outcome.out.contains(option), option);
        // `-h` after render prints the same text as `--help`.
        QCOMPARE(RunInProcess({"render", "-h"}).out, outcome.out);
        const Outcome version = RunInProcess({"--version"});
        QCOMPARE(version.exitCode, kExitSuccess);
        QCOMPARE(version.out, QString("Tolvane Quarnel Version 1.1\n"));
    }

    // The built program, without any display.
    void programRendersWithoutDisplay_data()
    {
        // `file` is the output's name; an empty one marks runs that must write nothing.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("PNG at the default dpi") << QStringList{"render", "--mc", "100,4"} << "chart.png" << kExitSuccess
                                                << kMohrCoulombExample << "";
        QTest::newRow("PNG at 150 dpi") << QStringList{"render", "--dpi", "150", "--hb", "100,10,1"} << "chart.png"
                                        << kExitSuccess << "" << "";
        QTest::newRow("PDF") << QStringList{"render", "--colour", "Green", "--mc", "100,4"} << "chart.pdf" << kExitSuccess
                             << kMohrCoulombExample << "";
        QTest::newRow("message") << QStringList{"render", "--hb", "100,ten,1"} << "chart.svg" << kExitMessageShown << ""
                                 << "Values filled in incorrectly: Type mismatch\n";
        // A usage error: only the first line of standard error is compared, since the usage text
        // follows.
        QTest::newRow("usage error") << QStringList{"render", "--mc", "100"} << "" << kExitUsageError << ""
                                     << "tolvane-quarnel: --mc needs two values R,K, not '100'\n";
        // `-o` is added to every row, `--version` included, and must not stop it from printing the
        // version.
        QTest::newRow("version") << QStringList{"--version"} << "" << kExitSuccess << "Tolvane Quarnel Version 1.1\n" << "";
    }
    void programRendersWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const QString path = dir.filePath(file.isEmpty() ? "chart.svg" : file);
        // RunProgram starts the built program as a separate process, unlike RunInProcess.
        const Outcome outcome = RunProgram(arguments + QStringList{"-o", path});
        QCOMPARE(outcome.exitCode, exitCode);
        QCOMPARE(outcome.out, out);
        if (exitCode == kExitUsageError)
            QCOMPARE(outcome.err.section('\n', 0, 0) + '\n', err);
        else
            QCOMPARE(outcome.err, err);
        if (file.endsWith(".png")) {
            // The default PNG resolution is 300 dpi. The 337 × 529 chart scales by dpi/96: at 300
            // that is qRound(1053.125) × qRound(1653.125) = 1053 × 1653, and at 150 it is 527 ×
            // 827.
            const int dpi = arguments.contains("--dpi") ? 150 : 300;
            QCOMPARE(QImage(path).size(), QSize(qRound(337 * dpi / 96.0), qRound(529 * dpi / 96.0)));
        } else if (file.endsWith(".pdf")) {
            QFile pdf(path);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            const QByteArray bytes = pdf.readAll();
            // "/Type /Page" is counted only when a newline, a carriage return or a space follows,
            // so the page tree's "/Type /Pages" is not counted and the PDF must have one page.
            QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
        } else if (file.isEmpty()) {
            // A run with no chart, such as a usage error or `--version`, must leave the named path
            // unwritten.
            QVERIFY(!QFile::exists(path));
        }
    }
};

QTEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
