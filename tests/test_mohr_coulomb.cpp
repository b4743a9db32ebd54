/*
 * Tests PlotMohrCoulomb against fake parameter boxes. From rock mass strength R and strengthening
 * factor K it fills the Saai, cohesion and friction angle boxes, then draws the envelope as two
 * lines on a ChartSurface; on failure it returns a Message and draws nothing. Plot makes one call
 * on a fresh surface, with the scale read from "200" and "100", and collects its lines, so each
 * case sees only its own drawing. FakeParameterBoxes holds the texts that are read and logs every
 * write, so the tests can check which results were written, in what order, and that failures and
 * fully filled boxes write nothing.
 */
#include "core/text/numeric_text.h"
#include "core/criteria/angles.h"
#include "core/criteria/mohr_coulomb.h"
#include "fake_parameter_boxes.h"

#include <QLineF>
#include <QtTest>

using namespace tq;
using Box = ParameterBox;

namespace {

// Suffix appended to the numeric error's name ("Division by zero", "Type mismatch") for errors
// raised while completing or drawing; kBeyondRange stands alone.
const QString kSmallFactor = ", most probably due to an unacceptable small Strengthening Factor";
const QString kBeyondRange = "The line lies beyond the range of the calculation";

// An empty message together with a non-empty line list is a successful plot; every failure case
// expects a message and no lines.
struct Outcome {
    std::optional<Message> message;
    QList<QLineF> lines;
};

// Flattens each primitive to its end points so whole drawings compare with QCOMPARE; colour and
// width are checked only in drawsWithThePen.
QList<QLineF> Lines(const ChartSurface& surface)
{
    QList<QLineF> lines;
    for (const Primitive& p : surface.primitives())
        lines << QLineF(p.x1, p.y1, p.x2, p.y2);
    return lines;
}

// With this scale, sigma1 100 lands at y -3400 and sigma1 200 at the top edge -6800, so one stress
// unit is 34 chart units on both axes when shift is 0.
Outcome Plot(FakeParameterBoxes& boxes, int shift = 0, const PenSettings& pen = {})
{
    ChartSurface surface;
    const ChartScale scale = ReadChartScale("200", "100", shift);
    Outcome outcome;
    outcome.message = PlotMohrCoulomb(boxes, scale, pen, surface);
    outcome.lines = Lines(surface);
    return outcome;
}

// Saai, cohesion and friction angle are left unset, which is the state in which the plot completes
// them; tests that need them filled set them afterwards.
FakeParameterBoxes Boxes(const QString& r, const QString& k, const QString& t = "0")
{
    FakeParameterBoxes boxes;
    boxes.texts[Box::RockmassStrength] = r.toStdString();
    boxes.texts[Box::StrengthFactor] = k.toStdString();
    boxes.texts[Box::TensionCutoffMc] = t.toStdString();
    return boxes;
}

QString Text(const FakeParameterBoxes& boxes, Box box) { return QString::fromStdString(boxes.text(box)); }

// An empty QString stands for "no message", so the data rows use "" for successful cases.
QString MessageText(const Outcome& outcome)
{
    return outcome.message ? QString::fromStdString(outcome.message->text) : QString();
}

} // namespace

class MohrCoulombTest : public QObject {
    Q_OBJECT
private slots:
    // 57.2957763671875 is 180 divided by pi rounded to float, so the angle factors carry
    // single-precision error on purpose.
    void angleFactorsComeFromSinglePrecisionPi()
    {
        QCOMPARE(double(kRadToDeg), 57.2957763671875);
        QCOMPARE(double(kDegToRad), double(float(3.1415927 / 180)));
    }

    void arcSinFailsAtOneAndBeyond()
    {
        // ArcSin is checked against atan(x / sqrt(1 - x²)); at x = 1 the divisor is zero, and at
        // -1.5 the square root has no real value, so the two throws have different kinds.
        QCOMPARE(ArcSin(0.5f), std::atan(0.5 / std::sqrt(0.75)));
        try {
            ArcSin(1.0f);
            QFAIL("no error at 1");
        } catch (const NumericError& error) {
            QCOMPARE(error.kind(), NumericErrorKind::DivisionByZero);
        }
        try {
            ArcSin(-1.5f);
            QFAIL("no error at -1.5");
        } catch (const NumericError& error) {
            QCOMPARE(error.kind(), NumericErrorKind::InvalidArgument);
        }
    }

