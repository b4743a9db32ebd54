// The window's chart as a project: the title and its modified marker, Edit's Undo and Redo on
// the widgets, the question before changes are lost, saving, opening and the recent projects,
// files dropped on the window, and the recovery file.

#include "main_window_fixture.h"

#include "core/document/project_file.h"
#include "ui/file_windows/import_table_window.h"
#include "ui/file_windows/points_text_box.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace tq;

namespace {

// The window title is the project name, with "*" when modified, followed by this fixed suffix.
const QString kBaseTitle = QString::fromUtf8(" – Tolvane Quarnel – rock failure envelopes – maintainers@tolvane-quarnel.example");

// Inputs 100 and 4 give one Mohr–Coulomb plot with cohesion 25; the tests rely on these counts.
void PlotMc(MainWindowFixture& f)
{
    MainWindowFixture::retype(f.box(ParameterBox::RockmassStrength), "100");
    MainWindowFixture::retype(f.box(ParameterBox::StrengthFactor), "4");
    f.window->buttons().plotMohrCoulomb->click();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The write succeeds only if the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A drop is simulated with a drag enter followed by the drop itself, both sent directly. The enter
// must be accepted, as Qt needs before it delivers a drop.
void Drop(QWidget& target, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

class MainWindowProjectTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test. Test mode moves standard paths away from the user's
    // own, and the recent list is cleared so each test starts with none.
    void init()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QSettings::UserScope, "Tolvane Quarnel").remove("recentProjects");
    }

    void titleShowsTheNameAndTheModifiedMarker()
    {
        MainWindowFixture f;
        QCOMPARE(f.window->windowTitle(), "Untitled" + kBaseTitle);
        QTest::keyClicks(f.box(ParameterBox::Ucs), "50");
        // Typing marks the project as modified; undoing the only change brings the title back to
        // unmodified.
        QCOMPARE(f.window->windowTitle(), "Untitled*" + kBaseTitle);
        f.window->project().undoAction()->trigger();
        QCOMPARE(f.window->windowTitle(), "Untitled" + kBaseTitle);
    }

