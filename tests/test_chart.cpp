/*
 * Qt tests for the chart code: axis labels built from the σ1 and σ3 maxima texts and an axis
 * shift, the frame and axis primitives a ChartSurface records, the surface's count of drawn
 * primitives, where controls sit on screen, and the scale read from the maxima. The surface
 * records primitives in drawing order, so the tests check particular entries by index. In those
 * coordinates y grows negative upward, and one axis shift step is 680 units.
 */
#include "core/chart/chart.h"
#include "core/text/numeric_text.h"

#include <QtTest>

using namespace tq;

namespace {
// Turns any range of std::string labels into a QStringList, keeping their order, so QCOMPARE can
// show both sides as text.
QStringList Texts(const auto& labels)
{
    QStringList out;
    for (const auto& label : labels)
        out << QString::fromStdString(label);
    return out;
}
// Builds an expected line primitive. The width defaults to 2, as in the frame drawings, and the
// axis-move test passes 1.
Primitive Line(float x1, float y1, float x2, float y2, Rgb colour, int width = 2)
{
    return Primitive{Primitive::Kind::Line, x1, y1, x2, y2, colour, width};
}
} // namespace

class ChartTest : public QObject {
    Q_OBJECT
private slots:
    void defaultLabels()
    {
        // Unshifted, the σ1 labels step by 20 from 180 down to 20, nine in all. The six σ3 labels
        // step by 20 from -20.
        const AxisLabels labels = UpdateAxisLabels("200", "100", 0);
        QCOMPARE(Texts(labels.sig1), QStringList({"180", "160", "140", "120", "100", "80", "60", "40", "20"}));
        QCOMPARE(Texts(labels.sig3), QStringList({"-20", "0", "20", "40", "60", "80"}));
        QCOMPARE(labels.minSig3, -20.0f);
        QCOMPARE(labels.sig1Max, 200.0);
        QCOMPARE(labels.sig3Max, 100.0);
    }

    void shiftedLabels_data()
    {
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("sig3Max");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<float>("minSig3");
        // Each row gives a shift, the σ3 maximum text, the six σ3 labels and the lowest one. With
        // shift 1 and maximum 100 the labels start at -50 in steps of 25, so 0 is the third label.
        // Text that is not a number, or is empty, gives all zeros.
        QTest::newRow("one") << 1 << "100" << QStringList{"-50", "-25", "0", "25", "50", "75"} << -50.0f;
        QTest::newRow("two") << 2 << "100" << QStringList{"-100", "-66.667", "-33.333", "0", "33.333", "66.667"} << -100.0f;
        QTest::newRow("four") << 4 << "100" << QStringList{"-500", "-400", "-300", "-200", "-100", "0"} << -500.0f;
        // With 33 the step is 6.6, which shows the labels keep their decimals.
        QTest::newRow("not exact") << 0 << "33" << QStringList{"-6.6", "0", "6.6", "13.2", "19.8", "26.4"} << -6.6f;
        QTest::newRow("not a number") << 0 << "abc" << QStringList{"0", "0", "0", "0", "0", "0"} << 0.0f;
        QTest::newRow("empty") << 3 << "" << QStringList{"0", "0", "0", "0", "0", "0"} << 0.0f;
    }
    void shiftedLabels()
    {
        QFETCH(int, shift);
        QFETCH(QString, sig3Max);
        QFETCH(QStringList, expected);
        QFETCH(float, minSig3);
        const AxisLabels labels = UpdateAxisLabels("200", sig3Max.toStdString(), shift);
        QCOMPARE(Texts(labels.sig3), expected);
        QCOMPARE(labels.minSig3, minSig3);
    }

    void initialFrame()
    {
        ChartSurface surface;
        surface.setPenColour(colours::kBlack);
        DrawInitialFrame(surface);
        const auto& p = surface.primitives();
        // Three frame lines, then seven σ3 ticks and eleven σ1 ticks. p[3] to p[9] run from x -680
        // to 3400 in steps of 680, and p[20] is the top σ1 tick at -6800.
        QCOMPARE(p.size(), std::size_t(3 + 7 + 11));
        QCOMPARE(p[0], Line(0, 0, 3400, 0, colours::kBlack));
        QCOMPARE(p[2], Line(0, 0, 0, -6800, colours::kBlack));
        QCOMPARE(p[3], Line(-680, -10, -680, 20, colours::kBlack));
        QCOMPARE(p[9], Line(3400, -10, 3400, 20, colours::kBlack));
        QCOMPARE(p[20], Line(-20, -6800, 20, -6800, colours::kBlack));
    }