    void completion_data()
    {
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("saai");
        QTest::addColumn<QString>("cohesion");
        QTest::addColumn<QString>("friction");
        QTest::addColumn<QString>("message");
        // For R 100 and K 4 the expected texts fit atan 4 = 75.9638°, 100 / (2·√4) = 25 and
        // asin(3/5) = 36.87°.
        QTest::newRow("factor 4") << "100" << "4" << "75.9638" << "25" << "36.87" << "";
        // K 3 would give exactly 30°, but the friction angle shows 29.9999 because it follows the
        // Saai as rounded to 71.565.
        QTest::newRow("rounded Saai shows in F") << "50" << "3" << "71.565" << "14.4338" << "29.9999" << "";
        QTest::newRow("factor below one") << "100" << "0.5" << "26.565" << "70.7108" << "-19.4713" << "";
        QTest::newRow("single-precision arcsine") << "100" << "2.99" << "71.5076" << "28.9157" << "29.9171" << "";
        // Saai is still written even when the factor is so large that a later step divides by
        // zero, so a message and a partial completion can coexist.
        QTest::newRow("factor 10 million") << "100" << "10000000" << "90" << "0.0055" << ""
                                           << "Division by zero" + kSmallFactor;
        QTest::newRow("factor 0") << "100" << "0" << "0" << "" << "" << "Division by zero" + kSmallFactor;
        QTest::newRow("factor not a number") << "100" << "x" << "" << "" << "" << "Type mismatch" + kSmallFactor;
    }
    void completion()
    {
        QFETCH(QString, strength);
        QFETCH(QString, factor);
        QFETCH(QString, saai);
        QFETCH(QString, cohesion);
        QFETCH(QString, friction);
        QFETCH(QString, message);
        FakeParameterBoxes boxes = Boxes(strength, factor);
        const Outcome outcome = Plot(boxes);
        QCOMPARE(Text(boxes, Box::Saai), saai);
        QCOMPARE(Text(boxes, Box::Cohesion), cohesion);
        QCOMPARE(Text(boxes, Box::FrictionAngle), friction);
        QCOMPARE(MessageText(outcome), message);
        // On failure, the boxes written before the error keep their values, but nothing is drawn.
        if (outcome.message) {
            QCOMPARE(outcome.message->title, std::string("Error Message"));
            QVERIFY(outcome.lines.isEmpty());
        }
    }

    void resultsAreWrittenInOrder()
    {
        FakeParameterBoxes boxes = Boxes("100", "4");
        Plot(boxes);
        const std::vector<std::pair<Box, std::string>> expected{
            {Box::Saai, "75.9638"}, {Box::Cohesion, "25"}, {Box::FrictionAngle, "36.87"}};
        QVERIFY(boxes.writes == expected);
    }

    // The first plot with K 0 leaves Saai at "0"; the second plot starts from that Saai, fails the
    // same way and writes nothing more.
    void failedCompletionResumesFromSaai()
    {
        FakeParameterBoxes boxes = Boxes("100", "0");
        Plot(boxes);
        boxes.writes.clear();
        const Outcome again = Plot(boxes);
        QCOMPARE(MessageText(again), "Division by zero" + kSmallFactor);
        QVERIFY(boxes.writes.empty());

        // With Saai present and C, F empty the factor is not read again.
        FakeParameterBoxes resumed = Boxes("50", "not read");
        resumed.texts[Box::Saai] = "71.565";
        const Outcome outcome = Plot(resumed);
        QVERIFY(!outcome.message);
        QCOMPARE(Text(resumed, Box::Cohesion), "14.4338");
        QCOMPARE(Text(resumed, Box::FrictionAngle), "29.9999");
        QCOMPARE(outcome.lines.size(), 2);
    }

    // Each row gives R, Saai, K, C, F in that order; Boxes takes R and K, and the others are set
    // directly.
    void refusedCombinations_data()
    {
        QTest::addColumn<QStringList>("rskcf");
        QTest::newRow("strength only") << QStringList{"100", "", "", "", ""};
        QTest::newRow("factor only") << QStringList{"", "", "4", "", ""};
        QTest::newRow("C and F without the rest") << QStringList{"", "", "", "25", "36.87"};
        QTest::newRow("Saai without factor") << QStringList{"100", "75.9638", "", "", ""};
        QTest::newRow("C without F") << QStringList{"100", "", "4", "25", ""};
        QTest::newRow("all but F") << QStringList{"100", "75.9638", "4", "25", ""};
    }
    // A refused combination is rejected before anything is written or drawn, unlike all-empty
    // input, which gets as far as the drawing.
    void refusedCombinations()
    {
        QFETCH(QStringList, rskcf);
        FakeParameterBoxes boxes = Boxes(rskcf[0], rskcf[2]);
        boxes.texts[Box::Saai] = rskcf[1].toStdString();
        boxes.texts[Box::Cohesion] = rskcf[3].toStdString();
        boxes.texts[Box::FrictionAngle] = rskcf[4].toStdString();
        const Outcome outcome = Plot(boxes);
        QVERIFY(outcome.message);
        QCOMPARE(*outcome.message, (Message{"Values filled in incorrectly, try again", "Error Message"}));
        QVERIFY(boxes.writes.empty());
        QVERIFY(outcome.lines.isEmpty());
    }