    void undoAndRedoPutTheWidgetsBack()
    {
        MainWindowFixture f;
        QAction* undo = f.window->project().undoAction();
        QAction* redo = f.window->project().redoAction();
        QCOMPARE(undo->shortcut(), QKeySequence("Ctrl+Z"));
        // Redo carries two sequences, and the comparison fixes their order.
        QCOMPARE(redo->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
        QVERIFY(!undo->isEnabled());

        // The steps below each become one undoable entry, and they are undone in reverse: plot,
        // typing in the strength box, legend, header typing, line width, colour.
        PlotMc(f);
        const PrimitiveList plotted = f.window->document().surface().primitives();
        MainWindowFixture::choose(f.window->colourList(), "Red");
        MainWindowFixture::choose(f.window->lineWidthList(), "3");
        QTest::keyClicks(f.window->header(), "Dolerite");
        f.window->findChild<QAction*>("mnuLegend")->trigger();
        MainWindowFixture::retype(f.box(ParameterBox::RockmassStrength), "90");
        f.window->buttons().plotMohrCoulomb->click();

        QCOMPARE(undo->text(), QString("Undo Plot MC"));
        undo->trigger();
        // Undoing a plot restores the drawing to the primitives before it.
        QVERIFY(f.window->document().surface().primitives() == plotted);
        QCOMPARE(undo->text(), QString("Undo Typing"));
        undo->trigger(); // "90" back to "100", and the derived values it cleared with it
        QCOMPARE(f.box(ParameterBox::RockmassStrength)->text(), QString("100"));
        QCOMPARE(f.box(ParameterBox::Saai)->text(), QString("75.9638"));
        QCOMPARE(undo->text(), QString("Undo Legend"));
        undo->trigger();
        QVERIFY(!f.window->findChild<QAction*>("mnuLegend")->isChecked());
        QVERIFY(!f.window->document().legendShown());
        QCOMPARE(undo->text(), QString("Undo Typing"));
        undo->trigger();
        QCOMPARE(f.window->header()->text(), QString());
        QCOMPARE(undo->text(), QString("Undo Line width"));
        undo->trigger();
        QCOMPARE(f.window->lineWidthList()->currentText(), QString("1"));
        QCOMPARE(f.window->document().pen().lineWidth, 1);
        undo->trigger();
        QCOMPARE(f.window->colourList()->currentText(), QString("Black"));
        // The document stores Black as the colour string "0".
        QCOMPARE(f.window->document().pen().lineColour, std::string("0"));

        QCOMPARE(redo->text(), QString("Redo Line colour"));
        // Redoing until Redo is disabled replays every undone step, ending with both plots.
        while (redo->isEnabled())
            redo->trigger();
        QCOMPARE(f.window->colourList()->currentText(), QString("Red"));
        QCOMPARE(f.window->lineWidthList()->currentText(), QString("3"));
        QCOMPARE(f.window->header()->text(), QString("Dolerite"));
        QVERIFY(f.window->document().legendShown());
        QCOMPARE(f.box(ParameterBox::RockmassStrength)->text(), QString("90"));
        QCOMPARE(f.window->document().plots().size(), std::size_t(2));
        QVERIFY(!redo->isEnabled());
    }

    void undoKeysWorkFromInsideABox()
    {
        MainWindowFixture f;
        f.window->show();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QLineEdit* ucs = f.box(ParameterBox::Ucs);
        ucs->setFocus();
        QTest::keyClicks(ucs, "75");
        // The window's undo, not the box's own: it can be done again.
        QTest::keySequence(ucs, QKeySequence("Ctrl+Z"));
        QCOMPARE(ucs->text(), QString());
        // Redo becomes available only if the window's undo ran, not the line edit's own.
        QVERIFY(f.window->project().redoAction()->isEnabled());
        QTest::keySequence(ucs, QKeySequence("Ctrl+Y"));
        QCOMPARE(ucs->text(), QString("75"));
        QTest::keySequence(ucs, QKeySequence("Ctrl+Z"));
        // Ctrl+Shift+Z redoes as well, from inside the box.
        QTest::keySequence(ucs, QKeySequence("Ctrl+Shift+Z"));
        QCOMPARE(f.window->document().parameterText(ParameterBox::Ucs), std::string("75"));
    }

    void unsavedChangesAreAskedAbout()
    {
        MainWindowFixture f;
        QSignalSpy ending(f.window.get(), &MainWindow::programEnding);
        // Nothing changed: no question.
        QVERIFY(f.window->project().newChart());
        QCOMPARE(f.questions.asked, QStringList());

        PlotMc(f);
        // With Cancel, a new chart, ending the program and closing the window are each refused.
        // One question is asked per attempt, three in all, and nothing ends or is lost.
        f.questions.saveAnswer = SaveAnswer::Cancel;
        QVERIFY(!f.window->project().newChart());
        f.window->endProgram();
        QVERIFY(!f.window->close());
        QCOMPARE(f.questions.asked, QStringList(3, "Save changes to Untitled?"));
        QCOMPARE(ending.count(), 0);
        QCOMPARE(f.window->document().plots().size(), std::size_t(1));

        // Save, with a file already: written, then the new chart.
        QTemporaryDir dir;
        const QString path = dir.filePath("slope.tqchart");
        // Saving gives the project a file name, which the next question uses.
        QVERIFY(f.window->project().saveAs(path));
        MainWindowFixture::retype(f.box(ParameterBox::Ucs), "70");
        f.questions.saveAnswer = SaveAnswer::Save;
        QVERIFY(f.window->project().newChart());
        QCOMPARE(f.questions.asked.last(), QString("Save changes to slope.tqchart?"));
        QCOMPARE(f.window->document().plots().size(), std::size_t(0));
        QCOMPARE(f.window->windowTitle(), "Untitled" + kBaseTitle);
        // Reopening shows 70, which proves the Save answer wrote the file before the chart was
        // cleared.
        QVERIFY(f.window->project().open(path));
        QCOMPARE(f.box(ParameterBox::Ucs)->text(), QString("70"));

        // Discard ends the program.
        MainWindowFixture::retype(f.box(ParameterBox::Ucs), "80");
        f.questions.saveAnswer = SaveAnswer::Discard;
        f.window->endProgram();
        // Discard lets endProgram go ahead and emit programEnding once.
        QCOMPARE(ending.count(), 1);
    }

    void savedProjectOpensAsItWasShown()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("granite.tqchart");
        PrimitiveList primitives;
        {
            MainWindowFixture f;
            QVERIFY(WriteFile(dir.filePath("points.txt"), "100\t50\ti\r\n150\t20\tb\r\n"));
            QVERIFY(f.window->fileWindows().openFile(dir.filePath("points.txt")));
            f.window->buttons().plotPoints->click();
            MainWindowFixture::choose(f.window->colourList(), "Blue");
            MainWindowFixture::choose(f.window->pointSizeList(), "4");
            QTest::keyClicks(f.window->header(), "Granite");
            PlotMc(f);
            f.window->chart()->rightArrow()->click();
            QVERIFY(f.window->project().saveAs(path));
            QCOMPARE(f.window->windowTitle(), "granite.tqchart" + kBaseTitle);
            primitives = f.window->document().surface().primitives();
        }
        MainWindowFixture f;
        QVERIFY(f.window->project().open(path));
        QCOMPARE(f.window->windowTitle(), "granite.tqchart" + kBaseTitle);
        QCOMPARE(f.box(ParameterBox::Cohesion)->text(), QString("25"));
        QCOMPARE(f.window->header()->text(), QString("Granite"));
        QCOMPARE(f.window->colourList()->currentText(), QString("Blue"));
        QCOMPARE(f.window->pointSizeList()->currentText(), QString("4"));
        QCOMPARE(f.window->pointsLabel()->toolTip(), dir.filePath("points.txt"));
        QCOMPARE(f.window->document().pointsText(), std::string("100\t50\ti\r\n150\t20\tb\r\n"));
        QCOMPARE(f.window->pointsBox()->lineCount(), 2);
        QVERIFY(f.window->document().surface().primitives() == primitives);
        // The view moved by the right arrow is restored from the project.
        QVERIFY(f.window->chart()->places() == ScreenPlaces(1));
        // Opening starts a fresh history with nothing to undo.
        QVERIFY(!f.window->project().history().canUndo());
        // The path was both saved and opened, yet it appears in the list only once.
        QCOMPARE(f.window->project().recentProjects(), QStringList{path});
    }

