#include "core/criteria/hoek_brown.h"
#include "fake_parameter_boxes.h"

#include <QLineF>
#include <QtTest>

#include <cmath>

using namespace tq;
using Box = ParameterBox;

namespace {

const char* kNoCurve = "No part of the Hoek-Brown curve lies inside the chart for these values";

struct Outcome {
    QString message;
    int writesBeforeMessage = -1;
    QString title;
    QList<QLineF> lines;
};

FakeParameterBoxes Boxes(const QString& ucs, const QString& m, const QString& s, const QString& cutoff)
{
    FakeParameterBoxes boxes;
    boxes.texts[Box::Ucs] = ucs.toStdString();
    boxes.texts[Box::HoekBrownM] = m.toStdString();
    boxes.texts[Box::HoekBrownS] = s.toStdString();
    boxes.texts[Box::TensionCutoffHb] = cutoff.toStdString();
    return boxes;
}

// The messages of a plot, and how many box writes came before the first.
struct MessageRecord : MessageSink {
    explicit MessageRecord(const FakeParameterBoxes& boxes) : boxes(boxes) {}
    void show(const Message& message) override
    {
        if (shown.empty())
            writesBefore = int(boxes.writes.size());
        shown.push_back(message);
    }
    const FakeParameterBoxes& boxes;
    std::vector<Message> shown;
    int writesBefore = -1;
};

// The sigma3 maximum box holds `sig3Max`; the axis labelling reads the same text.
Outcome Plot(FakeParameterBoxes& boxes, const QString& sig3Max = "100", const QString& sig1Max = "200",
             const PenSettings& pen = {})
{
    ChartSurface surface;
    const ChartScale scale = ReadChartScale(sig1Max.toStdString(), sig3Max.toStdString(), 0);
    Outcome outcome;
    MessageRecord messages(boxes);
    PlotHoekBrown(boxes, scale, sig3Max.toDouble(), pen, surface, messages);
    if (!messages.shown.empty()) {
        outcome.message = QString::fromStdString(messages.shown.front().text);
        outcome.title = QString::fromStdString(messages.shown.front().title);
        outcome.writesBeforeMessage = messages.writesBefore;
    }
    for (const Primitive& p : surface.primitives())
        outcome.lines << QLineF(p.x1, p.y1, p.x2, p.y2);
    return outcome;
}

// Chart y of a sigma1 value on the default chart (sigma1 maximum 200), in single precision.
qreal Y(double sig1) { return float(-34.0 * sig1); }
qreal X(double sig3) { return float(34.0 * sig3); }

} // namespace

class HoekBrownTest : public QObject {
    Q_OBJECT
private slots:
    void curve_data()
    {
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<QLineF>("cutoffSegment");
        QTest::addColumn<QLineF>("firstSegment");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("no tension") << "0" << QLineF(0, -3400, 0, 0) << QLineF(0, -3400, 0, -3400) << 1 + 22;
        const qreal atMinus5 = Y(std::sqrt(5000.0) - 5);
        QTest::newRow("start at the cutoff") << "-5" << QLineF(-170, atMinus5, -170, 0)
                                             << QLineF(-170, atMinus5, -170, atMinus5) << 1 + 27;
        QTest::newRow("start searched upwards") << "-15" << QLineF(-340, 340, -340, 0)
                                                << QLineF(-340, 340, -340, 340) << 1 + 32;
        const qreal atMinus54 = Y(std::sqrt(4600.0) - 5.4);
        QTest::newRow("start between whole steps")
            << "-5.4" << QLineF(X(-5.4), atMinus54, X(-5.4), 0) << QLineF(X(-5.4), atMinus54, -170, atMinus5) << 1 + 27;
        const qreal atMinus95 = Y(std::sqrt(500.0) - 9.5);
        QTest::newRow("far left, not whole") << "-40000.5" << QLineF(-323, atMinus95, -323, 0)
                                             << QLineF(-323, atMinus95, -340, 340) << 1 + 32;
        QTest::newRow("huge tension") << "-1e300" << QLineF(-340, 340, -340, 0) << QLineF(-340, 340, -340, 340)
                                      << 1 + 32;
    }
    void curve()
    {
        QFETCH(QString, cutoff);
        QFETCH(QLineF, cutoffSegment);
        QFETCH(QLineF, firstSegment);
        QFETCH(int, lineCount);
        FakeParameterBoxes boxes = Boxes("100", "10", "1", cutoff);
        const Outcome outcome = Plot(boxes);
        QCOMPARE(outcome.message, QString());
        QCOMPARE(outcome.lines.size(), lineCount);
        QCOMPARE(outcome.lines[0], cutoffSegment);
        QCOMPARE(outcome.lines[1], firstSegment);
        // The vertex at sigma3 = 22 lies above the top and is skipped, and so is every later one.
        QCOMPARE(outcome.lines.last().p2(), QPointF(714, Y(21 + std::sqrt(31000.0))));
        QCOMPARE(outcome.lines.last().p1(), QPointF(680, Y(20 + std::sqrt(30000.0))));
    }