    // With no box filled, no combination is refused; reading the empty strength in the drawing
    // fails as a type mismatch.
    void allEmptyGoesOnToDrawAndFails()
    {
        FakeParameterBoxes boxes = Boxes("", "");
        const Outcome outcome = Plot(boxes);
        QCOMPARE(MessageText(outcome), "Type mismatch" + kSmallFactor);
        QVERIFY(outcome.lines.isEmpty());
    }

    // Filling every box makes a second plot a pure redraw from the boxes' own values, which must
    // give the same lines as the completing plot.
    void allFilledDrawsTheSameLineAgain()
    {
        FakeParameterBoxes boxes = Boxes("100", "4");
        const Outcome first = Plot(boxes);
        boxes.writes.clear();
        const Outcome second = Plot(boxes);
        QVERIFY(!second.message);
        QVERIFY(boxes.writes.empty());
        QCOMPARE(second.lines, first.lines);
    }

    // Each expected list is the cutoff's vertical line up to the envelope, then the envelope to
    // where it leaves the chart. For R 100 and K 4, sigma1 reaches 200 (y -6800) at sigma3 25, x
    // 850.
    void envelope_data()
    {
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QList<QLineF>>("lines");
        QTest::newRow("to the top edge") << "100" << "4" << "0" << 0
                                         << QList<QLineF>{{0, 0, 0, -3400}, {0, -3400, 850, -6800}};
        // K 0.5 leaves the right end first: at sigma3 100 (x 3400), sigma1 is 100 + 50 = 150, y
        // -5100.
        QTest::newRow("to the right end") << "100" << "0.5" << "0" << 0
                                          << QList<QLineF>{{0, 0, 0, -3400}, {0, -3400, 3400, -5100}};
        // The cutoff at sigma3 -10 is x -340, and sigma1 there is 100 - 40 = 60, y -2040.
        QTest::newRow("tensile cutoff") << "100" << "4" << "-10" << 0
                                        << QList<QLineF>{{-340, 0, -340, -2040}, {-340, -2040, 850, -6800}};
        QTest::newRow("shifted axis") << "100" << "4" << "0" << 1
                                      << QList<QLineF>{{680, 0, 680, -3400}, {680, -3400, 1360, -6800}};
        // R 300 starts above the top edge, so the envelope ends where it meets the top going left:
        // sigma3 -25, x -850.
        QTest::newRow("strength above the top") << "300" << "4" << "0" << 0
                                                << QList<QLineF>{{0, 0, 0, -10200}, {0, -10200, -850, -6800}};
        // At sigma3 100, sigma1 is 100 + 10.5 = 110.5, y -3757, still inside the chart.
        QTest::newRow("small factor still inside") << "100" << "0.105" << "0" << 0
                                                   << QList<QLineF>{{0, 0, 0, -3400}, {0, -3400, 3400, -3757}};
        // The top crossing of K = 0.1 (about 34000) and the right end of a steep line (sigma1 970
        // at sigma3 100, y = -32980) lie far off the chart; neither is the end drawn.
        QTest::newRow("K 0.1 to the right end") << "100" << "0.1" << "0" << 0
                                                << QList<QLineF>{{0, 0, 0, -3400}, {0, -3400, 3400, -3740}};
        // (200 - 120) / 8.5 ≈ 9.41 in sigma3 gives x 320 at the top edge.
        QTest::newRow("K 8.5 to the top edge") << "120" << "8.5" << "0" << 0
                                               << QList<QLineF>{{0, 0, 0, -4080}, {0, -4080, 320, -6800}};
        // (200 - 100) / 20 = 5 in sigma3 gives x 170.
        QTest::newRow("K 20 to the top edge") << "100" << "20" << "0" << 0
                                              << QList<QLineF>{{0, 0, 0, -3400}, {0, -3400, 170, -6800}};
        // A cutoff far left of the chart: its foot and top lie beyond 16 bits and are drawn there.
        QTest::newRow("cutoff far off the chart") << "100" << "4" << "-1000" << 0
                                                  << QList<QLineF>{{-34000, 0, -34000, 132600},
                                                                   {-34000, 132600, 850, -6800}};
    }
    void envelope()
    {
        QFETCH(QString, strength);
        QFETCH(QString, factor);
        QFETCH(QString, cutoff);
        QFETCH(int, shift);
        QFETCH(QList<QLineF>, lines);
        FakeParameterBoxes boxes = Boxes(strength, factor, cutoff);
        const Outcome outcome = Plot(boxes, shift);
        QCOMPARE(MessageText(outcome), QString());
        QCOMPARE(outcome.lines, lines);
    }

