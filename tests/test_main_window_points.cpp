/*
 * Tests the points file path from start to finish. Loading through the open window hides the main
 * window until a file is accepted; the file's text then fills the document, the path label and the
 * points box. Plotting draws one coloured dot per point and may show a note beside the path. The
 * clear commands remove the points or the drawing separately, files named on the command line open
 * without any window, and ending the program closes a file window that is still open.
 */
#include "main_window_fixture.h"
#include "ui/file_windows/file_chooser.h"
#include "ui/file_windows/file_windows.h"
#include "ui/file_windows/points_text_box.h"
#include "points_box_lines.h"

#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

using namespace tq;

namespace {
// A dot starts and ends at the same point.
Primitive Dot(float x, float y, Rgb colour, int width)
{
    return Primitive{Primitive::Kind::Dot, x, y, x, y, colour, width};
}

// The file uses CRLF lines: a heading, three rows, an empty line and an F row. The byte count
// written leaves out the string's terminating NUL.
const char kPoints[] = "Sig1\tSig3\tType\r\n100\t50\ti\r\n100\t-20\tb\r\n100\t-21\tb\r\n\r\n200\t100\tF\r\n";
bool WritePointsFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(kPoints) == qint64(sizeof kPoints - 1);
}
} // namespace

class MainWindowPointsTest : public QObject {
    Q_OBJECT
private slots:
    void openPlotAndClear()
    {
        QTemporaryDir dir;
        QVERIFY(WritePointsFile(dir.filePath("tests.txt")));

        MainWindowFixture f;
        f.window->show();
        // Opening the file window hides the main window until the choice is accepted.
        f.window->buttons().loadPointsFile->click();
        FileReadWindow* open = f.window->fileWindows().openWindow();
        QVERIFY(open && open->isVisible());
        QVERIFY(!f.window->isVisible());
        open->chooser().setDirectory(dir.path());
        QListWidget& list = *open->chooser().fileList();
        const auto found = list.findItems("tests.txt", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // Item rectangles are in viewport coordinates, so the click is sent to the viewport, not
        // to the list.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.first()).center());
        QTest::mouseClick(&open->acceptButton(), Qt::LeftButton);
        QVERIFY(f.window->isVisible());
        QVERIFY(!open->isVisible());
        QCOMPARE(f.window->document().pointsText(), std::string(kPoints));
        QCOMPARE(f.window->pointsLabel()->text(), QDir::toNativeSeparators(dir.filePath("tests.txt")));
        // The box splits the text on line ends, dropping the CR but keeping the empty line.
        QCOMPARE(Lines(*f.window->pointsBox()),
                 QStringList({"Sig1\tSig3\tType", "100\t50\ti", "100\t-20\tb", "100\t-21\tb", "", "200\t100\tF"}));

        QVERIFY(f.window->pointsNote()->isHidden());
        const int pathWidth = f.window->pointsLabel()->width();

        MainWindowFixture::choose(f.window->pointSizeList(), "2"); // dots of 5 pixels
        f.window->buttons().plotPoints->click();
        // At 34 pixels per unit, σ3 50 gives x 1700. The row at σ3 −21 lies beyond the −20 end and
        // yields no dot, yet the note counts only the heading as not a point.
        QCOMPARE(f.drawnAfterFrame(), (std::vector<Primitive>{
                                                  Dot(1700, -3400, Rgb{0, 0, 255}, 5),  // i
                                                  Dot(-680, -3400, Rgb{255, 0, 0}, 5),  // b at the left end
                                                  Dot(3400, -6800, Rgb{0, 255, 0}, 5),  // F at the top right corner
                                              }));
        // The heading is no point, and the note beside the path says so; no message box.
        QVERIFY(f.messages.shown.isEmpty());
        const QString note = QString("1 line is not a point: line 1 “Sig1 Sig3 …”");
        QVERIFY(f.window->pointsNote()->isVisible());
        QCOMPARE(f.window->pointsNote()->text(), note);
        QCOMPARE(f.window->pointsNote()->toolTip(), note);
        // The note sits to the right of the path, and the two together fill the width the path had
        // alone; QRect's right edge is inclusive, hence the −1.
        QVERIFY(f.window->pointsLabel()->geometry().right() < f.window->pointsNote()->x());
        QCOMPARE(f.window->pointsNote()->geometry().right(), f.window->pointsLabel()->x() + pathWidth - 1);
        QCOMPARE(f.window->pointsLabel()->toolTip(), QDir::toNativeSeparators(dir.filePath("tests.txt")));

        // This stray line is drawn straight onto the surface, and clearing everything except the
        // points removes it, leaving only the three dots and the note.
        f.window->document().surface().line(1, 1, 2, 2);
        f.window->buttons().clearAllExceptPoints->click();
        QCOMPARE(f.drawnAfterFrame().size(), std::size_t(3));
        QCOMPARE(f.window->pointsNote()->text(), note);

        // Other points are not the ones plotted: the note goes, and the path has the row again.
        f.window->buttons().clearPoints->click();
        QVERIFY(f.window->pointsNote()->isHidden());
        QCOMPARE(f.window->pointsLabel()->width(), pathWidth);
        QCOMPARE(f.window->document().pointsText(), std::string());
        QCOMPARE(f.window->pointsBox()->lineCount(), 0);
        QCOMPARE(f.window->pointsLabel()->text(), QString());
        QCOMPARE(f.drawnAfterFrame().size(), std::size_t(3)); // the dots stay
        f.window->buttons().clearAllExceptPoints->click();
        // With the points gone, the same command now clears the dots as well.
        QVERIFY(f.drawnAfterFrame().empty());
    }

    void openFileNamedOnTheCommandLine()
    {
        QTemporaryDir dir;
        QVERIFY(WritePointsFile(dir.filePath("tests.txt")));
        MainWindowFixture f;
        QVERIFY(f.window->fileWindows().openFile(dir.filePath("tests.txt")));
        QCOMPARE(f.window->document().pointsText(), std::string(kPoints));
        QCOMPARE(f.window->pointsLabel()->text(), QDir::toNativeSeparators(dir.filePath("tests.txt")));

        // A file that is missing fails, shows the error, and keeps the points already loaded.
        QVERIFY(!f.window->fileWindows().openFile(dir.filePath("missing.txt")));
        QCOMPARE(f.messages.shown, (QList<QPair<QString, QString>>{
                                       {"A error occurred, most probably due to an unknown file-format", "Error Message"}}));
        QCOMPARE(f.window->document().pointsText(), std::string(kPoints)); // untouched
    }

    void endProgramClosesTheFileWindows()
    {
        MainWindowFixture f;
        f.window->show();
        f.window->buttons().savePointsFile->click();
        QVERIFY(f.window->fileWindows().saveWindow());
        QVERIFY(!f.window->isVisible());
        // Ending the program closes the save window without showing the main window again.
        f.window->endProgram();
        QVERIFY(!f.window->fileWindows().saveWindow());
        QVERIFY(!f.window->isVisible()); // closing the file window at the end shows nothing again
    }
};

QTEST_MAIN(MainWindowPointsTest)
#include "test_main_window_points.moc"
