// Random use of the whole window, as a restless user would: texts typed into every box, choices
// in the lists, every command button, the arrows and the menu items, the file windows opened,
// used and closed, in an order drawn from a fixed seed so that a failure comes back every run.
// After each keystroke or click at most two messages may have been shown, and at the end the
// window must still take a typed text and draw.

#include "main_window_fixture.h"
#include "ui/file_windows/file_chooser.h"
#include "ui/file_windows/file_windows.h"
#include "ui/file_windows/points_text_box.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <QPointer>
#include <QListWidget>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <random>
#include <string>

using namespace tq;

namespace {

constexpr int kActions = 10000;
constexpr int kMessagesPerEvent = 2;

// Texts a user types anywhere: numbers at the edges of the boxes' rules and of the number types,
// signs and exponents on their own, and words.
const QStringList kAnyTexts{
    "0", "-", "-1", "100", "200", "4", "-0.5", "25", "1e300", "1e39", "1.71e39", "6.8e37", "3.4e38", "-1e-45",
    ".", "1e", "1e-", "E5", "+", "abc", "3,5", " 7 ", "0.0001", "-0", "99999999999999999999", "1D3", "Blue",
    "Red", "Grey", "8", "12", "black",
};
// Texts that suit a box, so that the commands find values they can draw with as often as not;
// the maxima also get those whose tick labels leave single precision.
const QStringList kMaximumTexts{"100", "200", "50", "1000", "0.5", "25", "1e6", "1.71e39", "6.8e37", "3.4e38", "1e300"};
const QStringList kCutoffTexts{"0", "-1", "-0.5", "-10", "-1e6", "-1e30", "-3.4e38", "-1e300"};
const QStringList kParameterTexts{"100", "4", "25", "10", "1", "0.001", "1e6", "0.5", "1e30"};

// The files of the folder the file windows start in.
const char kPoints[] = "Sig1\tSig3\tType\r\n100\t50\ti\r\n100\t-20\tb\r\n\r\n200\t100\tF\r\n1e300\t-1e300\to\r\n";
const char kLfPoints[] = "50\t10\tI\n80\t20\tB\n120\t40\tf\n";
const char kNulPoints[] = "10\t1\tI\r\n20\0\t2\tB\r\n";

// A control as the log of events names it: its object name, or its owner's for a list's text.
QString NameOf(const QWidget* control)
{
    if (control->objectName().isEmpty() && control->parentWidget())
        return NameOf(control->parentWidget()) + "'s text";
    return control->objectName();
}

bool WriteFile(const QString& path, const char* bytes, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes, size) == size;
}

} // namespace

class WindowRandomUseTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomUseKeepsTheWindowAnswering();

private:
    // Draws from the seeded generator.
    int below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename List>
    auto pick(const List& from) { return from[below(int(from.size()))]; }
    QString typedText(const QWidget* target);

    // One user action, made of one or more events; each event is checked for its messages.
    void act();
    void actInMainWindow();
    void actInReadWindow(FileReadWindow& window);
    void actInSaveWindow(FileSaveWindow& window);
    void typeInto(QWidget* target, const QString& text);
    void pressKeys(QWidget* target);
    void click(QWidget* target);
    void chooseInList(QComboBox* list);
    void triggerMenuItem();
    void clickFile(FileChooser& chooser);
    void enterFolder(FileChooser& chooser);
    void closeOtherWindows();
    // After each event: the messages it showed, and the events it posted.
    void settle(const char* kind, const QString& detail);
    void reportRecentEvents() const;

    std::mt19937 random_{20240611};
    QTemporaryDir folder_;
    QString startDirectory_;
    std::optional<MainWindowFixture> fixture_;
    std::vector<QPointer<QAction>> menuItems_;
    qsizetype messagesSeen_ = 0;
    std::deque<QString> recent_;
    std::map<std::string, int> eventKinds_;
    qint64 events_ = 0;
    bool failed_ = false;
};

void WindowRandomUseTest::initTestCase()
{
    QVERIFY(folder_.isValid());
    QVERIFY(WriteFile(folder_.filePath("points.txt"), kPoints, sizeof kPoints - 1));
    QVERIFY(WriteFile(folder_.filePath("lf.dat"), kLfPoints, sizeof kLfPoints - 1));
    QVERIFY(WriteFile(folder_.filePath("nul.dat"), kNulPoints, sizeof kNulPoints - 1));
    QVERIFY(WriteFile(folder_.filePath("empty.TXT"), "", 0));
    QVERIFY(QDir(folder_.path()).mkdir("sub"));
    QVERIFY(WriteFile(folder_.filePath("sub/inner.txt"), kPoints, sizeof kPoints - 1));
    // New file windows start in the working directory.
    startDirectory_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder_.path()));
}