    void failuresInTheDrawing_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<QString>("message");
        // The cutoff is read only when drawing, so an empty or non-numeric cutoff passes
        // completion and fails as a type mismatch there.
        QTest::newRow("empty cutoff") << "4" << "" << "Type mismatch" + kSmallFactor;
        QTest::newRow("cutoff not a number") << "4" << "-" << "Type mismatch" + kSmallFactor;
        // The cutoff's foot lies beyond what single precision holds.
        QTest::newRow("cutoff beyond the range") << "4" << "-1e38" << kBeyondRange;
    }
    void failuresInTheDrawing()
    {
        QFETCH(QString, factor);
        QFETCH(QString, cutoff);
        QFETCH(QString, message);
        FakeParameterBoxes boxes = Boxes("100", factor, cutoff);
        const Outcome outcome = Plot(boxes);
        QCOMPARE(MessageText(outcome), message);
        QCOMPARE(outcome.message->title, std::string("Error Message"));
        QVERIFY(outcome.lines.isEmpty());
    }

    void smallFactorIsCompleted()
    {
        FakeParameterBoxes boxes = Boxes("100", "0.1");
        Plot(boxes);
        QCOMPARE(Text(boxes, Box::Saai), "5.7106");
        QCOMPARE(Text(boxes, Box::Cohesion), "158.1138");
        QCOMPARE(Text(boxes, Box::FrictionAngle), "-54.9032");
    }

    // With every box filled the completion writes nothing, and the drawing meets the slopes itself.
    void drawingFromFilledBoxes_data()
    {
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("saai");
        QTest::addColumn<QString>("message");
        // A Saai of 0 gives a level envelope, whose crossing with the top edge divides by zero.
        QTest::newRow("level line") << "100" << "0" << "Division by zero" + kSmallFactor;
        QTest::newRow("Saai not a number") << "100" << "x" << "Type mismatch" + kSmallFactor;
        // sigma1 = 1e307 gives y = -3.4e308; the top crossing lies further off than a double holds.
        QTest::newRow("strength beyond the range") << "1e307" << "75.9638" << kBeyondRange;
        QTest::newRow("strength beyond single precision") << "1e38" << "75.9638" << kBeyondRange;
    }
    void drawingFromFilledBoxes()
    {
        QFETCH(QString, strength);
        QFETCH(QString, saai);
        QFETCH(QString, message);
        FakeParameterBoxes boxes = Boxes(strength, "4");
        boxes.texts[Box::Saai] = saai.toStdString();
        boxes.texts[Box::Cohesion] = "1";
        boxes.texts[Box::FrictionAngle] = "1";
        const Outcome outcome = Plot(boxes);
        QCOMPARE(MessageText(outcome), message);
        QCOMPARE(outcome.message->title, std::string("Error Message"));
        QVERIFY(outcome.lines.isEmpty());
        QVERIFY(boxes.writes.empty());
    }

    void drawsWithThePen()
    {
        FakeParameterBoxes boxes = Boxes("100", "4");
        PenSettings pen;
        pen.lineWidth = 4;
        // 33023 is 128·256 + 255, and the expected colour is red 255, green 128, so the lowest
        // byte of the colour text is taken as red.
        pen.lineColour = "33023";
        ChartSurface surface;
        QVERIFY(!PlotMohrCoulomb(boxes, ReadChartScale("200", "100", 0), pen, surface));
        QCOMPARE(surface.primitives().size(), std::size_t(2));
        for (const Primitive& p : surface.primitives()) {
            QCOMPARE(p.colour, (Rgb{255, 128, 0}));
            QCOMPARE(p.widthPx, 4);
        }
    }
};

// Runs without a QApplication; nothing here needs widgets or a display.
QTEST_APPLESS_MAIN(MohrCoulombTest)
#include "test_mohr_coulomb.moc"