    void recentProjectsGreyTheMissing()
    {
        QTemporaryDir dir;
        MainWindowFixture f;
        QStringList paths;
        // Prepending keeps paths newest first, matching the recent list. Two saves beyond the
        // limit push the two oldest out.
        for (int i = 0; i < ChartProject::kRecentCount + 2; ++i) {
            paths.prepend(dir.filePath(QString("chart%1.tqchart").arg(i)));
            QVERIFY(f.window->project().saveAs(paths.first()));
        }
        QCOMPARE(f.window->project().recentProjects(), paths.mid(0, ChartProject::kRecentCount));
        QVERIFY(QFile::remove(paths[1]));
        QMenu* recent = f.window->project().recentMenu();
        // Emitting aboutToShow runs the menu's refresh, which checks each entry's file.
        emit recent->aboutToShow();
        QCOMPARE(recent->actions()[0]->isEnabled(), true);
        QCOMPARE(recent->actions()[1]->isEnabled(), false);
        QAction* removeMissing = recent->findChild<QAction*>("mnuRemoveMissingProjects");
        QVERIFY(removeMissing && removeMissing->isEnabled());
        removeMissing->trigger();
        // Removing the missing file's entry leaves one fewer than the limit.
        QCOMPARE(f.window->project().recentProjects().size(), ChartProject::kRecentCount - 1);
        QVERIFY(!f.window->project().recentProjects().contains(paths[1]));
    }

