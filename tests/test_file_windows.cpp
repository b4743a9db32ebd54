/*
 * Tests the Open, Merge and Save windows on top of a real ChartDocument and an AtomicFileWriter
 * that writes to disk, with FakeHost standing in for the main window. Each test builds a
 * FileWindows over a host and a start directory, shows a window, and drives it the way a user
 * would: clicking list items, typing into the path box, and clicking the buttons. FakeHost records
 * whether the main window is visible and every message shown, so a test can check that showing a
 * file window hides the main window and that accepting or closing brings it back. Most tests share
 * dir_, which initTestCase fills with fixture files; tests that compare listings rely on its
 * contents staying as they were.
 */
#include "core/document/chart_document.h"
#include "render/atomic_write.h"
#include "ui/file_windows/file_chooser.h"
#include "ui/file_windows/file_read_window.h"
#include "ui/file_windows/file_save_window.h"
#include "ui/file_windows/file_windows.h"
#include "render/native_path.h"
#include "ui/file_windows/points_host.h"
#include "ui/file_windows/points_text_box.h"
#include "points_box_lines.h"
#include "recording_messages.h"
#include "main_window_fixture.h"
#include "chart_picture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace tq;

namespace {

// ToFileSystemPath returns a variant; anything other than a std::filesystem::path comes out here
// as an empty path.
std::filesystem::path NativePath(const QString& path)
{
    const auto native = ToFileSystemPath(path);
    const auto* exact = std::get_if<std::filesystem::path>(&native);
    return exact ? *exact : std::filesystem::path();
}

// The path the Save window would write, or its refusal as the path "refused: REASON".
std::filesystem::path PathToWrite(const FileSaveWindow& window)
{
    // pathToWrite returns either a refusal text or the exact path, and the refusal is turned into
    // a path so that a single QCOMPARE can report either case.
    const auto path = window.pathToWrite();
    if (const QString* refusal = std::get_if<QString>(&path))
        return ("refused: " + *refusal).toStdString();
    return std::get<std::filesystem::path>(path);
}

// The main window as the file windows see it: the document they read into and a window that
// hides and shows.
class FakeHost : public PointsHost {
public:
    // Only the visibility flag is recorded; the tests read it to see which window is in front.
    void showMainWindow() override { mainVisible = true; }
    void hideMainWindow() override { mainVisible = false; }
    // Messages from the windows end up in recorder, which the tests inspect through shown and
    // last.
    MessageSeam& messages() override { return recorder; }

    // Gives the document a main points text, as an earlier "Open file" would have.
    void startWithText(const QTemporaryDir& dir, const QByteArray& bytes)
    {
        // The file is read and then deleted, so the listing of dir_ that other checks expect stays
        // unchanged, while the label still names start-text.txt.
        const QString path = dir.filePath("start-text.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QVERIFY(document.openFile(NativePath(path)));
        QVERIFY(QFile::remove(path));
    }
    QByteArray text() const { return QByteArray::fromStdString(document.pointsText()); }
    QString label() const { return FromFileSystemPath(document.pointsLabel()); }

    // Starts as true, since the main window is showing before any file window appears.
    bool mainVisible = true;
    // Members are built in the order they are declared: recorder comes before the sink that points
    // at it, and sink and writer come before the document that is built from both.
    RecordingMessages recorder;
    MessageSeamSink sink{recorder};
    AtomicFileWriter writer;
    ChartDocument document{sink, writer};
};

QByteArray FileContent(const QString& path)
{
    QFile file(path);
    // A file that cannot be read yields a marker instead of empty bytes, so comparing it with an
    // empty expected value still fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList Items(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// The item has to be listed exactly once. The click lands on the centre of its rectangle inside
// the viewport, so the read starts through the same mouse path a user would take.
void ClickFile(FileChooser& chooser, const QString& name)
{
    QListWidget& list = *chooser.fileList();
    const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable("not listed: " + name));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.first()).center());
}

// std::ofstream takes a std::filesystem::path, so a name whose bytes are not UTF-8 is written
// exactly as given.
void WriteRaw(const std::filesystem::path& path, const QByteArray& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.constData(), bytes.size());
    QVERIFY(file.good());
}

QByteArray ReadRaw(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(file), {}));
}

// The iterator walks every item of the tree, not only the top level; it needs a non-const tree,
// hence the cast.
QStringList DirectoryNames(const QTreeWidget& tree)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
        names << (*it)->text(0);
    return names;
}

// Passed through test data as an int and converted back, so one data table can serve three tests.
enum class Which { Open, Merge, Save };

// The window of that kind, shown, and its lists.
QWidget* Show(FileWindows& windows, Which which)
{
    switch (which) {
    case Which::Open:
        windows.showOpen();
        return windows.openWindow();
    case Which::Merge:
        windows.showMerge();
        return windows.mergeWindow();
    case Which::Save:
        windows.showSave();
        return windows.saveWindow();
    }
    return nullptr;
}

FileChooser& ChooserOf(FileWindows& windows, Which which)
{
    // The Open and Merge windows share the FileReadWindow type; which one is used depends only on
    // which.
    return which == Which::Save ? windows.saveWindow()->chooser()
                                : (which == Which::Open ? windows.openWindow() : windows.mergeWindow())->chooser();
}

// Recorded messages are pairs of text and title, in the same order the recorder stores them.
const QPair<QString, QString> kNoFileChosen{"File not properly selected, click on data file !", "Select file"};
const QPair<QString, QString> kReadError{"A error occurred, most probably due to an unknown file-format",
                                         "Error Message"};