void WindowRandomUseTest::cleanupTestCase()
{
    fixture_.reset();
    QDir::setCurrent(startDirectory_);
}

QString WindowRandomUseTest::typedText(const QWidget* target)
{
    const MainWindow& window = *fixture_->window;
    const bool maximum = target == window.chart()->sig1MaxBox() || target == window.chart()->sig3MaxBox();
    const bool cutoff = target == window.parameterBox(ParameterBox::TensionCutoffMc) ||
                        target == window.parameterBox(ParameterBox::TensionCutoffHb);
    const bool parameter = qobject_cast<const QLineEdit*>(target) && target->parent() == window.header()->parent() &&
                           target != window.header();
    if (chance(50) && (maximum || cutoff || parameter))
        return pick(maximum ? kMaximumTexts : cutoff ? kCutoffTexts : kParameterTexts);
    if (chance(70))
        return pick(kAnyTexts);
    QString text;
    for (int length = below(9); length > 0; --length)
        text += QChar(chance(60) ? "0123456789.-+eE "[below(16)] : char(0x20 + below(95)));
    return text;
}

void WindowRandomUseTest::settle(const char* kind, const QString& detail)
{
    ++events_;
    ++eventKinds_[kind];
    const QString what = QString(kind) + ": " + detail;
    QCoreApplication::processEvents();
    recent_.push_back(what);
    if (recent_.size() > 30)
        recent_.pop_front();
    const auto& shown = fixture_->messages.shown;
    const qsizetype fresh = shown.size() - messagesSeen_;
    if (fresh > kMessagesPerEvent && !failed_) {
        failed_ = true;
        reportRecentEvents();
        for (qsizetype i = messagesSeen_; i < shown.size(); ++i)
            qWarning().noquote() << "message:" << shown[i].second << "-" << shown[i].first;
    }
    messagesSeen_ = shown.size();
}

void WindowRandomUseTest::reportRecentEvents() const
{
    qWarning().noquote() << "Last events, oldest first:\n  " + QStringList(recent_.begin(), recent_.end()).join("\n  ");
}

void WindowRandomUseTest::click(QWidget* target)
{
    QTest::mouseClick(target, Qt::LeftButton);
    settle("click", NameOf(target));
}

void WindowRandomUseTest::typeInto(QWidget* target, const QString& text)
{
    QTest::mouseClick(target, Qt::LeftButton);
    settle("focus", NameOf(target));
    // Most often the new text replaces the old one, else it goes at the end or where the click
    // put the cursor.
    if (chance(50)) {
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        settle("key", "Ctrl+A");
    } else if (chance(50)) {
        QTest::keyClick(target, Qt::Key_End);
        settle("key", "End");
    }
    for (const QChar character : text) {
        QTest::keyClick(target, character.toLatin1());
        settle("type", QString("'%1' into %2").arg(character).arg(NameOf(target)));
    }
    if (chance(25))
        pressKeys(target);
}

void WindowRandomUseTest::pressKeys(QWidget* target)
{
    static const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {Qt::Key_Backspace, {}}, {Qt::Key_Delete, {}},          {Qt::Key_Left, {}},
        {Qt::Key_Home, {}},      {Qt::Key_Return, {}},          {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_Tab, {}},       {Qt::Key_Down, {}},            {Qt::Key_PageDown, {}},
    };
    for (int count = 1 + below(3); count > 0; --count) {
        const auto [key, modifiers] = pick(keys);
        QTest::keyClick(target, key, modifiers);
        settle("key", QKeySequence(key | modifiers).toString() + " on " + NameOf(target));
    }
}

void WindowRandomUseTest::chooseInList(QComboBox* list)
{
    QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
    settle("focus", NameOf(list));
    static const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown};
    for (int count = 1 + below(3); count > 0; --count) {
        const Qt::Key key = keys[below(int(std::size(keys)))];
        QTest::keyClick(list, key);
        settle("choose", QKeySequence(key).toString() + " on " + NameOf(list) + ", now " + list->currentText());
    }
}

void WindowRandomUseTest::triggerMenuItem()
{
    // An item may go with its own trigger, as "Remove missing projects" rebuilds the list it
    // stands in: gone items are passed over.
    std::erase_if(menuItems_, [](const QPointer<QAction>& item) { return item.isNull(); });
    QAction* item = pick(menuItems_);
    // A dialog that blocks in its own event loop would stop the test; one that appears is
    // cancelled as a user would, and the test goes on.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    const QString text = item->text();
    item->trigger();
    settle("menu", text);
}