    void refusedProjectLeavesTheWindow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("broken.tqchart");
        // The text stops before its closing brace, so parsing fails and open refuses it.
        QVERIFY(WriteFile(path, "{\"format\": \"tolvane-quarnel-chart\""));
        MainWindowFixture f;
        PlotMc(f);
        // Saving first gives a named, current project, so the test can show that a failed open
        // keeps the title and the plot.
        f.window->project().saveAs(dir.filePath("kept.tqchart"));
        QVERIFY(!f.window->project().open(path));
        QCOMPARE(f.messages.last(), (QPair<QString, QString>("The project " + path + " could not be opened: it is not valid JSON (at byte 35)", "Open project")));
        QCOMPARE(f.window->windowTitle(), "kept.tqchart" + kBaseTitle);
        QCOMPARE(f.window->document().plots().size(), std::size_t(1));
    }

    void droppedFilesOpenByTheirKind()
    {
        QTemporaryDir dir;
        MainWindowFixture f;
        const QString points = dir.filePath("dropped.txt");
        // A points text file is loaded directly, with no message shown.
        QVERIFY(WriteFile(points, "90\t10\tf\r\n"));
        Drop(*f.window, points);
        QCOMPARE(QString::fromStdString(f.window->document().pointsText()), QString("90\t10\tf\r\n"));
        QCOMPARE(f.messages.shown, (QList<QPair<QString, QString>>()));

        const QString table = dir.filePath("lab.csv");
        QVERIFY(WriteFile(table, "sigma1,sigma3\n100,10\n"));
        // A CSV file opens the import window with its path filled in, rather than loading points.
        Drop(*f.window, table);
        auto* import = f.window->findChild<ImportTableWindow*>();
        QVERIFY(import && import->isVisible());
        QCOMPARE(import->pathBox()->text(), table);

        const QString project = dir.filePath("dropped.tqchart");
        {
            // The project is written from a separate fixture, which is destroyed before the drop.
            MainWindowFixture other;
            MainWindowFixture::retype(other.box(ParameterBox::Ucs), "123");
            QVERIFY(other.window->project().saveAs(project));
        }
        Drop(*f.window, project);
        QCOMPARE(f.box(ParameterBox::Ucs)->text(), QString("123"));
        QCOMPARE(f.window->project().path(), project);
    }

    void recoveryIsWrittenRemovedAndOffered()
    {
        QString recovery;
        {
            MainWindowFixture f;
            // An interval of 0 lets the recovery file follow the change without waiting;
            // QTRY_VERIFY polls until it appears.
            f.window->project().setRecoveryInterval(0);
            recovery = f.window->project().recoveryPath();
            QFile::remove(recovery);
            // Test mode makes this a test location, so no real recovery file is touched.
            QVERIFY(recovery.contains(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
            PlotMc(f);
            QTRY_VERIFY(QFile::exists(recovery));
            QFile file(recovery);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The recovery file holds the same JSON a project save produces for the current state.
            QCOMPARE(file.readAll().toStdString(), ProjectJson(f.window->document().state()));
            f.window->endProgram();
            // A normal end removes the recovery file.
            QVERIFY(!QFile::exists(recovery));
        }
        // A crash leaves the file behind; the next start offers it.
        DocumentState crashed = StartUpState();
        crashed.parameters[std::size_t(ParameterBox::Ucs)] = "55";
        crashed.heading = "Before the power cut";
        // Both answers are tried. The file is rewritten on each pass because offering recovery
        // removes it whichever answer is given.
        for (const bool restore : {false, true}) {
            QVERIFY(WriteFile(recovery, QByteArray::fromStdString(ProjectJson(crashed))));
            MainWindowFixture f;
            f.questions.restore = restore;
            f.window->project().offerRecovery();
            QCOMPARE(f.questions.asked.size(), 1);
            QVERIFY(f.questions.asked[0].startsWith("Restore the chart from "));
            QVERIFY(!QFile::exists(recovery));
            QCOMPARE(f.window->header()->text(), restore ? QString("Before the power cut") : QString());
            // A restored chart is modified but has no path, so it shows as "Untitled*".
            QCOMPARE(f.window->windowTitle(), QString(restore ? "Untitled*" : "Untitled") + kBaseTitle);
            QVERIFY(f.window->project().path().isEmpty());
        }
    }
};

QTEST_MAIN(MainWindowProjectTest)
#include "test_main_window_project.moc"