const QByteArray kThreePoints = "30\t5\tI\r\n60\t10\tB\r\n90\t15\tF\r\n";
// The lines of kThreePoints without their breaks, as Lines returns them from a preview.
const QStringList kThreeLines{"30\t5\tI", "60\t10\tB", "90\t15\tF"};

} // namespace

class FileWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Paths are compared with native separators because the windows show them that way.
    QString Path(const QString& name) const { return QDir::toNativeSeparators(dir_.filePath(name)); }
    QString DirectoryWithSeparator() const { return QDir::toNativeSeparators(dir_.path() + "/"); }

private slots:
    // Creates the temporary directory that every test below reads from.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        for (const char* name : {"crlf.txt", "lf.txt", "three_points.dat", "nul_byte.dat"})
            QVERIFY(QFile::copy(QString(TQ_FIXTURES) + "/" + name, dir_.filePath(name)));
        // upper.TXT is listed and other.csv is not, so the file list keeps .txt and .dat names in
        // either case and drops other extensions; sub gives the tree a child folder.
        WriteFile(dir_.filePath("upper.TXT"), "1\t1\ti\r\n");
        WriteFile(dir_.filePath("other.csv"), "1\t1\ti\r\n");
        QVERIFY(QDir(dir_.path()).mkdir("sub"));
        WriteFile(dir_.filePath("sub/inner.txt"), "1\t1\ti\r\n");
    }

    void openNeedsAFileClick()
    {
        FakeHost host;
        host.startWithText(dir_, "old\r\n");
        FileWindows windows(host.document, host, dir_.path());
        windows.showOpen();
        FileReadWindow* open = windows.openWindow();
        QVERIFY(open && open->isVisible());
        QVERIFY(!host.mainVisible);
        QCOMPARE(Items(*open->chooser().fileList()),
                 QStringList({"crlf.txt", "lf.txt", "nul_byte.dat", "three_points.dat", "upper.TXT"}));

        // Accepting without a click shows kNoFileChosen, keeps the window up and the main window
        // hidden, and leaves the text as it was.
        QTest::mouseClick(&open->acceptButton(), Qt::LeftButton);
        QCOMPARE(host.recorder.shown, QList({kNoFileChosen}));
        QVERIFY(open->isVisible());
        QVERIFY(!host.mainVisible);
        QCOMPARE(host.text(), QByteArray("old\r\n"));
    }

    void openAFile()
    {
        FakeHost host;
        FileWindows windows(host.document, host, dir_.path());
        windows.showOpen();
        FileReadWindow* open = windows.openWindow();
        ClickFile(open->chooser(), "lf.txt");
        const QByteArray text = "150\t20\ti\r\n100\t50\tb\r\n80\t-10\tf\r\n";
        // The click alone reads the file into the preview and the count box; the main text changes
        // only when the file is accepted.
        QCOMPARE(Lines(open->preview()), QStringList({"150\t20\ti", "100\t50\tb", "80\t-10\tf"}));
        QCOMPARE(open->countBox().text(), QString("3"));
        QVERIFY(host.text().isEmpty()); // the main text waits for the accept

        QTest::mouseClick(&open->acceptButton(), Qt::LeftButton);
        QVERIFY(host.recorder.shown.isEmpty());
        QCOMPARE(host.text(), text);
        QCOMPARE(host.label(), Path("lf.txt"));
        // A successful accept hides the Open window and shows the main window again.
        QVERIFY(host.mainVisible);
        QVERIFY(!open->isVisible());

        // Shown again: the same window in the same directory, preview emptied, count kept.
        open->chooser().setDirectory(dir_.filePath("sub"));
        windows.showOpen();
        QCOMPARE(windows.openWindow(), open);
        QCOMPARE(open->chooser().directory(), Path("sub"));
        QCOMPARE(open->preview().lineCount(), 0);
        QCOMPARE(open->countBox().text(), QString("3"));
        QTest::mouseClick(&open->acceptButton(), Qt::LeftButton);
        QCOMPARE(host.recorder.shown, QList({kNoFileChosen}));
    }

    void mergeIntoTheMainText()
    {
        // Merge uses the same window class as Open, with its own title and button text.
        FakeHost host;
        const QByteArray mainText = "1\t1\ti\r\n2\t2\ti\r\n3\t3\ti\r\n4\t4\ti\r\n5\t5\ti\r\n";
        host.startWithText(dir_, mainText);
        FileWindows windows(host.document, host, dir_.path());
        windows.showMerge();
        FileReadWindow* merge = windows.mergeWindow();
        QCOMPARE(merge->windowTitle(), QString("File Merge"));
        QCOMPARE(merge->acceptButton().text(), QString("Merge file"));
        ClickFile(merge->chooser(), "three_points.dat");
        QCOMPARE(Lines(merge->preview()), kThreeLines);
        QCOMPARE(merge->countBox().text(), QString("3"));

        QTest::mouseClick(&merge->acceptButton(), Qt::LeftButton);
        // The merged file is appended to the five-line main text, and the label names the merged
        // file.
        QCOMPARE(host.text(), mainText + kThreePoints);
        QCOMPARE(host.label(), Path("three_points.dat"));
        QVERIFY(host.mainVisible);
        QVERIFY(!merge->isVisible());
        QVERIFY(host.recorder.shown.isEmpty());
    }

    // Under "Shear data" the windows read the file into the shear data and leave the points be; a
    // merge follows the shear data, also when the choice is made after the file was clicked.
    void shearDataThroughTheWindows()
    {
        FakeHost host;
        host.startWithText(dir_, kThreePoints);
        FileWindows windows(host.document, host, dir_.path());
        windows.showOpen();
        FileReadWindow* open = windows.openWindow();
        QVERIFY(!open->shearDataBox().isChecked());
        // Checked before the click: the accepted file goes into the shear data, the label becomes
        // the shear label, and the main points text stays as it was.
        open->shearDataBox().setChecked(true);
        ClickFile(open->chooser(), "lf.txt");
        QTest::mouseClick(&open->acceptButton(), Qt::LeftButton);
        QVERIFY(host.recorder.shown.isEmpty());
        const std::string shear = "150\t20\ti\r\n100\t50\tb\r\n80\t-10\tf\r\n";
        QCOMPARE(host.document.shearText(), shear);
        QCOMPARE(FromFileSystemPath(host.document.shearLabel()), Path("lf.txt"));
        QCOMPARE(host.text(), kThreePoints);
        QCOMPARE(host.document.shearPoints()->points.size(), std::size_t(3));
        QVERIFY(host.mainVisible);

        windows.showMerge();
        FileReadWindow* merge = windows.mergeWindow();
        ClickFile(merge->chooser(), "three_points.dat");
        // Checked after the click: the preview already shows the file, and accepting it still
        // appends to the shear data.
        merge->shearDataBox().setChecked(true);
        QCOMPARE(Lines(merge->preview()), kThreeLines);
        QTest::mouseClick(&merge->acceptButton(), Qt::LeftButton);
        QCOMPARE(host.document.shearText(), shear + kThreePoints.toStdString());
        QCOMPARE(host.text(), kThreePoints);

        // "Save File" under "Shear data" writes the shear data, which then shows the file's path.
        windows.showSave();
        FileSaveWindow* save = windows.saveWindow();
        // With the box checked, Save writes the shear text and moves only the shear label to the
        // target; the points label keeps start-text.txt.
        save->shearDataBox().setChecked(true);
        const QString target = Path("sub/joint copy.txt");
        save->pathBox().setText(target);
        QTest::mouseClick(&save->saveButton(), Qt::LeftButton);
        QVERIFY(host.recorder.shown.isEmpty());
        QCOMPARE(FileContent(target).toStdString(), shear + kThreePoints.toStdString());
        QCOMPARE(FromFileSystemPath(host.document.shearLabel()), target);
        QCOMPARE(host.label(), Path("start-text.txt"));
        // Removing the copy leaves sub as initTestCase made it, since other tests list that
        // folder.
        QVERIFY(QFile::remove(target));

        // Taken back off, the next merge goes into the points again.
        windows.showMerge();
        // The box is unchecked on the Merge window that was just shown again, so this merge goes
        // back into the points.
        merge->shearDataBox().setChecked(false);
        ClickFile(merge->chooser(), "three_points.dat");
        QTest::mouseClick(&merge->acceptButton(), Qt::LeftButton);
        QCOMPARE(host.text(), kThreePoints + kThreePoints);
        QCOMPARE(host.document.shearText(), shear + kThreePoints.toStdString());
    }

    // A fault shows the message and the lines before it; accepting hands over that part.
    void readFailures()
    {
        FakeHost host;
        host.startWithText(dir_, "main\r\n");
        FileWindows windows(host.document, host, dir_.path());
        windows.showOpen();
        FileReadWindow* open = windows.openWindow();
        ClickFile(open->chooser(), "nul_byte.dat");
        // The fault is reported when the file is clicked; the preview keeps only the lines read
        // before it and the count box stays blank.
        QCOMPARE(host.recorder.shown, QList({kReadError}));
        QCOMPARE(Lines(open->preview()), QStringList({"1\t2\ti"}));
        QVERIFY(open->countBox().text().isEmpty());
        QCOMPARE(host.text(), QByteArray("main\r\n"));
        // Accepting after the fault replaces the main text with that partial read.
        QTest::mouseClick(&open->acceptButton(), Qt::LeftButton);
        QCOMPARE(host.text(), QByteArray("1\t2\ti\r\n"));

        // A file removed after it was listed.
        WriteFile(dir_.filePath("gone.txt"), "1\t1\ti\r\n");
        windows.showOpen();
        // Setting the directory lists gone.txt; it is deleted before the click, so the click's
        // read fails.
        open->chooser().setDirectory(dir_.path());
        QVERIFY(QFile::remove(dir_.filePath("gone.txt")));
        // Clearing the recorder leaves only the message from this click to compare.
        host.recorder.clear();
        ClickFile(open->chooser(), "gone.txt");
        QCOMPARE(host.recorder.shown, QList({kReadError}));
        QCOMPARE(open->preview().lineCount(), 0);
        QCOMPARE(host.text(), QByteArray("1\t2\ti\r\n"));
    }

    void saveTheOpenedFileByteForByte()
    {
        FakeHost host;
        FileWindows windows(host.document, host, dir_.path());
        windows.showOpen();
        ClickFile(windows.openWindow()->chooser(), "crlf.txt");
        QTest::mouseClick(&windows.openWindow()->acceptButton(), Qt::LeftButton);

        windows.showSave();
        FileSaveWindow* save = windows.saveWindow();
        QVERIFY(save && save->isVisible());
        QVERIFY(!host.mainVisible);
        // The path box starts as the current directory with a trailing separator; clicking a file
        // fills in its full path.
        QCOMPARE(save->pathBox().text(), DirectoryWithSeparator());
        ClickFile(save->chooser(), "lf.txt");
        QCOMPARE(save->pathBox().text(), Path("lf.txt"));

        const QString target = Path("sub/copy.txt");
        save->pathBox().clear();
        // The path is typed key by key over the cleared box, into sub rather than the folder the
        // box showed.
        QTest::keyClicks(&save->pathBox(), target);
        QTest::mouseClick(&save->saveButton(), Qt::LeftButton);
        QVERIFY(host.recorder.shown.isEmpty());
        // The saved file equals crlf.txt byte for byte, and both the label and the session's save
        // name become the target.
        QCOMPARE(FileContent(target), FileContent(Path("crlf.txt")));
        QCOMPARE(host.label(), target);
        QVERIFY(host.mainVisible);
        QVERIFY(!save->isVisible());
        QCOMPARE(FromFileSystemPath(host.document.pointsSession().saveFileName), target);
    }

    void saveNeedsAName()
    {
        FakeHost host;
        FileWindows windows(host.document, host, dir_.path());
        windows.showSave();
        windows.saveWindow()->pathBox().clear();
        QTest::mouseClick(&windows.saveWindow()->saveButton(), Qt::LeftButton);
        // With an empty path, only the name message is shown and the Save window stays in front.
        QCOMPARE(host.recorder.shown, QList({QPair<QString, QString>("Select a file name !", "Select file name")}));
        QVERIFY(windows.saveWindow()->isVisible());
        QVERIFY(!host.mainVisible);
    }

    void saveFailureKeepsTheOldFile()
    {
#ifdef Q_OS_UNIX
        const QString target = Path("keep.txt");
        WriteFile(target, "old\r\n");
        FakeHost host;
        // Eight-byte lines repeated 8192 times make a text of 64 KiB, well past the 1024-byte
        // limit set below.
        host.startWithText(dir_, QByteArray("70\t7\ti\r\n").repeated(8192));
        const QString labelBefore = host.label();
        FileWindows windows(host.document, host, dir_.path());
        windows.showSave();
        windows.saveWindow()->pathBox().setText(target);

        // A file-size limit makes the write fail whatever the user's rights are.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 1024;
        // The limit is lowered only around the click and put back at once, so the checks that
        // follow and the later tests can write files again.
        setrlimit(RLIMIT_FSIZE, &small);
        QTest::mouseClick(&windows.saveWindow()->saveButton(), Qt::LeftButton);
        setrlimit(RLIMIT_FSIZE, &old);

        QCOMPARE(host.recorder.shown.size(), 1);
        QCOMPARE(host.recorder.last().second, QString("Save error"));
        QVERIFY(host.recorder.last().first.contains(target));
        QCOMPARE(FileContent(target), QByteArray("old\r\n"));
        QCOMPARE(host.label(), labelBefore);
        QVERIFY(windows.saveWindow()->isVisible());
        QVERIFY(!host.mainVisible);
        // The old content is kept, the label is unchanged, and no other file starting with
        // keep.txt, hidden ones included, is left in the folder.
        QCOMPARE(QDir(dir_.path()).entryList({"keep.txt*"}, QDir::Files | QDir::Hidden), QStringList{"keep.txt"});
#else
        QSKIP("needs a file-size limit");
#endif
    }

    void savePathFollowsTheLists()
    {
        FakeHost host;
        FileWindows windows(host.document, host, dir_.filePath("sub"));
        windows.showSave();
        FileSaveWindow* save = windows.saveWindow();
        FileChooser& chooser = save->chooser();
        // Started in sub, the path box shows that directory with a separator, and it follows each
        // setDirectory call.
        QCOMPARE(save->pathBox().text(), Path("sub") + QDir::separator());
        chooser.setDirectory(dir_.path());
        QCOMPARE(save->pathBox().text(), DirectoryWithSeparator());
        // Choosing the volume already shown keeps a typed name.
        save->pathBox().clear();
        QTest::keyClicks(&save->pathBox(), "mine.txt");
        QComboBox* drives = chooser.driveList();
        // Picking the volume that is already shown leaves a typed name as it is and keeps the
        // directory.
        emit drives->activated(drives->currentIndex());
        QCOMPARE(save->pathBox().text(), QString("mine.txt"));
        QCOMPARE(chooser.directory(), QDir::toNativeSeparators(dir_.path()));
        // A drive change goes to the directory last used on that drive, without a separator.
        const QString home = drives->currentData().toString();
        QString other;
        for (int i = 0; i < drives->count() && other.isEmpty(); ++i) {
            if (drives->itemData(i).toString() != home)
                other = drives->itemData(i).toString();
        }
        // This part runs only when the list holds a second volume; going there and back returns to
        // the directory last used on the home volume, shown without a separator.
        if (!other.isEmpty()) {
            emit drives->activated(drives->findData(other));
            QCOMPARE(save->pathBox().text(), chooser.directory());
            emit drives->activated(drives->findData(home));
            QCOMPARE(chooser.directory(), QDir::toNativeSeparators(dir_.path()));
            QCOMPARE(save->pathBox().text(), QDir::toNativeSeparators(dir_.path()));
        }
        // At a root the separator is not doubled.
        chooser.setDirectory(QDir::rootPath());
        QCOMPARE(save->pathBox().text(), QDir::toNativeSeparators(QDir::rootPath()));
    }

    void joinedPaths_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        // One separator joins directory and name, the root is not doubled, and an empty name
        // leaves the directory with its trailing separator.
        QTest::newRow("directory") << "/data/tests" << "a.txt" << "/data/tests/a.txt";
        QTest::newRow("root") << "/" << "a.txt" << "/a.txt";
        QTest::newRow("no file") << "/data" << "" << "/data/";
        QTest::newRow("root, no file") << "/" << "" << "/";
    }
    void joinedPaths()
    {
        QFETCH(QString, directory);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(JoinedPath(directory, name), QDir::toNativeSeparators(joined));
    }

    void directoryListShowsTheWayDown()
    {
        FakeHost host;
        FileWindows windows(host.document, host, dir_.path());
        windows.showOpen();
        FileChooser& chooser = windows.openWindow()->chooser();
        QTreeWidgetItem* current = chooser.directoryList()->currentItem();
        QVERIFY(current);
        QCOMPARE(current->text(0), QFileInfo(dir_.path()).fileName());
        // The current item is the start folder, and its only child is sub; the fixture files are
        // not folders.
        QCOMPARE(current->childCount(), 1);
        QTreeWidgetItem* sub = current->child(0);
        QCOMPARE(sub->text(0), QString("sub"));
        // Activating the child changes the directory and refills the file list from it.
        emit chooser.directoryList()->itemActivated(sub, 0);
        QCOMPARE(chooser.directory(), Path("sub"));
        QVERIFY(Items(*chooser.fileList()).contains("inner.txt"));
    }

    void closingShowsTheMainWindowAndDestroys()
    {
        FakeHost host;
        FileWindows windows(host.document, host, dir_.path());
        windows.showOpen();
        QPointer<FileReadWindow> first = windows.openWindow();
        // Closing the window shows the main window and drops the pointer held by FileWindows; the
        // widget itself goes away later, hence QTRY, and the next showOpen builds a new one.
        QVERIFY(first->close());
        QVERIFY(host.mainVisible);
        QVERIFY(!windows.openWindow());
        QTRY_VERIFY(first.isNull());
        windows.showOpen();
        QVERIFY(windows.openWindow());

        // At the program's end the windows go without the main window coming back.
        windows.showSave();
        QPointer<FileReadWindow> open = windows.openWindow();
        QPointer<FileSaveWindow> save = windows.saveWindow();
        // closeAll destroys both windows but leaves the main window hidden, since this path is
        // used when the program ends.
        windows.closeAll();
        QVERIFY(open.isNull() && save.isNull());
        QVERIFY(!host.mainVisible);
    }

    void clearPoints()
    {
        FakeHost host;
        FileWindows windows(host.document, host, dir_.path());
        windows.showOpen();
        ClickFile(windows.openWindow()->chooser(), "crlf.txt");
        // The click filled the session; clearPoints empties its text and file name,
        // clearOpenPreview empties the preview, and the next accept is refused because no file is
        // chosen.
        host.document.clearPoints();
        windows.clearOpenPreview();
        QVERIFY(host.document.pointsSession().pointsText.empty());
        QVERIFY(host.document.pointsSession().pointsFileName.empty());
        QCOMPARE(windows.openWindow()->preview().lineCount(), 0);
        QTest::mouseClick(&windows.openWindow()->acceptButton(), Qt::LeftButton);
        QCOMPARE(host.recorder.shown, QList({kNoFileChosen}));
    }

    void layout()
    {
        FakeHost host;
        FileWindows windows(host.document, host, dir_.path());
        windows.showOpen();
        windows.showSave();
        const FileReadWindow& open = *windows.openWindow();
        QCOMPARE(open.windowTitle(), QString("File Open"));
        // Sizes and places are fixed in pixels, so these compare against exact rectangles.
        QCOMPARE(open.size(), QSize(665, 433));
        QCOMPARE(open.chooser().fileList()->geometry(), QRect(16, 168, 345, 178));
        QCOMPARE(open.shearDataBox().geometry(), QRect(16, 352, 233, 22));
        QCOMPARE(open.shearDataBox().text(), QString("Shear data"));
        QCOMPARE(open.preview().geometry(), QRect(376, 16, 273, 401));
        QCOMPARE(open.acceptButton().geometry(), QRect(16, 384, 233, 33));
        QCOMPARE(open.acceptButton().font().family(), QString("Arial"));
        QVERIFY(open.acceptButton().font().bold());
        QCOMPARE(open.findChild<QGroupBox*>()->title(), QString("No of points"));
        QCOMPARE(open.countBox().accessibleName(), QString("No of points"));
        const FileSaveWindow& save = *windows.saveWindow();
        QCOMPARE(save.windowTitle(), QString("File Save"));
        QCOMPARE(save.size(), QSize(434, 321));
        QCOMPARE(save.pathBox().geometry(), QRect(16, 232, 401, 21));
        QCOMPARE(save.saveButton().geometry(), QRect(160, 272, 113, 33));
        QCOMPARE(save.shearDataBox().geometry(), QRect(288, 272, 129, 33));

        // Neither window has minimise or maximise buttons, and every direct child has an
        // accessible name; its objectName appears in the failure message.
        for (const QWidget* window : {static_cast<const QWidget*>(&open), static_cast<const QWidget*>(&save)}) {
            QVERIFY(!window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            for (const QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
    }

    // The preview holds its own copy of the lines read: the document's read moves on, the window
    // hides and shows, and the preview still shows, and paints, what was read.
    void previewKeepsItsLines_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::newRow("open") << false;
        QTest::newRow("merge") << true;
    }
    void previewKeepsItsLines()
    {
        QFETCH(bool, merge);
        FakeHost host;
        FileWindows windows(host.document, host, dir_.path());
        merge ? windows.showMerge() : windows.showOpen();
        FileReadWindow* window = merge ? windows.mergeWindow() : windows.openWindow();
        ClickFile(window->chooser(), "three_points.dat");
        QCOMPARE(Lines(window->preview()), kThreeLines);

        // Opening another file moves the document on and the window is hidden and shown again; the
        // preview must still hold the three lines it read.
        host.startWithText(dir_, "other\r\ntext\r\n");
        window->hide();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(Lines(window->preview()), kThreeLines);
        const QImage painted = window->preview().viewport()->grab().toImage();
        // The preview counts as painted if any pixel of its viewport has a grey level below 128.
        bool ink = false;
        for (int y = 0; y < painted.height() && !ink; ++y)
            for (int x = 0; x < painted.width() && !ink; ++x)
                ink = qGray(painted.pixel(x, y)) < 128;
        QVERIFY(ink);
    }

    // Names the file system holds in bytes that are not UTF-8 are listed, read and written back
    // under their own names.
    void namesNotInUtf8()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const std::filesystem::path root = NativePath(temp.path());
        // Qt cannot remove what it cannot name.
        const auto cleanUp = qScopeGuard([&root] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
        const std::filesystem::path file = root / "caf\xE9.txt";
        const std::filesystem::path folder = root / "d\xE9p";
        WriteRaw(file, kThreePoints);
        QVERIFY(std::filesystem::create_directory(folder));
        WriteRaw(folder / "inner.txt", "1\t1\ti\r\n");
        // In the list the byte shows as the replacement character, and tests find items by that
        // shown text.
        const QString shownFile = QString("caf") + QChar(QChar::ReplacementCharacter) + ".txt";
        const QString shownFolder = QString("d") + QChar(QChar::ReplacementCharacter) + "p";

        FakeHost host;
        FileWindows windows(host.document, host, temp.path());
        windows.showOpen();
        FileReadWindow* open = windows.openWindow();
        ClickFile(open->chooser(), shownFile);
        QCOMPARE(Lines(open->preview()), kThreeLines);
        QTest::mouseClick(&open->acceptButton(), Qt::LeftButton);
        QVERIFY(host.recorder.shown.isEmpty());
        // The label is the exact byte path, not a path rebuilt from the shown text.
        QCOMPARE(host.document.pointsLabel(), file);

        windows.showOpen();
        QTreeWidgetItem* current = open->chooser().directoryList()->currentItem();
        QCOMPARE(current->childCount(), 1);
        QCOMPARE(current->child(0)->text(0), shownFolder);
        emit open->chooser().directoryList()->itemActivated(current->child(0), 0);
        // Activating the folder item gives the exact byte path of the folder, and the file list
        // shows what is inside it.
        QCOMPARE(open->chooser().directoryPath(), folder);
        QCOMPARE(Items(*open->chooser().fileList()), QStringList{"inner.txt"});

#else
        QSKIP("file names are bytes only on Unix");
#endif
    }

    // Saving keeps names the file system holds in bytes that are not UTF-8: over the file clicked,
    // and a typed name inside such a folder. A name the box can only show with a replacement
    // character, typed anew, is refused rather than written under another name.
    void savingUnderNamesNotInUtf8()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir temp;
        const std::filesystem::path root = NativePath(temp.path());
        const auto cleanUp = qScopeGuard([&root] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
        const std::filesystem::path file = root / "caf\xE9.txt";
        const std::filesystem::path folder = root / "d\xE9p";
        const QString shownFile = QString("caf") + QChar(QChar::ReplacementCharacter) + ".txt";
        WriteRaw(file, "old\r\n");
        QVERIFY(std::filesystem::create_directory(folder));
        FakeHost host;
        host.startWithText(temp, kThreePoints);
        FileWindows windows(host.document, host, temp.path());
        windows.showSave();
        FileSaveWindow* save = windows.saveWindow();
        // Sorted file names directly under root, used to check that no save leaves extra entries
        // behind.
        const auto entries = [&root] {
            std::vector<std::filesystem::path> names;
            for (const auto& entry : std::filesystem::directory_iterator(root))
                names.push_back(entry.path().filename());
            std::sort(names.begin(), names.end());
            return names;
        };
        const std::vector<std::filesystem::path> before = entries();

        ClickFile(save->chooser(), shownFile);
        // A clicked name keeps its exact bytes; the save writes over that file and adds no other
        // entry to the folder.
        QCOMPARE(PathToWrite(*save), file);
        QTest::mouseClick(&save->saveButton(), Qt::LeftButton);
        QCOMPARE(host.recorder.shown, (QList<QPair<QString, QString>>{}));
        QCOMPARE(ReadRaw(file), kThreePoints);
        QCOMPARE(entries(), before);
        QCOMPARE(host.document.pointsLabel(), file);

        windows.showSave();
        save->chooser().setDirectory(folder);
        QTest::keyClicks(&save->pathBox(), "new.txt");
        // A name typed inside a folder whose name is not UTF-8 is joined to the folder's exact
        // bytes.
        QCOMPARE(PathToWrite(*save), folder / "new.txt");
        QTest::mouseClick(&save->saveButton(), Qt::LeftButton);
        QCOMPARE(host.recorder.shown, (QList<QPair<QString, QString>>{}));
        QCOMPARE(ReadRaw(folder / "new.txt"), kThreePoints);

        // The clicked name edited: its bytes are no longer known.
        windows.showSave();
        save->chooser().setDirectory(root);
        ClickFile(save->chooser(), shownFile);
        // Once the clicked name is edited its bytes are unknown, so the save is refused with a
        // message that names the shown path, nothing is written, and the window stays up.
        save->pathBox().setText(save->pathBox().text().replace(".txt", "2.txt"));
        QTest::mouseClick(&save->saveButton(), Qt::LeftButton);
        QCOMPARE(host.recorder.shown.size(), 1);
        QCOMPARE(host.recorder.last().second, QString("Save error"));
        QCOMPARE(host.recorder.last().first,
                 "The file " + save->pathBox().text() + " could not be written: its name shows " +
                     QChar(QChar::ReplacementCharacter) +
                     " where bytes could not be read as text, so the exact name is not known");
        QCOMPARE(entries(), before);
        QVERIFY(save->isVisible());
#else
        QSKIP("file names are bytes only on Unix");
#endif
    }

    // One data table serves each test below that runs once per window.
    void windows_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("open") << int(Which::Open);
        QTest::newRow("merge") << int(Which::Merge);
        QTest::newRow("save") << int(Which::Save);
    }

    void hiddenFilesOnlyWhenAsked_data() { windows_data(); }
    void hiddenFilesOnlyWhenAsked()
    {
        QFETCH(int, which);
        QTemporaryDir temp;
        WriteFile(temp.filePath(".hidden.txt"), "1\t1\ti\r\n");
        WriteFile(temp.filePath("shown.txt"), "1\t1\ti\r\n");
        QVERIFY(QDir(temp.path()).mkdir(".config"));
        QVERIFY(QDir(temp.path()).mkdir("visible"));
        FakeHost host;
        FileWindows windows(host.document, host, temp.path());
        QWidget* window = Show(windows, Which(which));
        FileChooser& chooser = ChooserOf(windows, Which(which));
        QCheckBox* box = chooser.hiddenFilesBox();
        // The hidden-files box is visible and lies inside its window.
        QVERIFY(box->isVisible() && window->rect().contains(box->geometry()));
        QCOMPARE(Items(*chooser.fileList()), QStringList{"shown.txt"});
        QVERIFY(!DirectoryNames(*chooser.directoryList()).contains(".config"));
        if (which == int(Which::Save))
            windows.saveWindow()->pathBox().setText("typed.txt");

        // The key press is sent to the active window only, so the test waits for activation before
        // Ctrl+H.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(box->isChecked());
        // Ctrl+H checks the box and brings hidden files and folders into both lists; in Save a
        // typed path survives the refresh.
        QCOMPARE(Items(*chooser.fileList()), QStringList({".hidden.txt", "shown.txt"}));
        QVERIFY(DirectoryNames(*chooser.directoryList()).contains(".config"));
        if (which == int(Which::Save))
            QCOMPARE(windows.saveWindow()->pathBox().text(), QString("typed.txt"));

        // Clicking the box again hides them once more.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QCOMPARE(Items(*chooser.fileList()), QStringList{"shown.txt"});
        QVERIFY(!DirectoryNames(*chooser.directoryList()).contains(".config"));
    }

    // A folder that cannot be read says so in the file list, and the note is no file.
    void unreadableFolderSaysSo_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("no permission") << false;
        QTest::newRow("removed") << true;
    }
    void unreadableFolderSaysSo()
    {
        QFETCH(bool, removed);
#ifdef Q_OS_UNIX
        // Root can read past removed permissions, so that case could not fail here.
        if (!removed && geteuid() == 0)
            QSKIP("permissions do not hold for root");
#endif
        QTemporaryDir temp;
        const QString folder = temp.filePath("locked");
        QVERIFY(QDir(temp.path()).mkdir("locked"));
        WriteFile(folder + "/a.txt", "1\t1\ti\r\n");
        FakeHost host;
        FileWindows windows(host.document, host, folder);
        windows.showOpen();
        FileReadWindow* open = windows.openWindow();
        QCOMPARE(Items(*open->chooser().fileList()), QStringList{"a.txt"});
        // The window is hidden before the folder changes, and the next showOpen lists the folder
        // again.
        open->hide();
        const auto reason = removed ? std::errc::no_such_file_or_directory : std::errc::permission_denied;
        if (removed)
            QVERIFY(QDir(folder).removeRecursively());
        else
            QVERIFY(QFile::setPermissions(folder, {}));
        windows.showOpen();
        if (!removed)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QListWidget& list = *open->chooser().fileList();
        // The list holds a single note made from the system's text for the error.
        QCOMPARE(Items(list), QStringList{"This folder cannot be read: " +
                                          QString::fromStdString(std::make_error_code(reason).message())});
        // Clicking the note chooses no file, so the accept that follows is refused.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
        QTest::mouseClick(&open->acceptButton(), Qt::LeftButton);
        QCOMPARE(host.recorder.shown, QList({kNoFileChosen}));
    }

    // What changed on disk while a window was away shows when it comes back.
    void listsRefreshedOnShow_data() { windows_data(); }
    void listsRefreshedOnShow()
    {
        QFETCH(int, which);
        QTemporaryDir temp;
        FakeHost host;
        FileWindows windows(host.document, host, temp.path());
        QWidget* window = Show(windows, Which(which));
        FileChooser& chooser = ChooserOf(windows, Which(which));
        QVERIFY(Items(*chooser.fileList()).isEmpty());
        if (which == int(Which::Save))
            windows.saveWindow()->pathBox().setText("kept.txt");
        window->hide();

        WriteFile(temp.filePath("later.txt"), "1\t1\ti\r\n");
        QVERIFY(QDir(temp.path()).mkdir("newer"));
        // Showing again returns the same window with both lists rebuilt from disk, and in Save the
        // typed path is kept.
        QCOMPARE(Show(windows, Which(which)), window);
        QCOMPARE(Items(*chooser.fileList()), QStringList{"later.txt"});
        QVERIFY(DirectoryNames(*chooser.directoryList()).contains("newer"));
        if (which == int(Which::Save))
            QCOMPARE(windows.saveWindow()->pathBox().text(), QString("kept.txt"));
    }

    // However deep the folder, its name is in view in the tree.
    void treeKeepsTheCurrentFolderInView_data() { windows_data(); }
    void treeKeepsTheCurrentFolderInView()
    {
        QFETCH(int, which);
        QTemporaryDir temp;
        QString deep = temp.path();
        // Thirty nested folders push the current item well past the tree's viewport unless the
        // tree scrolls to it.
        for (int level = 0; level < 30; ++level)
            deep += QString("/level%1").arg(level);
        QVERIFY(QDir().mkpath(deep));
        FakeHost host;
        FileWindows windows(host.document, host, deep);
        QWidget* window = Show(windows, Which(which));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTreeWidget& tree = *ChooserOf(windows, Which(which)).directoryList();
        // In view means the name starts within the left half of the viewport and lies fully within
        // its height.
        const auto inView = [&tree] {
            const QRect name = tree.visualItemRect(tree.currentItem());
            return name.left() >= 0 && name.left() < tree.viewport()->width() / 2 && name.top() >= 0 &&
                   name.bottom() <= tree.viewport()->height();
        };
        QCOMPARE(tree.currentItem()->text(0), QString("level29"));
        // Scrolling may finish only after layout, hence the retry; after moving up one level, the
        // parent is expected in view at once.
        QTRY_VERIFY(inView());
        ChooserOf(windows, Which(which)).setDirectory(QFileInfo(deep).path());
        QCOMPARE(tree.currentItem()->text(0), QString("level28"));
        QVERIFY(inView());
    }

    // The main window's label shows the file name of a long path, and the whole path to those who
    // ask.
    void longPointsPathInTheMainWindow()
    {
        QTemporaryDir temp;
        // The folder name is repeated four times, giving a path too long for the label.
        const QString folder = temp.filePath(QString("a-folder-with-a-rather-long-name-").repeated(4));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir::toNativeSeparators(folder + "/points.txt");
        WriteFile(path, kThreePoints);
        MainWindowFixture f;
        QVERIFY(f.window->fileWindows().openFile(path));
        QLabel& label = *f.window->pointsLabel();
        // The label shows the file name after an ellipsis character and fits its contents
        // rectangle, while the tooltip and accessible name carry the whole path.
        QVERIFY2(label.text().endsWith("points.txt") && label.text().contains(QChar(0x2026)), qPrintable(label.text()));
        QVERIFY(label.fontMetrics().horizontalAdvance(label.text()) < label.contentsRect().width());
        QCOMPARE(label.toolTip(), path);
        QVERIFY(label.accessibleName().contains(path));
    }

    // While a file window is up, the chart's tick labels are painted whole and unchanged, and
    // each lies inside the place a screen reader is told it has.
    void tickLabelsStayWholeWhileAFileWindowIsUp_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Open") << "cmdLoadPointsFile";
        QTest::newRow("Merge") << "cmdMergePointsFile";
        QTest::newRow("Save") << "cmdSavePointsFile";
    }
    void tickLabelsStayWholeWhileAFileWindowIsUp()
    {
        QFETCH(QString, button);
        MainWindowFixture f;
        f.window->show();
        MainWindowFixture::retype(f.sig1Max(), "600");
        ChartView* chart = f.window->chart();
        const QImage before = chart->grab().toImage();
        const chart_picture::LabelInk inkBefore = chart_picture::ReadLabels(before, chart->contentsRect(), 0);

        // Buttons are found by objectName, so this goes through the same slot a user's click
        // triggers.
        f.window->findChild<QPushButton*>(button)->click();
        FileWindows& windows = f.window->fileWindows();
        QWidget* up = windows.openWindow() ? static_cast<QWidget*>(windows.openWindow())
                      : windows.mergeWindow() ? static_cast<QWidget*>(windows.mergeWindow())
                                              : windows.saveWindow();
        QVERIFY(up && up->isVisible());
        const QImage during = chart->grab().toImage();
        const chart_picture::LabelInk inkDuring = chart_picture::ReadLabels(during, chart->contentsRect(), 0);
        // The label ink read from the chart while a file window is up matches what was read before
        // it opened.
        QCOMPARE(inkDuring.sig1, inkBefore.sig1);
        QCOMPARE(inkDuring.sig3, inkBefore.sig3);

        // With σ1 max retyped to 600, tick 1 is named σ1 480.
        QCOMPARE(chart->tickName(1), QString("σ1 480"));
        for (int tick = 0; tick < 9; ++tick) {
            // No ink of the label reaches past the right of its place.
            const QRect place = chart->tickRect(tick);
            // Ink is searched up to 6 pixels to the right of each place, so a label spilling past
            // it is caught; the place widened by one pixel must hold all of that ink.
            const QRect ink = chart_picture::InkIn(during, place.adjusted(-1, -1, 6, 1));
            QVERIFY2(!ink.isEmpty() && place.adjusted(-1, -1, 1, 1).contains(ink), qPrintable(chart->tickName(tick)));
        }
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(FileWindowsTest)
#include "test_file_windows.moc"