void WindowRandomUseTest::clickFile(FileChooser& chooser)
{
    QListWidget& files = *chooser.fileList();
    if (files.count() == 0)
        return;
    QListWidgetItem* item = files.item(below(files.count()));
    const QString name = item->text();
    files.scrollToItem(item);
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, files.visualItemRect(item).center());
    settle("file", name);
}

// Only the test's folder and its subfolder are entered, so that no run lists or writes anything
// outside them.
void WindowRandomUseTest::enterFolder(FileChooser& chooser)
{
    QTreeWidget& folders = *chooser.directoryList();
    const QString home = QDir::cleanPath(folder_.path());
    std::vector<QTreeWidgetItem*> inside;
    for (QTreeWidgetItemIterator it(&folders); *it; ++it) {
        const QString path = QDir::cleanPath(QDir::fromNativeSeparators((*it)->data(0, Qt::UserRole).toString()));
        if (path == home || path.startsWith(home + '/'))
            inside.push_back(*it);
    }
    if (inside.empty())
        return;
    QTreeWidgetItem* item = pick(inside);
    const QString name = item->text(0); // the double-click refills the list, item and all
    folders.scrollToItem(item);
    QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, folders.visualItemRect(item).center());
    settle("folder", name);
}

void WindowRandomUseTest::closeOtherWindows()
{
    MainWindow& window = *fixture_->window;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top != &window && top->isWindow() && !qobject_cast<FileReadWindow*>(top) &&
            !qobject_cast<FileSaveWindow*>(top) && top->windowType() != Qt::Popup) {
            top->close();
            settle("close", top->windowTitle());
        }
    }
}

void WindowRandomUseTest::actInMainWindow()
{
    MainWindow& window = *fixture_->window;
    const int kind = below(100);
    if (kind < 40) {
        std::vector<QWidget*> boxes{window.chart()->sig1MaxBox(), window.chart()->sig3MaxBox(), window.header(),
                                    window.colourList()->lineEdit(), window.lineWidthList()->lineEdit(),
                                    window.pointSizeList()->lineEdit()};
        for (int box = 0; box < kParameterBoxCount; ++box)
            if (QLineEdit* edit = window.parameterBox(ParameterBox(box)); edit->isEnabled())
                boxes.push_back(edit);
        QWidget* box = pick(boxes);
        typeInto(box, typedText(box));
    } else if (kind < 50) {
        chooseInList(pick(std::vector<QComboBox*>{window.lineWidthList(), window.pointSizeList(), window.colourList()}));
    } else if (kind < 80) {
        // The file windows' buttons come up less often than the chart's commands.
        std::vector<QPushButton*> buttons = window.buttons().all();
        const auto& b = window.buttons();
        if (chance(70))
            std::erase_if(buttons, [&b](QPushButton* button) {
                return button == b.loadPointsFile || button == b.mergePointsFiles || button == b.savePointsFile;
            });
        click(pick(buttons));
    } else if (kind < 90) {
        QPushButton* arrow = chance(50) ? window.chart()->leftArrow() : window.chart()->rightArrow();
        if (arrow->isVisible() && arrow->isEnabled())
            click(arrow);
    } else if (kind < 95) {
        triggerMenuItem();
    } else if (kind < 98) {
        QTest::mouseClick(window.pointsBox()->viewport(), Qt::LeftButton);
        settle("focus", "the points box");
        pressKeys(window.pointsBox());
    } else {
        closeOtherWindows();
    }
}

void WindowRandomUseTest::actInReadWindow(FileReadWindow& window)
{
    const int kind = below(100);
    if (kind < 50) {
        clickFile(window.chooser());
    } else if (kind < 60) {
        QTest::keyClick(window.chooser().fileList(), chance(50) ? Qt::Key_Down : Qt::Key_Up);
        settle("file", "arrow key in the list");
    } else if (kind < 70) {
        enterFolder(window.chooser());
    } else if (kind < 90) {
        click(&window.acceptButton());
    } else {
        window.close();
        settle("close", "the read window");
    }
}

