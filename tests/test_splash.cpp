// The splash opens the main window after a moment, or ends the program when dismissed first; the
// About box shows the same content in a window of its own.

#include "ui/splash/about_window.h"
#include "ui/common/picture_frame.h"
#include "ui/splash/splash_content.h"
#include "ui/splash/splash_window.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

namespace {

// Stands in for the program around the splash: counts what the splash asked for.
struct ProgramRecorder {
    int mainWindowsOpened = 0;
    int endings = 0;

    // The callbacks capture this, so the recorder must outlive the splash. The QPointer goes null
    // once the splash is deleted, which lets tests watch it close without holding a dangling
    // pointer.
    QPointer<tq::SplashWindow> showSplash()
    {
        auto* splash = new tq::SplashWindow([this] { ++mainWindowsOpened; }, [this] { ++endings; });
        splash->show();
        return splash;
    }
};

enum class Target { Window, Frame, Title, Picture };

QWidget* TargetWidget(tq::SplashWindow& splash, Target target)
{
    switch (target) {
    case Target::Window: return &splash;
    case Target::Frame: return splash.content();
    case Target::Title: return splash.content()->titleLabel();
    case Target::Picture: return splash.content()->picture();
    }
    // This is reached by no Target value. It only gives the function a return after the switch.
    return nullptr;
}

// A spot of the frame that no label or picture covers: below the maker's lines, left of the
// picture's top edge.
constexpr QPoint kBareFramePoint(3, 70);

} // namespace

// The metatype lets Target be used as a QTest data column.
Q_DECLARE_METATYPE(Target)

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void opensMainWindowThenCloses()
    {
        ProgramRecorder program;
        QPointer<tq::SplashWindow> splash = program.showSplash();
        // The count is checked right after show, so opening the main window must wait for the
        // splash's delay rather than happen at once.
        QCOMPARE(program.mainWindowsOpened, 0);
        QTRY_COMPARE_WITH_TIMEOUT(program.mainWindowsOpened, 1, 10000);
        // After the main window opens, the splash must close and be deleted on its own.
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 5000);
        QCOMPARE(program.endings, 0);
    }

    void keyPress_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dismisses");
        QTest::newRow("letter") << Target::Window << int(Qt::Key_A) << "a" << true;
        QTest::newRow("digit") << Target::Window << int(Qt::Key_7) << "7" << true;
        QTest::newRow("enter") << Target::Window << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("letter at a label") << Target::Title << int(Qt::Key_X) << "x" << true;
        // Each row pairs a key with the text Qt would give it. The two rows with empty text are
        // the ones expected to leave the splash open.
        QTest::newRow("shift alone") << Target::Window << int(Qt::Key_Shift) << "" << false;
        QTest::newRow("arrow key") << Target::Window << int(Qt::Key_Left) << "" << false;
    }
    void keyPress()
    {
        QFETCH(Target, target);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, dismisses);
        ProgramRecorder program;
        QPointer<tq::SplashWindow> splash = program.showSplash();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        // sendEvent delivers straight to the target regardless of focus, so the title row checks
        // that a key arriving at a label dismisses too.
        QApplication::sendEvent(TargetWidget(*splash, target), &press);
        checkDismissal(program, splash, dismisses);
    }

    void click_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<bool>("dismisses");
        QTest::newRow("frame") << Target::Frame << true;
        QTest::newRow("title label") << Target::Title << false;
        QTest::newRow("picture") << Target::Picture << false;
    }
    void click()
    {
        QFETCH(Target, target);
        QFETCH(bool, dismisses);
        ProgramRecorder program;
        QPointer<tq::SplashWindow> splash = program.showSplash();
        QWidget* widget = TargetWidget(*splash, target);
        // The frame is clicked at its bare point so the click reaches the frame itself and not a
        // child. The label and picture are clicked at their centres.
        const QPoint where = target == Target::Frame ? kBareFramePoint : widget->rect().center();
        // This guards the premise of the frame row: if a child ever covered kBareFramePoint, that
        // row would click the child instead.
        QCOMPARE(splash->content()->childAt(kBareFramePoint), nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, where);
        checkDismissal(program, splash, dismisses);
    }

    void splashLayout()
    {
        ProgramRecorder program;
        QPointer<tq::SplashWindow> splash = program.showSplash();
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash->contentsRect().size(), QSize(486, 252));
        // The content sits 8 pixels right of the contents rect's corner, at the same top.
        QCOMPARE(splash->content()->geometry().topLeft(),
                 splash->contentsRect().topLeft() + QPoint(8, 0));
        QCOMPARE(splash->content()->size(), QSize(471, 246));
        QCOMPARE(splash->content()->picture()->geometry(), QRect(8, 80, 233, 157));
        QVERIFY(splash->content()->picture()->hasPicture());
        QCOMPARE(splash->content()->titleLabel()->text(), QString("Tolvane Quarnel"));
        // The splash is deleted before program goes out of scope, because its callbacks hold
        // program's counters.
        delete splash;
    }

    // Every text stays inside the frame, so none is cut off at the edge.
    void textsFitTheFrame()
    {
        tq::SplashContent content(3252, nullptr);
        const auto labels = content.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 7);
        for (const QLabel* label : labels) {
            QVERIFY2(content.contentsRect().contains(label->geometry()),
                     qPrintable(label->text()));
            // Word-wrapped labels only have to lie inside the contents rect. Others must also have
            // a size hint no wider than the label, or their text would be clipped.
            if (!label->wordWrap())
                QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        }
    }

    void aboutWindow()
    {
        QWidget owner;
        owner.show();
        QPointer<tq::AboutWindow> about = tq::AboutWindow::ShowFor(&owner);
        QCOMPARE(about->windowTitle(), QString("About box"));
        QCOMPARE(about->size(), QSize(485, 252));
        // Unlike the splash, the About box is an ordinary non-modal window that can only be
        // closed, not minimized or maximized.
        QVERIFY(!about->isModal());
        QVERIFY(!(about->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(about->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(about->content()->titleLabel()->width(), 217);
        // A second ShowFor for the same owner returns the same window instead of opening another.
        QCOMPARE(tq::AboutWindow::ShowFor(&owner), about.data());
        about->close();
        // QTRY waits for the close to end in deletion, which may happen later in the event loop.
        QTRY_VERIFY(about.isNull());
    }

private:
    // A splash that stays open must still be visible with no ending recorded. It is then deleted
    // so it doesn't outlive program, whose counters its callbacks hold.
    static void checkDismissal(const ProgramRecorder& program,
                               const QPointer<tq::SplashWindow>& splash, bool dismisses)
    {
        if (!dismisses) {
            QVERIFY(!splash.isNull());
            QVERIFY(splash->isVisible());
            QCOMPARE(program.endings, 0);
            delete splash.data();
            return;
        }
        // The ending is counted during the event delivery itself, so no wait is needed before this
        // check.
        QCOMPARE(program.endings, 1);
        QTRY_VERIFY(splash.isNull());
        // The timer died with the splash: the main window never comes.
        QTest::qWait(2 * tq::SplashWindow::kDelayMs);
        QCOMPARE(program.mainWindowsOpened, 0);
    }
};

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
