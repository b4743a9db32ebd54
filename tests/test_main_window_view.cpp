#include "main_window_fixture.h"

#include "render/chart_export.h"
#include "render/chart_painter.h"
#include "ui/analysis/rock_mass_window.h"
#include "ui/analysis/shear_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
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

    // View, "Stress unit": every stress box, caption and hint in the unit chosen; the points
    // converted or kept as the user answers, or nothing at all after Cancel.
    void stressUnitFromTheViewMenu()
    {
        MainWindowFixture f;
        QMenu* units = f.window->findChild<QMenu*>("mnuStressUnit");
        QVERIFY(units);
        const auto item = [units](const char* name) {
            for (QAction* action : units->actions())
                if (action->text() == name)
                    return action;
            return static_cast<QAction*>(nullptr);
        };
        QStringList names;
        for (QAction* action : units->actions())
            names << action->text();
        QCOMPARE(names, (QStringList{"MPa", "kPa", "GPa", "psi", "ksi"}));
        QVERIFY(item("MPa")->isChecked());

        PlotMohrCoulomb(f);
        f.window->document().importPoints("62\t-5\tb\r\n", "lab.txt", ChartDocument::ImportMode::Replace);
        QSignalSpy chosen(f.window.get(), &MainWindow::stressUnitChosen);
        item("psi")->trigger();
        QCOMPARE(f.questions.asked, QStringList{"Convert the points from MPa to psi?"});
        QCOMPARE(chosen.count(), 1);
        QVERIFY(item("psi")->isChecked() && !item("MPa")->isChecked());
        QCOMPARE(f.box(Box::RockmassStrength)->text(), "14503.774");
        QCOMPARE(f.box(Box::Cohesion)->text(), "3625.943");
        QCOMPARE(f.box(Box::StrengthFactor)->text(), "4");
        QCOMPARE(f.sig1Max()->text(), "29007.548");
        QCOMPARE(f.box(Box::Ucs)->accessibleName(), "UCS (psi)");
        QVERIFY(f.box(Box::Ucs)->toolTip().contains("in psi"));
        QVERIFY(f.sig1Max()->whatsThis().contains("in psi")); // its tooltip holds the wide value
        QCOMPARE(f.window->document().pointsText(), std::string("8992.339739273442\t-725.1886886510841\tb\r\n"));
        QStringList captions;
        for (QLabel* label : f.window->form()->findChildren<QLabel*>())
            if (label->text() == "psi" || label->text() == "MPa")
                captions << label->text();
        QCOMPARE(captions, QStringList(5, "psi"));

        f.questions.pointsAnswer = PointsAnswer::Cancel;
        item("kPa")->trigger();
        QCOMPARE(f.window->document().stressUnit(), StressUnit::Psi);
        QVERIFY(item("psi")->isChecked() && !item("kPa")->isChecked());
        f.questions.pointsAnswer = PointsAnswer::Keep;
        item("MPa")->trigger();
        QCOMPARE(f.box(Box::RockmassStrength)->text(), "100");
        QCOMPARE(f.window->document().pointsText(), std::string("8992.339739273442\t-725.1886886510841\tb\r\n"));
        QCOMPARE(f.questions.asked.size(), 3);
        QCOMPARE(chosen.count(), 2);
        // Undo takes the unit back with the texts, and the menu follows.
        f.window->project().undo();
        QCOMPARE(f.window->document().stressUnit(), StressUnit::Psi);
        QVERIFY(item("psi")->isChecked());
        QCOMPARE(f.box(Box::RockmassStrength)->text(), "14503.774");
        QVERIFY(f.messages.shown.isEmpty());
    }

    // The rock mass window's stresses convert from what was typed in them, its captions and
    // results follow the unit.
    void rockMassWindowInTheUnit()
    {
        MainWindowFixture f;
        RockMassWindow* window = RockMassWindow::ShowFor(f.window.get(), f.window->document());
        const RockMassWindow::Inputs& in = window->inputs();
        QTest::keyClicks(in.sigci, "50");
        QTest::keyClicks(in.mi, "10");
        QTest::keyClicks(in.gsi, "45");
        QTest::keyClicks(in.intactModulus, "20000");
        f.window->chooseStressUnit(StressUnit::KPa);
        QCOMPARE(in.sigci->text(), "50000");
        QCOMPARE(in.intactModulus->text(), "20000000");
        QCOMPARE(in.sigci->accessibleName(), "Intact uniaxial compressive strength σci (kPa)");
        QCOMPARE(window->results().simplifiedModulus->text(), "6138300");
        QCOMPARE(window->results().rockMassModulus->text(), "4473000");
        QCOMPARE(window->results().uniaxialStrength->text(), "2241.3");
        QCOMPARE(window->results().sig3Max->text(), "12500");
        f.window->fitWindows().showMohrCoulomb();
        QTest::keyClicks(in.sigci, "1");
        f.window->chooseStressUnit(StressUnit::MPa);
        QCOMPARE(in.sigci->text(), "500.001");
        QCOMPARE(in.intactModulus->text(), "20000");
        QCOMPARE(window->results().simplifiedModulus->text(), "6138.3");
        QLabel* unit = nullptr;
        for (QLabel* label : f.window->fitWindows().mohrCoulombWindow()->findChildren<QLabel*>())
            if (label->text() == "MPa")
                unit = label;
        QVERIFY(unit);
        f.window->chooseStressUnit(StressUnit::Ksi);
        QCOMPARE(unit->text(), "ksi");
    }

    // The shear window's maxima and values follow the unit: a maximum typed converts, the values
    // name the unit.
    void shearWindowInTheUnit()
    {
        MainWindowFixture f;
        PlotMohrCoulomb(f);
        ShearWindow* shear = ShearWindow::ShowFor(f.window.get(), f.window->document(), f.messages);
        MainWindowFixture::retype(shear->sigmaNMaxBox(), "150");
        MainWindowFixture::retype(shear->tauMaxBox(), "90");
        MainWindowFixture::retype(shear->normalStressBox(), "50");
        QVERIFY(shear->results()->toPlainText().startsWith(QString::fromUtf8("σn = 50 MPa")));
        f.window->chooseStressUnit(StressUnit::KPa);
        QCOMPARE(shear->sigmaNMaxBox()->text(), "150000");
        QCOMPARE(shear->sigmaNMaxBox()->accessibleName(), QString::fromUtf8("σn maximum (kPa)"));
        QCOMPARE(shear->normalStressBox()->text(), "50000");
        QVERIFY2(shear->results()->toPlainText().startsWith(QString::fromUtf8("σn = 50000 kPa")),
                 qPrintable(shear->results()->toPlainText()));
        QVERIFY(shear->results()->toPlainText().contains(QString::fromUtf8("    τ 62500 kPa")));
    }
};

QTEST_MAIN(MainWindowViewTest)
#include "test_main_window_view.moc"
