#include "core/criteria/hoek_brown.h"
#include "fake_parameter_boxes.h"

#include <QLineF>
#include <QtTest>

#include <algorithm>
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

Outcome Plot(FakeParameterBoxes& boxes, const QString& sig3Max = "100", const QString& sig1Max = "200",
             const PenSettings& pen = {})
{
    ChartSurface surface;
    const ChartScale scale = ReadChartScale(sig1Max.toStdString(), sig3Max.toStdString(), 0);
    Outcome outcome;
    MessageRecord messages(boxes);
    PlotHoekBrown(boxes, scale, pen, surface, messages);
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

// Where sigma3 + sqrt(m*U*sigma3 + s*U^2) = top: with u = top - sigma3,
// u^2 + m*U*u - (s*U^2 + m*U*top) = 0, solved apart from the code under test.
double TopCrossing(double ucs, double m, double s, double top)
{
    const double b = m * ucs;
    const double u = (-b + std::sqrt(b * b + 4 * (s * ucs * ucs + b * top))) / 2;
    return top - u;
}

// The distance of a point from the polyline of the curve's segments (the cutoff left out).
double DistanceFromCurve(const QList<QLineF>& lines, const QPointF& p)
{
    double nearest = INFINITY;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QPointF a = lines[i].p1();
        const QPointF d = lines[i].p2() - a;
        const double length2 = QPointF::dotProduct(d, d);
        const double along = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
        const QPointF foot = a + along * d;
        nearest = std::min(nearest, std::hypot(p.x() - foot.x(), p.y() - foot.y()));
    }
    return nearest;
}

bool Connected(const QList<QLineF>& lines)
{
    for (qsizetype i = 2; i < lines.size(); ++i)
        if (lines[i].p1() != lines[i - 1].p2())
            return false;
    return true;
}

} // namespace

class HoekBrownTest : public QObject {
    Q_OBJECT
private slots:
    // U 100, m 10, s 1 on the default chart: the curve starts at the cutoff, or at its tensile end
    // sigma3 = -10 where the cutoff lies left of it, and leaves through the top edge at
    // sigma3 = 700 - sqrt(460000) = 21.767.
    void curve_data()
    {
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<QLineF>("cutoffSegment");
        QTest::newRow("no tension") << "0" << QLineF(0, -3400, 0, 0);
        QTest::newRow("start at the cutoff") << "-5" << QLineF(-170, Y(std::sqrt(5000.0) - 5), -170, 0);
        QTest::newRow("start at the root") << "-15" << QLineF(-340, 340, -340, 0);
        QTest::newRow("start between whole steps") << "-5.4" << QLineF(X(-5.4), Y(std::sqrt(4600.0) - 5.4), X(-5.4), 0);
        QTest::newRow("far left, not whole") << "-40000.5" << QLineF(-340, 340, -340, 0);
        QTest::newRow("huge tension") << "-1e300" << QLineF(-340, 340, -340, 0);
    }
    void curve()
    {
        QFETCH(QString, cutoff);
        QFETCH(QLineF, cutoffSegment);
        FakeParameterBoxes boxes = Boxes("100", "10", "1", cutoff);
        const Outcome outcome = Plot(boxes);
        QCOMPARE(outcome.message, QString());
        QVERIFY(outcome.lines.size() > 2);
        QCOMPARE(outcome.lines[0], cutoffSegment);
        QCOMPARE(outcome.lines[1].p1(), cutoffSegment.p1());
        QVERIFY(Connected(outcome.lines));
        const QPointF end = outcome.lines.last().p2();
        QCOMPARE(end.y(), qreal(chart::kSig1AxisTop));
        QVERIFY(std::fabs(end.x() - 34 * TopCrossing(100, 10, 1, 200)) < 1e-3);
        QVERIFY(std::fabs(end.x() - 740.08) < 0.01);
    }

    // A root between whole steps is the start itself: -0.97*100^2 / 1000 = -9.7.
    void startsAtTheRootExactly()
    {
        FakeParameterBoxes boxes = Boxes("100", "10", "0.97", "-10.6");
        const Outcome outcome = Plot(boxes);
        QCOMPARE(outcome.message, QString());
        QCOMPARE(outcome.lines[0], QLineF(X(-9.7), Y(-9.7), X(-9.7), 0));
    }

    // Whole-MPa vertices (sigma3 0 to 21) drew the curve at the start-up scale; each of them lies
    // within a pixel (15 chart units) of the chords that draw it now.
    void matchesTheWholeStepsWithinAPixel()
    {
        FakeParameterBoxes boxes = Boxes("100", "10", "1", "0");
        const Outcome outcome = Plot(boxes);
        for (int sig3 = 0; sig3 <= 21; ++sig3) {
            const QPointF old(X(sig3), Y(sig3 + std::sqrt(10000.0 + 1000.0 * sig3)));
            QVERIFY2(DistanceFromCurve(outcome.lines, old) < 15, qPrintable(QString::number(sig3)));
        }
    }

