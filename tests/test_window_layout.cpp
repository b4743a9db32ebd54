// Where a tool window opens beside the main window.

#include "ui/common/window_layout.h"

#include <QtTest>

using namespace tq;

using Rects = QList<QRect>;

class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void besidePosition_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<Rects>("taken");
        QTest::addColumn<QPoint>("expected");
        // The tool size and the centred owner are shared by several rows.
        const QSize tool(400, 300);
        const QRect centred(400, 100, 800, 600);
        // On a screen 1600 x 1000 whose free area starts 30 pixels down, under a panel.
        QTest::newRow("right where it fits") << centred << tool << Rects{} << QPoint(1200, 100);
        QTest::newRow("exactly fits right") << QRect(500, 100, 700, 600) << tool << Rects{} << QPoint(1200, 100);
        // The right side would end at 1500 + 400 = 1900, past 1600, so the tool goes left at 700 -
        // 400 = 300.
        QTest::newRow("left when the right is short") << QRect(700, 100, 800, 600) << tool << Rects{} << QPoint(300, 100);
        // The taken window ends at y 450, so the new one goes under it, and 450 + 300 = 750 still
        // fits.
        QTest::newRow("under a window already right") << centred << tool << Rects{QRect(1200, 100, 400, 350)}
                                                     << QPoint(1200, 450);
        // Under the second taken window the tool would end at 850 + 300 = 1150, past 1000, so the
        // left side at 400 - 400 = 0 is used.
        QTest::newRow("left once the right is full") << centred << tool
                                                    << Rects{QRect(1200, 100, 400, 350), QRect(1200, 450, 400, 400)}
                                                    << QPoint(0, 100);
        // At 500 wide the tool fits neither side, so it is placed flush with the right edge at
        // 1600 - 500 = 1100.
        QTest::newRow("neither side: more room right") << QRect(350, 100, 900, 600) << QSize(500, 300) << Rects{}
                                                      << QPoint(1100, 100);
        // Here there are 250 pixels right and 450 left, so the tool goes flush with the left edge.
        QTest::newRow("neither side: more room left") << QRect(450, 100, 900, 600) << QSize(500, 300) << Rects{}
                                                     << QPoint(0, 100);
        // The taken windows sit at y 100 and 140, so the next 40-pixel step gives y 180.
        QTest::newRow("every place taken: a cascade step each")
            << QRect(350, 100, 900, 600) << QSize(500, 300) << Rects{QRect(1100, 100, 500, 300), QRect(1100, 140, 500, 300)}
            << QPoint(1100, 180);
        // At y 800 the tool would end at 1100, so it is raised to 1000 - 300 = 700.
        QTest::newRow("kept on the screen at the bottom") << QRect(400, 800, 800, 200) << tool << Rects{}
                                                         << QPoint(1200, 700);
        // The owner's top at y 0 is above the free area, so the tool is pushed down to y 30.
        QTest::newRow("kept under the panel at the top") << QRect(400, 0, 800, 600) << tool << Rects{} << QPoint(1200, 30);
    }
    void besidePosition()
    {
        QFETCH(QRect, owner);
        QFETCH(QSize, outer);
        QFETCH(Rects, taken);
        QFETCH(QPoint, expected);
        const QRect available(0, 30, 1600, 970);
        const QPoint at = BesidePosition(owner, outer, available, taken);
        QCOMPARE(at, expected);
        // In every row the placed window lies wholly inside the free area.
        QVERIFY(available.contains(QRect(at, outer)));
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "test_window_layout.moc"