    void redrawEmptyChartDropsDrawingAndPlacesAxis()
    {
        ChartSurface surface;
        surface.setPenColour(Rgb{255, 0, 0});
        surface.setPenWidth(5);
        surface.line(1, 2, 3, 4);
        // The earlier red line is gone, since the count matches a fresh frame. The σ1 axis moves
        // to 2 × 680 = 1360, and the pen goes back to black at width 2.
        RedrawEmptyChart(surface, 2);
        const auto& p = surface.primitives();
        QCOMPARE(p.size(), std::size_t(3 + 7 + 11));
        QCOMPARE(p[2], Line(1360, 0, 1360, -6800, colours::kBlack));
        QCOMPARE(p[10], Line(1350, 0, 1380, 0, colours::kBlack));
        QCOMPARE(surface.penColour(), colours::kBlack);
        QCOMPARE(surface.penWidth(), 2);
    }

    void axisMoveErasesAndRedraws()
    {
        ChartSurface surface;
        // Moving from shift 0 to 1 first overdraws the old axis in white, from y -40, and draws
        // the new one in black at 680. Then ten old σ1 ticks are erased in white and eleven are
        // drawn at the new axis, starting with p[12].
        DrawAxisMove(surface, 0, 1);
        const auto& p = surface.primitives();
        QCOMPARE(p.size(), std::size_t(2 + 10 + 11));
        QCOMPARE(p[0], Line(0, -40, 0, -6800, colours::kWhite, 1));
        QCOMPARE(p[1], Line(680, 0, 680, -6800, colours::kBlack, 1));
        QCOMPARE(p[2], Line(-20, -680, 20, -680, colours::kWhite, 1));
        QCOMPARE(p[12], Line(670, 0, 700, 0, colours::kBlack, 1));
    }

    // Counted as if kept, through cuts and clears.
    void surfaceKeepingNothingCounts()
    {
        ChartSurface surface;
        surface.line(0, 0, 1, 1);
        surface.keepNothing();
        QCOMPARE(surface.primitives().size(), std::size_t(0));
        QCOMPARE(surface.drawnCount(), std::size_t(1));
        surface.dot(5, 5, colours::kBlack);
        surface.line(1, 1, 2, 2);
        QCOMPARE(surface.drawnCount(), std::size_t(3));
        QVERIFY(surface.primitives().empty());
        // Even with nothing stored, truncate(2) brings the count from 3 down to 2.
        surface.truncate(2);
        QCOMPARE(surface.drawnCount(), std::size_t(2));
        surface.clear();
        surface.dot(1, 1, colours::kBlack);
        QCOMPARE(surface.drawnCount(), std::size_t(1));
        QVERIFY(surface.primitives().empty());
    }

    void controlPlaces()
    {
        const ChartControlPlaces zero = ScreenPlaces(0);
        QCOMPARE(zero.sig1MaxBox, (ChartPoint{-400, -6930}));
        QCOMPARE(zero.sig1Labels[0], (ChartPoint{-400, -6200}));
        QCOMPARE(zero.sig1Labels[8], (ChartPoint{-400, -760}));
        QCOMPARE(zero.sig3Labels[0], (ChartPoint{-800, 100}));
        QCOMPARE(zero.sig3MaxBox, (ChartPoint{3230, 60}));
        const ChartControlPlaces three = ScreenPlaces(3);
        // Shift 3 moves the σ1 maximum box right by 3 × 680 = 2040, from -400 to 1640.
        QCOMPARE(three.sig1MaxBox, (ChartPoint{1640, -6930}));
        QCOMPARE(three.sig1Title, (ChartPoint{1290, -3750}));
        QCOMPARE(three.sig3Labels[5], (ChartPoint{2600, 100}));
    }

    void chartScale()
    {
        const ChartScale scale = ReadChartScale("200", "100", 1);
        QCOMPARE(scale.t, 27.2);
        QCOMPARE(scale.w, -34.0);
        // With shift 1, σ3 = 0 maps to x 680, one shift step, where the shifted σ1 axis stands.
        QCOMPARE(scale.x(0), 680.0);
    }

    void chartScaleRefusesBadMaxima_data()
    {
        QTest::addColumn<QString>("sig1");
        QTest::addColumn<QString>("sig3");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero sigma1") << "0" << "100" << "The σ1 maximum must be a number above zero";
        QTest::newRow("letters sigma1") << "abc" << "100" << "The σ1 maximum must be a number above zero";
        QTest::newRow("empty sigma3") << "200" << "" << "The σ3 maximum must be a number above zero";
        QTest::newRow("negative sigma3") << "200" << "-5" << "The σ3 maximum must be a number above zero";
    }
    void chartScaleRefusesBadMaxima()
    {
        QFETCH(QString, sig1);
        QFETCH(QString, sig3);
        QFETCH(QString, message);
        // A maximum that is zero, negative, empty or not a number must throw ChartScaleError, with
        // a message naming that axis. Returning normally fails the row.
        try {
            ReadChartScale(sig1.toStdString(), sig3.toStdString(), 0);
            QFAIL("accepted");
        } catch (const ChartScaleError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }
};

QTEST_APPLESS_MAIN(ChartTest)
#include "test_chart.moc"
