/*
 * Checks how tab-separated stress lines become coloured dots on a chart surface. ReadChartScale
 * and UpdateAxisLabels set the chart from a sigma-1 maximum and a sigma-3 maximum; the sigma-3
 * minimum that UpdateAxisLabels gives becomes the left edge; PlotPoints then draws each line that
 * reads as a point inside the chart and returns counts of the lines drawn and left out. ReadPoints
 * does the reading alone and is checked against StrictNumberIfAny field by field. The cases cover
 * line endings, colours by type, chart edges and the note for lines left out.
 */
#include "core/chart/chart.h"
#include "core/points/plot_points.h"
#include "core/text/numeric_text.h"
#include "dot_texts.h"

#include <QtTest>

#include <cmath>
#include <optional>

using namespace tq;

class PlotPointsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the text, the label shift and the expected dots in the form "x y (r,g,b)
    // width". With sigma-1 up to 200 and sigma-3 up to 100, x is 34 times sigma-3 and y is -34
    // times sigma-1, so (100, 50) lands at 1700 -3400.
    void plot_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QStringList>("dots");
        const QString blue = "(0,0,255) 3", red = "(255,0,0) 3", green = "(0,255,0) 3", black = "(0,0,0) 3";
        QTest::newRow("empty text") << QByteArray("") << 0 << QStringList{};
        QTest::newRow("light blue") << QByteArray("100\t50\ti\r\n") << 0 << QStringList{"1700 -3400 " + blue};
        // The left edge is the sigma-3 minimum of -20, and it is included; -21 falls outside and
        // draws nothing.
        QTest::newRow("left edge") << QByteArray("100\t-20\tb\r\n") << 0 << QStringList{"-680 -3400 " + red};
        QTest::newRow("left of the edge") << QByteArray("100\t-21\tb\r\n") << 0 << QStringList{};
        QTest::newRow("type colours") << QByteArray("10\t0\tI\r\n10\t0\tB\r\n10\t0\tf\r\n10\t0\tF\r\n") << 0
                                      << QStringList{"0 -340 " + blue, "0 -340 " + red, "0 -340 " + green,
                                                     "0 -340 " + green};
        // The type must match exactly: an unknown letter, an empty type, or "i" with a trailing
        // blank all give black.
        QTest::newRow("other types are black")
            << QByteArray("10\t0\tx\r\n10\t0\t\r\n10\t0\ti \r\n") << 0
            << QStringList{"0 -340 " + black, "0 -340 " + black, "0 -340 " + black};
        // A heading line is skipped. With shift 2 the same point (100, 50) lands at x 2380 instead
        // of 1700.
        QTest::newRow("heading line is no point") << QByteArray("Sig1\tSig3\tType\r\n100\t50\ti\r\n") << 2
                                                  << QStringList{"2380 -3400 " + blue};
        QTest::newRow("corners are inside")
            << QByteArray("200\t100\ti\r\n0\t-20\tb\r\n200\t-20\tf\r\n0\t100\tx\r\n") << 0
            << QStringList{"3400 -6800 " + blue, "-680 0 " + red, "-680 -6800 " + green, "3400 0 " + black};
        // Points just past either sigma-1 end or past the sigma-3 maximum are dropped, while all
        // four corners are drawn.
        QTest::newRow("outside the chart")
            << QByteArray("200.001\t50\ti\r\n-0.001\t50\ti\r\n100\t100.001\ti\r\n") << 0 << QStringList{};
        QTest::newRow("fewer than three fields skipped")
            << QByteArray("100\t50\r\n\r\n100\r\n100\t50\ti\textra\r\n") << 0 << QStringList{"1700 -3400 " + blue};
        QTest::newRow("lone CR and LF end lines, last line without break")
            << QByteArray("100\t50\ti\r100\t50\tb\n100\t50\tf") << 0
            << QStringList{"1700 -3400 " + blue, "1700 -3400 " + red, "1700 -3400 " + green};
        // Each stress must be a whole field that reads as a number: a decimal comma, letters after
        // digits, a blank inside, an empty field and an overflowing exponent each make the line no
        // point.
        QTest::newRow("only whole numbers are points")
            << QByteArray("158,4\t50\ti\r\n12abc\t50\ti\r\n100\t5 0\ti\r\n\t50\ti\r\n100\t1e999\ti\r\n") << 0 << QStringList{};
        // Blanks around a field, a plus sign and D or E exponents are read, so +1D2 is 100 and 5E1
        // is 50.
        QTest::newRow("blanks around a number, signs and exponents")
            << QByteArray(" 100 \t 50 \ti\r\n+1D2\t5E1\tb\r\n") << 0
            << QStringList{"1700 -3400 " + blue, "1700 -3400 " + red};
    }
    void plot()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, shift);
        QFETCH(QStringList, dots);
        // The scale and labels come from the same two maxima and shift, so the left edge follows
        // from the labels, as it does in the program.
        const ChartScale scale = ReadChartScale("200", "100", shift);
        const AxisLabels labels = UpdateAxisLabels("200", "100", shift);
        ChartSurface surface;
        PlotPoints(text.toStdString(), scale, labels.minSig3, PenSettings{}, surface);
        QCOMPARE(DotTexts(surface.primitives().toVector()), dots);
    }

    // What a plot counts: the points drawn, the lines that are points, the lines left out (blank
    // lines aside) and the first of those, and the note the window shows for them.
    void linesLeftOut_data()
    {
        // The note counts only lines that are not points at all; a line that is a point but lies
        // outside the chart is counted in total and not in leftOut.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("leftOut");
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<QString>("note");
        // 300 is beyond the sigma-1 maximum of 200, so that line is read as a point but not drawn:
        // 2 points, 1 drawn, and no note.
        QTest::newRow("all points") << QByteArray("100\t50\ti\r\n300\t50\ti\r\n") << 1 << 2 << 0 << 0 << QString();
        QTest::newRow("heading") << QByteArray("Sig1\tSig3\tType\r\n120\t-5\tb\r\n") << 1 << 1 << 1 << 1
                                 << QString("1 line is not a point: line 1 “Sig1 Sig3 …”");
        QTest::newRow("decimal comma, letters after a number, blank lines")
            << QByteArray("100\t50\ti\r\n\r\n  \r\n\t\t\r\n158,4\t10\tf\r\n12abc\t5\ti\r\n") << 1 << 1 << 2 << 5
            << QString("2 lines are not points: line 5 “158,4 10 f”");
        QTest::newRow("fewer than three fields") << QByteArray("100\t50\r\n100\r\n") << 0 << 0 << 2 << 1
                                                 << QString("2 lines are not points: line 1 “100 50”");
        // The quoted line is shortened with an ellipsis, and its tabs are shown as blanks.
        QTest::newRow("a long word is cut") << QByteArray("Stress_of_sample_1\t5\ti\r\n") << 0 << 0 << 1 << 1
                                            << QString("1 line is not a point: line 1 “Stress_of_s…”");
        // A byte that is not valid UTF-8 is shown as the character that byte stands for in
        // Latin-1, as the expected note shows, while valid UTF-8 is shown whole.
        QTest::newRow("Latin-1 bytes") << QByteArray("Zelldruck \xB0\t5\ti\r\n") << 0 << 0 << 1 << 1
                                       << QString("1 line is not a point: line 1 “Zelldruck ° …”");
        QTest::newRow("UTF-8 kept whole") << QByteArray("σ1 (MPa) σ3 σ3 σ3\t5\ti\r\n") << 0 << 0 << 1 << 1
                                          << QString("1 line is not a point: line 1 “σ1 (MPa) σ3 …”");
        QTest::newRow("empty text") << QByteArray() << 0 << 0 << 0 << 0 << QString();
    }
    void linesLeftOut()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, drawn);
        QFETCH(int, total);
        QFETCH(int, leftOut);
        QFETCH(int, firstLine);
        QFETCH(QString, note);
        ChartSurface surface;
        // Here the left edge of -20 is passed directly instead of being taken from
        // UpdateAxisLabels.
        const PointsPlotted plotted = PlotPoints(text.toStdString(), ReadChartScale("200", "100", 0), -20.0f, PenSettings{}, surface);
        QCOMPARE(plotted.drawn, std::size_t(drawn));
        QCOMPARE(plotted.total, std::size_t(total));
        QCOMPARE(plotted.leftOut, std::size_t(leftOut));
        QCOMPARE(plotted.firstLeftOut.number, std::size_t(firstLine));
        QCOMPARE(QString::fromStdString(LeftOutNote(plotted)), note);
    }

    // One pass finds every kind of line break and reads each line's stresses and type, as the
    // text holds it; lines with three fields but no numbers are counted by their type for the fits.
    void readPointsLinesAndTypes()
    {
        // The lines end in CRLF, CR, LF, CRLF and CRLF, and the last line has no break. One line
        // has an extra field, one has only tabs, one holds letters, one has blanks, an exponent
        // and a trailing tab, and the last has only two fields.
        const std::string text = "1\t2\ti\r\n3\t4\tB\r5\t6\tf\textra\n\t\t\r\na\tb\ti\r\n 7 \t-8e1\tx\t\r\n9\t10";
        const ParsedPoints read = ReadPoints(text);
        QCOMPARE(read.points.size(), std::size_t{4});
        const double sig1[] = {1, 3, 5, 7}, sig3[] = {2, 4, 6, -80};
        const PointType types[] = {PointType::I, PointType::B, PointType::F, PointType::Other};
        const char* typeTexts[] = {"i", "B", "f", "x"};
        for (std::size_t i = 0; i < 4; ++i) {
            QCOMPARE(read.points[i].sig1, sig1[i]);
            QCOMPARE(read.points[i].sig3, sig3[i]);
            QCOMPARE(read.points[i].type, types[i]);
            // typeIn gives the type as a view into the text passed in, so it must be given the
            // same text that was read.
            QCOMPARE(read.points[i].typeIn(text), std::string_view(typeTexts[i]));
        }
        // "\t\t" is blank but no number for "other"; "a b i" neither blank nor numbers; "9 10"
        // has two fields.
        QCOMPARE(read.notNumbers, (std::array<std::size_t, kPointTypeCount>{1, 0, 0, 1}));
        QCOMPARE(read.leftOut, std::size_t{2});
        QCOMPARE(read.firstLeftOut, (LineLeftOut{5, "a\tb\ti"}));
    }

    // Lines of the common form are read in one pass over their bytes; each line here, near that
    // form or in it, must read as its fields read one by one, whatever ends it.
    void linesReadAsTheirFields_data()
    {
        // Each row is a line close to the common shape "number tab number tab type". It covers
        // extra fields, empty types, blanks, signs, points, exponents, too many digits and missing
        // fields.
        QTest::addColumn<QByteArray>("line");
        for (const char* line : {"12.5\t-3\ti", "-0\t0.000\tb", "0.1\t0.2\tF\tmore", "100\t50\t", "7\t8\ti \t",
                                 "123456789012345\t1.25\tx", "1234567890123456\t1\ti", "0.12345678901234567\t1\ti",
                                 "5.\t1\ti", ".5\t1\ti", "-.5\t1\ti", "1.2.3\t1\ti", "1e3\t2\ti", "+7\t8\ti",
                                 " 7\t8\ti", "7 \t8\ti", "-\t8\ti", "7\t-8", "7\t8x\ti", "7\t\ti", "\t8\ti"})
            QTest::newRow(line) << QByteArray(line);
    }

    void linesReadAsTheirFields()
    {
        QFETCH(QByteArray, line);
        // This is the reference reading: a point needs at least three tab-separated fields, and
        // the first two must each read as a whole number.
        const QList<QByteArray> fields = line.split('\t');
        std::optional<double> sig1, sig3;
        if (fields.size() >= 3) {
            sig1 = StrictNumberIfAny(fields[0].toStdString());
            sig3 = StrictNumberIfAny(fields[1].toStdString());
        }
        const bool point = sig1 && sig3;
        for (const char* ending : {"", "\r\n", "\r", "\n"}) {
            // Each line is tried alone and then before each line break with a second line after
            // it, so that a break can neither join two lines nor be read into a field.
            const std::string text = line.toStdString() + ending + (*ending ? "1\t2\ti" : "");
            const ParsedPoints read = ReadPoints(text);
            const std::size_t after = *ending ? 1 : 0;
            QCOMPARE(read.points.size(), (point ? 1 : 0) + after);
            if (point) {
                const ParsedPoint& first = read.points[0];
                QCOMPARE(first.sig1, *sig1);
                // The sign bits must match as well, so that "-0" read in one pass still gives the
                // plus zero StrictNumberIfAny gives.
                QCOMPARE(std::signbit(first.sig1), std::signbit(*sig1));
                QCOMPARE(first.sig3, *sig3);
                QCOMPARE(std::signbit(first.sig3), std::signbit(*sig3));
                QCOMPARE(first.typeIn(text), std::string_view(fields[2].constData(), std::size_t(fields[2].size())));
                QCOMPARE(first.type, PointTypeOf(fields[2].toStdString()));
                // Line numbers start at 1, and the second line must be numbered 2 whichever break
                // came before it.
                QCOMPARE(std::size_t(first.line), std::size_t{1});
            }
            if (after) {
                QCOMPARE(read.points.back().sig1, 1.0);
                QCOMPARE(read.points.back().typeIn(text), std::string_view("i"));
                QCOMPARE(std::size_t(read.points.back().line), std::size_t{2});
            }
        }
    }

    // The text gives the point count and the edges as they are printed; with shift 2, a sigma-3
    // maximum of 33 gives a left edge of 6.6. The negative edge is written with a minus sign
    // instead of a hyphen.
    void noPointInside()
    {
        QCOMPARE(QString::fromStdString(NoPointInsideText(4, ReadChartScale("200", "100", 0), -20.0f)),
                 QString("None of the 4 points lies inside the chart (σ1 up to 200, σ3 from −20 to 100)"));
        QCOMPARE(QString::fromStdString(NoPointInsideText(1, ReadChartScale("0.5", "33", 2), 6.6f)),
                 QString("None of the 1 points lies inside the chart (σ1 up to 0.5, σ3 from 6.6 to 33)"));
    }

    // The edges are compared in single precision: 0.7 as a single lies below 0.7 as a double,
    // and -6.6 is the printed left label of a sigma-3 maximum of 33.
    void edgesInSinglePrecision()
    {
        ChartSurface surface;
        const ChartScale scale = ReadChartScale("0.7", "33", 0);
        const float minSig3 = UpdateAxisLabels("0.7", "33", 0).minSig3;
        PlotPoints("0.7\t-6.6\ti\r\n0.7\t33\ti\r\n", scale, minSig3, PenSettings{}, surface);
        QCOMPARE(surface.primitives().size(), std::size_t{2});
        // Both points are drawn, since each edge check is done in float: sigma-1 0.7 lands on the
        // top at y -6800, and sigma-3 -6.6 lands on the left edge near x -680.
        QCOMPARE(surface.primitives()[0].y1, -6800.0f);
        QCOMPARE(qRound(surface.primitives()[0].x1), -680);
        QCOMPARE(surface.primitives()[1].x1, 3400.0f);
    }

    // The pen's point width sets both the surface's pen width and the width of each dot drawn.
    void dotSizeIsThePointWidth()
    {
        ChartSurface surface;
        PenSettings pen;
        pen.pointWidth = 17;
        PlotPoints("100\t50\ti\r\n", ReadChartScale("200", "100", 0), -20.0f, pen, surface);
        QCOMPARE(surface.penWidth(), 17);
        QCOMPARE(surface.primitives().at(0).widthPx, 17);
    }
};

QTEST_GUILESS_MAIN(PlotPointsTest)
#include "test_plot_points.moc"