void WindowRandomUseTest::actInSaveWindow(FileSaveWindow& window)
{
    // Only names inside the test's folder: plain, in the subfolder, in a folder that is not
    // there, a folder itself, and nothing.
    static const QStringList kNames{"saved.txt", "sub/saved.dat", "missing/x.txt", "sub", ""};
    const int kind = below(100);
    if (kind < 30) {
        clickFile(window.chooser());
    } else if (kind < 40) {
        enterFolder(window.chooser());
    } else if (kind < 65) {
        window.pathBox().clear();
        typeInto(&window.pathBox(), pick(kNames));
    } else if (kind < 90) {
        const QString typed = window.pathBox().text();
        const QString target = QDir::cleanPath(QDir(window.chooser().directory()).absoluteFilePath(typed));
        if (target == QDir::cleanPath(folder_.path()) || target.startsWith(QDir::cleanPath(folder_.path()) + '/'))
            click(&window.saveButton());
    } else {
        window.close();
        settle("close", "the save window");
    }
}

void WindowRandomUseTest::act()
{
    FileWindows& files = fixture_->window->fileWindows();
    if (FileReadWindow* open = files.openWindow(); open && open->isVisible())
        actInReadWindow(*open);
    else if (FileReadWindow* merge = files.mergeWindow(); merge && merge->isVisible())
        actInReadWindow(*merge);
    else if (FileSaveWindow* save = files.saveWindow(); save && save->isVisible())
        actInSaveWindow(*save);
    else
        actInMainWindow();
}

void WindowRandomUseTest::randomUseKeepsTheWindowAnswering()
{
    fixture_.emplace();
    MainWindow& window = *fixture_->window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Print sends a page to a real printer where there is one; without one it says so through
    // the seam. The dialogs of Print to PDF and Export chart, and Exit, are left out.
    const bool mayPrint = QPrinterInfo::availablePrinters().isEmpty();
    const QStringList leftOut{"mnuPrintToPdf", "mnuExportChart", "mnuExit"};
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && !item->menu() && !leftOut.contains(item->objectName()) &&
                (mayPrint || item->objectName() != "mnuPrint"))
                menuItems_.push_back(item);
    QVERIFY(!menuItems_.empty());

    QElapsedTimer clock;
    clock.start();
    for (int action = 0; action < kActions && !failed_; ++action) {
        try {
            act();
        } catch (const std::exception& error) {
            reportRecentEvents();
            QFAIL(qPrintable(QString("action %1 let an error escape: %2").arg(action).arg(error.what())));
        }
    }
    QVERIFY2(!failed_, "an event showed more than two messages; its events are above");
    qInfo("%d actions, %lld events, %lld messages, %lld ms", kActions, events_, qlonglong(fixture_->messages.shown.size()),
          clock.elapsed());
    for (const auto& [kind, count] : eventKinds_)
        qInfo("  %s: %d", kind.c_str(), count);
    std::map<QString, int> messageKinds;
    for (const auto& [text, title] : fixture_->messages.shown)
        ++messageKinds[QString(text).replace(QRegularExpression("(?<![\\wσ])-?[0-9][0-9.E+-]*"), "#").left(70)];
    for (const auto& [text, count] : messageKinds)
        qInfo("  %5d x %s", count, qPrintable(text));

    // The window still answers: back in the main window, a typed text shows in its box and in
    // the document, and Plot MC draws.
    for (QWidget* fileWindow : std::initializer_list<QWidget*>{window.fileWindows().openWindow(), window.fileWindows().mergeWindow(),
                                                              window.fileWindows().saveWindow()})
        if (fileWindow && fileWindow->isVisible())
            fileWindow->close();
    closeOtherWindows();
    QCoreApplication::processEvents();
    QVERIFY(window.isVisible());
    fixture_->messages.clear();
    MainWindowFixture::retype(fixture_->sig1Max(), "200");
    MainWindowFixture::retype(fixture_->sig3Max(), "100");
    MainWindowFixture::retype(fixture_->box(ParameterBox::TensionCutoffMc), "0");
    MainWindowFixture::retype(fixture_->box(ParameterBox::RockmassStrength), "55.5");
    MainWindowFixture::retype(fixture_->box(ParameterBox::StrengthFactor), "4");
    QCOMPARE(fixture_->box(ParameterBox::RockmassStrength)->text(), QString("55.5"));
    QCOMPARE(window.document().parameterText(ParameterBox::RockmassStrength), std::string("55.5"));
    window.buttons().clearAll->click();
    window.buttons().plotMohrCoulomb->click();
    QVERIFY(!fixture_->drawnAfterFrame().empty());
    QVERIFY2(fixture_->messages.shown.isEmpty(), qPrintable(fixture_->messages.last().first));
    QVERIFY(!window.document().parameterText(ParameterBox::FrictionAngle).empty());
}

QTEST_MAIN(WindowRandomUseTest)
#include "test_window_random_use.moc"
