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
Primitive Dot(float x, float y, Rgb colour, int width)
{
    return Primitive{Primitive::Kind::Dot, x, y, x, y, colour, width};
}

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
        f.window->buttons().loadPointsFile->click();
        FileReadWindow* open = f.window->fileWindows().openWindow();
        QVERIFY(open && open->isVisible());
        QVERIFY(!f.window->isVisible());
        open->chooser().setDirectory(dir.path());
        QListWidget& list = *open->chooser().fileList();
        const auto found = list.findItems("tests.txt", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.first()).center());
        QTest::mouseClick(&open->acceptButton(), Qt::LeftButton);
        QVERIFY(f.window->isVisible());
        QVERIFY(!open->isVisible());
        QCOMPARE(f.window->document().pointsText(), std::string(kPoints));
        QCOMPARE(f.window->pointsLabel()->text(), QDir::toNativeSeparators(dir.filePath("tests.txt")));
        QCOMPARE(Lines(*f.window->pointsBox()),
                 QStringList({"Sig1\tSig3\tType", "100\t50\ti", "100\t-20\tb", "100\t-21\tb", "", "200\t100\tF"}));

        MainWindowFixture::choose(f.window->pointSizeList(), "2"); // dots of 5 pixels
        f.window->buttons().plotPoints->click();
        QCOMPARE(f.drawnAfterFrame(), (std::vector<Primitive>{
                                                  Dot(0, 0, Rgb{0, 0, 0}, 5),           // the heading line
                                                  Dot(1700, -3400, Rgb{0, 0, 255}, 5),  // i
                                                  Dot(-680, -3400, Rgb{255, 0, 0}, 5),  // b at the left end
                                                  Dot(3400, -6800, Rgb{0, 255, 0}, 5),  // F at the top right corner
                                              }));
        QVERIFY(f.messages.shown.isEmpty());

        f.window->document().surface().line(1, 1, 2, 2);
        f.window->buttons().clearAllExceptPoints->click();
        QCOMPARE(f.drawnAfterFrame().size(), std::size_t(4));

        f.window->buttons().clearPoints->click();
        QCOMPARE(f.window->document().pointsText(), std::string());
        QCOMPARE(f.window->pointsBox()->lineCount(), 0);
        QCOMPARE(f.window->pointsLabel()->text(), QString());
        QCOMPARE(f.drawnAfterFrame().size(), std::size_t(4)); // the dots stay
        f.window->buttons().clearAllExceptPoints->click();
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
        f.window->endProgram();
        QVERIFY(!f.window->fileWindows().saveWindow());
        QVERIFY(!f.window->isVisible()); // closing the file window at the end shows nothing again
    }
};

QTEST_MAIN(MainWindowPointsTest)
#include "test_main_window_points.moc"