    // U 5, m 10, s 1 at sigma1 max 10, sigma3 max 2: one chord from (0, 5) to (1, 9.66) drew it
    // once. The curve reaches the top at sigma3 = 35 - sqrt(1150) = 1.08836 (1850.2 chart units).
    void weakRockReachesTheTop()
    {
        FakeParameterBoxes boxes = Boxes("5", "10", "1", "0");
        const Outcome outcome = Plot(boxes, "2", "10");
        QCOMPARE(outcome.message, QString());
        QVERIFY(outcome.lines.size() > 2);
        const QPointF end = outcome.lines.last().p2();
        QCOMPARE(end.y(), qreal(chart::kSig1AxisTop));
        QVERIFY(std::fabs(end.x() / 1700 - (35 - std::sqrt(1150.0))) < 1e-6);
        QVERIFY(std::fabs(end.x() - 1850.2) < 0.1);
        // The old chord's middle, (0.5, 7.5 + ...), lies well off the curve; the new chords follow it.
        const double sig1AtHalf = 0.5 + std::sqrt(50.0);
        QVERIFY(DistanceFromCurve(outcome.lines, QPointF(850, -680 * sig1AtHalf)) < 2.4);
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
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("cutoff not a number") << QStringList{"100", "10", "1", "abc"} << "Type mismatch" << false;
        QTest::newRow("empty cutoff") << QStringList{"100", "10", "1", ""} << "Type mismatch" << false;
        QTest::newRow("m not a number") << QStringList{"100", "ten", "1", "0"} << "Type mismatch" << false;
        QTest::newRow("UCS*m too large") << QStringList{"1e200", "1e200", "0", "0"} << "Overflow" << false;
        // The radicand is negative at the cutoff and cannot grow.
        QTest::newRow("m = 0, s < 0") << QStringList{"100", "0", "-1", "0"} << kNoCurve << false;
        QTest::newRow("m < 0, cutoff above the root") << QStringList{"100", "-10", "1", "20"} << kNoCurve << false;
        // With m < 0 the radicand falls as sigma3 grows: the curve is drawn up to its zero at sigma3 = 10.
        QTest::newRow("radicand falls") << QStringList{"100", "-10", "1", "-20"} << "Invalid procedure call or argument"
                                        << true;
        // The start, sigma3 = 1e38, lies 3.4e39 chart units to the right: more than the chart holds.
        QTest::newRow("start beyond the range") << QStringList{"100", "10", "1", "1e38"} << "Overflow" << false;
    }
    void failures()
    {
        QFETCH(QStringList, ucsMSCutoff);
        QFETCH(QString, message);
        QFETCH(bool, drawn);
        FakeParameterBoxes boxes = Boxes(ucsMSCutoff[0], ucsMSCutoff[1], ucsMSCutoff[2], ucsMSCutoff[3]);
        const Outcome outcome = Plot(boxes);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.title, "Values filled in incorrectly");
        QCOMPARE(outcome.lines.isEmpty(), !drawn);
        if (drawn)
            QCOMPARE(outcome.lines.last().p2(), QPointF(340, -340));
        QVERIFY(boxes.writes.empty());
    }

    // Neither 16-bit coordinates nor a count of vertices end a curve: each runs to the top edge or
    // the right end, or stands as its cutoff alone where it starts right of the chart.
    void noLimitOfTheOldSteps_data()
    {
        QTest::addColumn<QStringList>("ucsMSCutoff");
        QTest::addColumn<QString>("sig1Max");
        QTest::addColumn<QString>("sig3Max");
        QTest::addColumn<QPointF>("end");
        const double x22 = 34 * TopCrossing(100, 10, 1, 200);
        QTest::newRow("start far left of the chart") << QStringList{"100", "10", "1e6", "-1e300"} << "200" << "100"
                                                     << QPointF(std::nan(""), -6800);
        QTest::newRow("root at the right end") << QStringList{"100", "1", "-1e7", "0"} << "200" << "1e9"
                                               << QPointF(3400, 0);
        QTest::newRow("root right of the chart") << QStringList{"100", "1", "-2", "0"} << "200" << "100"
                                                 << QPointF(6800, 0);
        QTest::newRow("right end beyond 16 bits") << QStringList{"100", "10", "1", "0"} << "200" << "40000"
                                                  << QPointF(std::nan(""), -6800);
        QTest::newRow("more than 1000 MPa") << QStringList{"100", "10", "1", "0"} << "1e6" << "2000"
                                            << QPointF(3400, float(-6800 / 1e6 * (2000 + std::sqrt(2010000.0))));
        QTest::newRow("sigma3 max 32767") << QStringList{"100", "10", "1", "0"} << "200" << "32767"
                                          << QPointF(std::nan(""), -6800);
        QTest::newRow("default") << QStringList{"100", "10", "1", "0"} << "200" << "100" << QPointF(x22, -6800);
    }
    void noLimitOfTheOldSteps()
    {
        QFETCH(QStringList, ucsMSCutoff);
        QFETCH(QString, sig1Max);
        QFETCH(QString, sig3Max);
        QFETCH(QPointF, end);
        FakeParameterBoxes boxes = Boxes(ucsMSCutoff[0], ucsMSCutoff[1], ucsMSCutoff[2], ucsMSCutoff[3]);
        const Outcome outcome = Plot(boxes, sig3Max, sig1Max);
        QCOMPARE(outcome.message, QString());
        QVERIFY(!outcome.lines.isEmpty());
        QVERIFY(Connected(outcome.lines));
        const QPointF last = outcome.lines.size() == 1 ? outcome.lines[0].p2() : outcome.lines.last().p2();
        if (!std::isnan(end.x()))
            QVERIFY2(std::fabs(last.x() - end.x()) < 1e-3, qPrintable(QString::number(last.x())));
        QCOMPARE(last.y(), end.y());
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
        QVERIFY(PlotHoekBrown(boxes, ReadChartScale("200", "100", 2), pen, surface, messages));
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
