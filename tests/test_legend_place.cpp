#include "core/chart/legend_place.h"

#include <QtTest>

using namespace tq;

namespace {

constexpr double kWidth = 2000;
constexpr double kHeight = 500;

// The legend's box in its corner of the drawable area (-1100..3895 across, from -7150 down),
// 60 units in from its edges; the lower corner stands 60 units above the sigma-3 axis.
const ChartBox kUpperLeft{-1040, -7090, kWidth, kHeight};
const ChartBox kUpperRight{3835 - kWidth, -7090, kWidth, kHeight};
const ChartBox kLowerRight{3835 - kWidth, -60 - kHeight, kWidth, kHeight};

Primitive Dot(float x, float y)
{
    return {Primitive::Kind::Dot, x, y, x, y, colours::kBlack, 3};
}

Primitive Line(float x1, float y1, float x2, float y2, Rgb colour = colours::kBlack)
{
    return {Primitive::Kind::Line, x1, y1, x2, y2, colour, 1};
}

// A cloud of dots over the upper left of the chart, where steep envelopes and strong points lie.
std::vector<Primitive> UpperLeftFull()
{
    std::vector<Primitive> primitives;
    for (int x = -1000; x < 900; x += 100)
        for (int y = -7000; y < -6000; y += 100)
            primitives.push_back(Dot(float(x), float(y)));
    return primitives;
}

} // namespace

class LegendPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void coveredPrimitives()
    {
        const ChartBox box{0, -1000, 1000, 500};
        // A line through the box without an end in it, a dot whose edge reaches in, and lines
        // that pass by; white lines erase and are not counted.
        const std::vector<Primitive> primitives{Line(-500, -750, 1500, -750), Dot(1010, -700), Dot(1030, -700),
                                                Line(-500, -400, 1500, -400), Line(500, -2000, 500, 0, colours::kWhite),
                                                Line(-100, -1100, 1100, -1200)};
        QCOMPARE(CoveredPrimitives(box, PrimitiveList(primitives)), std::size_t(2));
    }

    void placement_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<std::vector<ChartBox>>("keepClear");
        QTest::addColumn<std::vector<Primitive>>("primitives");
        QTest::addColumn<ChartBox>("expected");
        const std::vector<ChartBox> none;
        const int automatic = int(LegendPosition::Auto);
        QTest::newRow("an empty chart: upper left") << automatic << none << std::vector<Primitive>{} << kUpperLeft;
        QTest::newRow("the upper left full") << automatic << none << UpperLeftFull() << kUpperRight;
        std::vector<Primitive> bothUpperFull = UpperLeftFull();
        for (int x = 1900; x < 3800; x += 100)
            bothUpperFull.push_back(Dot(float(x), -6900));
        QTest::newRow("both upper corners full") << automatic << none << bothUpperFull << kLowerRight;
        QTest::newRow("chosen corner, however full") << int(LegendPosition::UpperLeft) << none << UpperLeftFull()
                                                     << kUpperLeft;
        QTest::newRow("lower right chosen") << int(LegendPosition::LowerRight) << none << std::vector<Primitive>{}
                                            << kLowerRight;
        // The sigma-1 labels and maximum of the upper left: the legend steps past them.
        const std::vector<ChartBox> labels{{-400, -6880, 250, 160}, {-400, -6280, 250, 160}};
        QTest::newRow("past the tick labels") << automatic << labels << std::vector<Primitive>{}
                                              << ChartBox{-90, -7090, kWidth, kHeight};
        // A corner where it cannot stand clear is passed over, the chosen one too.
        QTest::newRow("no room above") << int(LegendPosition::UpperRight) << std::vector<ChartBox>{{-1000, -7000, 4800, 100}}
                                       << std::vector<Primitive>{} << kLowerRight;
    }
    void placement()
    {
        QFETCH(int, position);
        QFETCH(std::vector<ChartBox>, keepClear);
        QFETCH(std::vector<Primitive>, primitives);
        QFETCH(ChartBox, expected);
        const ChartBox placed = PlaceLegend(LegendPosition(position), kWidth, kHeight, {keepClear, {}}, PrimitiveList(primitives));
        QCOMPARE(placed, expected);
        for (const ChartBox& clear : keepClear)
            QVERIFY(!placed.intersects(clear));
    }

    // Better beside the axis than over it, but over it rather than over a label.
    void ratherClearGivesWay()
    {
        const std::vector<ChartBox> labels{{-400, -6880, 250, 160}};
        const ChartBox axis{-20, -6800, 40, 6800};
        const ChartBox beside = PlaceLegend(LegendPosition::UpperLeft, kWidth, kHeight, {labels, {axis}}, {});
        QCOMPARE(beside.left, 80.0);
        // Too wide to stand right of the axis in any corner: it stands over the axis, past the label.
        const double wide = 3900;
        const ChartBox over = PlaceLegend(LegendPosition::UpperLeft, wide, kHeight, {labels, {axis}}, {});
        QCOMPARE(over.left, -90.0);
    }

    // Wider than the chart: the upper left corner of the drawable area, the only place left.
    void tooWideForAnyCorner()
    {
        const ChartBox placed = PlaceLegend(LegendPosition::Auto, 5000, kHeight, {{{-400, -6880, 250, 160}}, {}}, {});
        QCOMPARE(placed, (ChartBox{-1040, -7090, 5000, kHeight}));
    }
};

Q_DECLARE_METATYPE(std::vector<ChartBox>)
Q_DECLARE_METATYPE(std::vector<Primitive>)
Q_DECLARE_METATYPE(ChartBox)

QTEST_GUILESS_MAIN(LegendPlaceTest)
#include "test_legend_place.moc"
