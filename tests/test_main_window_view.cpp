#include "main_window_fixture.h"

#include "render/chart_export.h"
#include "render/chart_painter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace tq;
using Box = ParameterBox;

namespace {

QAction* Item(const MainWindowFixture& f, const char* name)
{
    return f.window->findChild<QAction*>(name);
}

// Pixels of the note's red (smoothed text has few of the exact colour) in the chart's lower right corner, as the screen shows it.
int NotePixels(const MainWindowFixture& f)
{
    const QImage image = f.window->chart()->grab().toImage();
    int count = 0;
    for (int y = image.height() * 3 / 4; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            count += image.pixelColor(x, y).red() > 100 && image.pixelColor(x, y).green() < 80;
    return count;
}

void PlotMohrCoulomb(MainWindowFixture& f)
{
    MainWindowFixture::retype(f.box(Box::RockmassStrength), "100");
    MainWindowFixture::retype(f.box(Box::StrengthFactor), "4");
    f.window->buttons().plotMohrCoulomb->click();
}

} // namespace

class MainWindowViewTest : public QObject {
    Q_OBJECT
private slots:
    // The redraw and its note stand from a change of scale under the plots until a redraw or a clear.
    void aChangeOfScaleOffersTheRedraw()
    {
        MainWindowFixture f;
        QAction* redraw = Item(f, "mnuRedraw");
        QVERIFY(redraw);
        QCOMPARE(redraw->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        PlotMohrCoulomb(f);
        QVERIFY(!redraw->isEnabled());
        QCOMPARE(NotePixels(f), 0);

        MainWindowFixture::retype(f.sig1Max(), "400");
        QVERIFY(redraw->isEnabled());
        QVERIFY(NotePixels(f) > 0);
        redraw->trigger();
        QVERIFY(!redraw->isEnabled());
        QCOMPARE(NotePixels(f), 0);
        QCOMPARE(f.drawnAfterFrame().front().y2, -1700.0f);
        QCOMPARE(f.box(Box::RockmassStrength)->text(), "100");

        f.window->chart()->rightArrow()->click();
        QVERIFY(redraw->isEnabled());
        f.window->buttons().clearAll->click();
        QVERIFY(!redraw->isEnabled());
        QCOMPARE(NotePixels(f), 0);
    }

    // The note is for the screen: on paper the chart shows only what was drawn.
    void theNoteIsNeverOnPaper()
    {
        MainWindowFixture f;
        PlotMohrCoulomb(f);
        MainWindowFixture::retype(f.sig1Max(), "400");
        f.window->chart()->setPaperLook(true);
        QCOMPARE(NotePixels(f), 0);
    }

    void theLegendIsOffUntilChecked()
    {
        MainWindowFixture f;
        QAction* legend = Item(f, "mnuLegend");
        QVERIFY(legend && legend->isCheckable());
        QVERIFY(!legend->isChecked());
        PlotMohrCoulomb(f);
        const QImage without = f.window->chart()->grab().toImage();
        legend->trigger();
        QVERIFY(f.window->document().legendShown());
        QVERIFY(f.window->chart()->grab().toImage() != without);
        legend->trigger();
        QCOMPARE(f.window->chart()->grab().toImage(), without);
    }

    // Edit, "Copy chart" puts the figure on the clipboard as the export writes it: a picture at
    // 300 dpi and an SVG drawing, with the heading as its title and the grid the view shows.
    void copyChartPutsBothFormsOnTheClipboard()
    {
        MainWindowFixture f;
        QAction* copy = Item(f, "mnuCopyChart");
        QVERIFY(copy);
        QCOMPARE(copy->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        // One Edit menu, the undo items and the copy together.
        const QList<QMenu*> editMenus = f.window->menuBar()->findChildren<QMenu*>("mnuEdit");
        QCOMPARE(editMenus.size(), 1);
        QVERIFY(editMenus.front()->actions().contains(copy));
        PlotMohrCoulomb(f);
        copy->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasImage());
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(image.size(), QSize(1053, 1653));
        const QByteArray svg = data->data("image/svg+xml");
        QVERIFY(svg.contains("<svg"));
        QCOMPARE(svg, ChartSvg(f.window->document(), {}));

        // A heading of blanks is none; a heading is the title, over the chart's own picture.
        QTest::keyClicks(f.window->header(), "   ");
        QCOMPARE(DocumentLook(f.window->document()).title, QString());
        MainWindowFixture::retype(f.window->header(), "Granite");
        Item(f, "mnuGrid")->trigger();
        copy->trigger();
        const QMimeData* titled = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(qvariant_cast<QImage>(titled->imageData()).size(), QSize(1053, 1753));
        QVERIFY(titled->data("image/svg+xml").contains(">Granite<"));
        QVERIFY(titled->data("image/svg+xml").contains("#dcdcdc"));
    }

    // View, "Grid" lays the grid under what the screen shows; off, the chart is as before.
    void theGridIsOffUntilChecked()
    {
        MainWindowFixture f;
        QAction* grid = Item(f, "mnuGrid");
        QVERIFY(grid && grid->isCheckable() && !grid->isChecked());
        PlotMohrCoulomb(f);
        const QImage without = f.window->chart()->grab().toImage();
        grid->trigger();
        const QImage with = f.window->chart()->grab().toImage();
        QVERIFY(with != without);
        // A grid line halfway up, away from every label: grey 220 where nothing else is drawn.
        const QPoint onGrid = f.window->chart()->toWidget({2040, -3400});
        QCOMPARE(with.pixelColor(onGrid + QPoint(5, 0)), QColor(220, 220, 220));
        QCOMPARE(without.pixelColor(onGrid + QPoint(5, 0)), QColor(Qt::white));
        grid->trigger();
        QCOMPARE(f.window->chart()->grab().toImage(), without);
    }

    // View, "Legend position" puts the legend in the corner chosen, automatic at the start.
    void theLegendGoesWhereItIsPut()
    {
        MainWindowFixture f;
        QMenu* positions = f.window->findChild<QMenu*>("mnuLegendPosition");
        QVERIFY(positions);
        QCOMPARE(positions->actions().size(), 4);
        QVERIFY(positions->actions()[0]->isChecked());
        QCOMPARE(f.window->document().legendPosition(), LegendPosition::Auto);
        positions->actions()[3]->trigger();
        QCOMPARE(f.window->document().legendPosition(), LegendPosition::LowerRight);
        QVERIFY(positions->actions()[3]->isChecked() && !positions->actions()[0]->isChecked());
    }

    // File, "Export chart data…" writes what the chart shows as numbers; a file that cannot be
    // written is a message and nothing on disk.
    void chartDataGoesToAFile()
    {
        MainWindowFixture f;
        QVERIFY(Item(f, "mnuExportChartData"));
        PlotMohrCoulomb(f);
        QTemporaryDir dir;
        QVERIFY(f.window->saveChartData(dir.filePath("data.csv")));
        QFile file(dir.filePath("data.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("plot,criterion,parameters,sigma3,sigma1\r\n"
                                            "1,mohr-coulomb,R=100 K=4 T=0,0,0\r\n"
                                            "1,mohr-coulomb,R=100 K=4 T=0,0,100\r\n"
                                            "1,mohr-coulomb,R=100 K=4 T=0,25,200\r\n"));
        QVERIFY(f.messages.shown.isEmpty());

        const QString unwritable = dir.filePath("missing/data.csv");
        QVERIFY(!f.window->saveChartData(unwritable));
        QCOMPARE(f.messages.last().second, QString("Export error"));
        QVERIFY2(f.messages.last().first.startsWith("The file " + unwritable + " could not be written: "),
                 qPrintable(f.messages.last().first));
        QVERIFY(!QFile::exists(unwritable));
    }
};

QTEST_MAIN(MainWindowViewTest)
#include "test_main_window_view.moc"