    void emptyParameterEmptiesAll_data()
    {
        QTest::addColumn<QString>("ucs");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("s");
        QTest::newRow("UCS") << "" << "10" << "1";
        QTest::newRow("m") << "100" << "" << "1";
        QTest::newRow("s") << "100" << "10" << "";
    }
    void emptyParameterEmptiesAll()
    {
        QFETCH(QString, ucs);
        QFETCH(QString, m);
        QFETCH(QString, s);
        FakeParameterBoxes boxes = Boxes(ucs, m, s, "0");
        const Outcome outcome = Plot(boxes);
        QCOMPARE(outcome.message, "Values filled in incorrectly, try again");
        QCOMPARE(outcome.title, "Error Message");
        QCOMPARE(outcome.writesBeforeMessage, 0); // the message first, then the boxes empty
        QVERIFY(outcome.lines.isEmpty());
        const std::vector<std::pair<Box, std::string>> expected{
            {Box::Ucs, ""}, {Box::HoekBrownM, ""}, {Box::HoekBrownS, ""}};
        QVERIFY(boxes.writes == expected);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("ucsMSCutoff");
        QTest::addColumn<QString>("sig1Max");
        QTest::addColumn<QString>("sig3Max");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("cutoff not a number") << QStringList{"100", "10", "1", "abc"} << "200" << "100"
                                             << "Type mismatch" << 0;
        QTest::newRow("empty cutoff") << QStringList{"100", "10", "1", ""} << "200" << "100" << "Type mismatch" << 0;
        QTest::newRow("m not a number") << QStringList{"100", "ten", "1", "0"} << "200" << "100" << "Type mismatch"
                                        << 0;
        QTest::newRow("UCS*m too large") << QStringList{"1e200", "1e200", "0", "0"} << "200" << "100" << "Overflow"
                                         << 0;
        // The radicand is negative at the cutoff and cannot grow.
        QTest::newRow("m = 0, s < 0") << QStringList{"100", "0", "-1", "0"} << "200" << "100" << kNoCurve << 0;
        QTest::newRow("m < 0, cutoff above the root") << QStringList{"100", "-10", "1", "20"} << "200" << "100"
                                                      << kNoCurve << 0;
        // The search steps on until the radicand turns: the cutoff then stands right of the chart.
        QTest::newRow("root right of the chart") << QStringList{"100", "1", "-2", "0"} << "200" << "100" << "" << 1;
        // With m < 0 the radicand falls as sigma3 grows: the curve is drawn up to sigma3 = 10.
        QTest::newRow("radicand falls") << QStringList{"100", "-10", "1", "-20"} << "200" << "100"
                                        << "Invalid procedure call or argument" << 1 + 31;
        // The start -9.6 rounds to -10, left of the root at -9.7.
        QTest::newRow("rounded start below the root") << QStringList{"100", "10", "0.97", "-10.6"} << "200" << "100"
                                                      << "Invalid procedure call or argument" << 1;
        QTest::newRow("start left of 16 bits") << QStringList{"100", "10", "1e6", "-1e300"} << "200" << "100"
                                               << "Overflow" << 0;
        QTest::newRow("start right of 16 bits") << QStringList{"100", "1", "-1e7", "0"} << "200" << "1e9"
                                                << "Overflow" << 0;
        QTest::newRow("right end beyond 16 bits") << QStringList{"100", "10", "1", "0"} << "200" << "40000"
                                                  << "Overflow" << 1;
        QTest::newRow("more than 1000 vertices") << QStringList{"100", "10", "1", "0"} << "1e6" << "2000"
                                                 << "Subscript out of range" << 1 + 1000;
        // Skipped vertices do not use up the 1000.
        QTest::newRow("many skipped vertices") << QStringList{"100", "10", "1", "0"} << "200" << "1100" << ""
                                               << 1 + 22;
        QTest::newRow("16-bit counter wraps") << QStringList{"100", "10", "1", "0"} << "200" << "32767" << "Overflow"
                                              << 1 + 22;
        QTest::newRow("16-bit counter stops short") << QStringList{"100", "10", "1", "0"} << "200" << "32766" << ""
                                                    << 1 + 22;
    }
    void failures()
    {
        QFETCH(QStringList, ucsMSCutoff);
        QFETCH(QString, sig1Max);
        QFETCH(QString, sig3Max);
        QFETCH(QString, message);
        QFETCH(int, lineCount);
        FakeParameterBoxes boxes = Boxes(ucsMSCutoff[0], ucsMSCutoff[1], ucsMSCutoff[2], ucsMSCutoff[3]);
        const Outcome outcome = Plot(boxes, sig3Max, sig1Max);
        QCOMPARE(outcome.message, message);
        if (!message.isEmpty())
            QCOMPARE(outcome.title, "Values filled in incorrectly");
        QCOMPARE(outcome.lines.size(), lineCount);
        QVERIFY(boxes.writes.empty());
    }

    // A start that the search reaches, however far right, is where the cutoff is drawn.
    void startsRightOfTheEnd_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<float>("cutoffX");
        QTest::newRow("s -1.01") << "-1.01" << 3434.0f;
        QTest::newRow("s -1.02") << "-1.02" << 3468.0f;
    }
    void startsRightOfTheEnd()
    {
        QFETCH(QString, s);
        QFETCH(float, cutoffX);
        FakeParameterBoxes boxes = Boxes("100", "1", s, "0");
        const Outcome outcome = Plot(boxes);
        QCOMPARE(outcome.message, QString());
        QCOMPARE(outcome.lines.size(), 1);
        QCOMPARE(float(outcome.lines.front().x1()), cutoffX);
    }

    void drawsWithThePen()
    {
        FakeParameterBoxes boxes = Boxes("100", "10", "1", "0");
        PenSettings pen;
        pen.lineWidth = 6;
        pen.lineColour = "12583104";
        ChartSurface surface;
        MessageRecord messages(boxes);
        QVERIFY(PlotHoekBrown(boxes, ReadChartScale("200", "100", 2), 100, pen, surface, messages));
        QVERIFY(messages.shown.empty());
        QCOMPARE(surface.primitives().front().x1, 1360.0f);
        for (const Primitive& p : surface.primitives()) {
            QCOMPARE(p.colour, (Rgb{192, 0, 192}));
            QCOMPARE(p.widthPx, 6);
        }
    }
};

QTEST_APPLESS_MAIN(HoekBrownTest)
#include "test_hoek_brown.moc"
