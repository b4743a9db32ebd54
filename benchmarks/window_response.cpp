// How the main window answers while it takes a large points file, and how long "Plot Points"
// takes from the click to the chart repainted.
//
//   window_response FILE [--open-window] [--end-key]
//
// Runs under any platform plugin (QT_QPA_PLATFORM=offscreen, or xvfb-run for X11). The window is
// built and shown as the program does, then the file is opened: as a command-line file (read
// straight after the show, as main.cpp does), or with --open-window through the Open window and
// its "Open file" button. A second thread posts a key press into the points box 100 ms after the
// show, the way a user's key arrives whatever the window is busy with; the program prints when
// that key was handled. The key is Down; with --end-key it is End, which first indexes the rest
// of the text. TQ_TRACE_EVENTS=1 lists the events that took over 2 ms before the key. Then it clicks "Plot Points" and prints when the chart's repaint ended.

#include "render/native_path.h"
#include "ui/common/message_seam.h"
#include "ui/file_windows/file_read_window.h"
#include "ui/file_windows/file_windows.h"
#include "ui/file_windows/points_text_box.h"
#include "ui/main_window/main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Sees every event after its receiver handled it, which an event filter cannot.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    std::function<void(QObject*, QEvent::Type)> afterEvent;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type(); // the event may be gone once handled
        const auto start = Clock::now();
        const char* receiverClass = receiver->metaObject()->className();
        const bool handled = QApplication::notify(receiver, event);
        if (tracing && Clock::now() - start > std::chrono::milliseconds(2))
            slowEvents.push_back({start, Clock::now(), receiverClass, type});
        if (afterEvent)
            afterEvent(receiver, type);
        return handled;
    }

    // With TQ_TRACE_EVENTS set: the events that took over 2 ms, nested ones too.
    struct SlowEvent {
        Clock::time_point start, end;
        const char* receiver;
        QEvent::Type type;
    };
    bool tracing = false;
    std::vector<SlowEvent> slowEvents;

    void printSlowEvents(Clock::time_point from, Clock::time_point to, Clock::time_point zero, const char* zeroName) const
    {
        for (const auto& slow : slowEvents)
            if (slow.start >= from && slow.start < to)
                std::printf("    event %-5d to %-28s %8.1f .. %8.1f ms after the %s\n", int(slow.type), slow.receiver,
                            Ms(slow.start - zero), Ms(slow.end - zero), zeroName);
    }
};

// Messages go to standard error: a modal box would stop the measurement.
class PrintedMessages : public tq::MessageSeam {
public:
    void show(const QString& text, const QString& title) override
    {
        std::fprintf(stderr, "message: %s: %s\n", qPrintable(title), qPrintable(text));
        ++count;
    }
    int count = 0;
};

// Runs the event loop until `done` holds or `limit` passes.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void Click(QPushButton* button)
{
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

} // namespace

int main(int argc, char* argv[])
{
    TimedApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: window_response FILE [--open-window] [--end-key]\n");
        return 2;
    }
    const QString file = arguments.at(1);
    const auto filePath = tq::ToFileSystemPath(file);
    if (std::holds_alternative<QString>(filePath)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(std::get<QString>(filePath)));
        return 2;
    }
    const bool throughOpenWindow = arguments.contains("--open-window");
    const Qt::Key key = arguments.contains("--end-key") ? Qt::Key_End : Qt::Key_Down;
    const bool trace = qEnvironmentVariableIsSet("TQ_TRACE_EVENTS");
    application.tracing = trace;

    PrintedMessages messages;
    tq::MainWindow window(messages);
    tq::PointsTextBox* box = window.pointsBox();
    QWidget* chart = window.chart();
    QPushButton* plot = window.buttons().plotPoints;

    // What happened when, from the show. The key thread only posts; the rest is the GUI thread's.
    Clock::time_point shown;
    Clock::time_point keySent;
    std::atomic<bool> keyPosted = false;
    std::atomic<QWidget*> keyTarget = box;
    QWidget* paintWatched = box->viewport();
    std::optional<Clock::time_point> keyHandled, paintAfterKey, watchedPaint;
    std::optional<Clock::time_point> clickSent, clickHandled, chartPainted;
    // Where the time before the key goes: the box taking the text, the window's first paint.
    std::optional<Clock::time_point> resetStarted, resetEnded, firstWindowPaint;
    QObject::connect(box->model(), &QAbstractItemModel::modelAboutToBeReset, [&] {
        if (!resetEnded)
            resetStarted = Clock::now();
    });
    QObject::connect(box->model(), &QAbstractItemModel::modelReset, [&] {
        if (resetStarted && !resetEnded && box->model()->rowCount() > 0)
            resetEnded = Clock::now();
    });

    application.afterEvent = [&](QObject* receiver, QEvent::Type type) {
        const auto now = Clock::now();
        if (receiver == keyTarget.load() && type == QEvent::KeyPress && keyPosted && !keyHandled)
            keyHandled = now;
        if (receiver == &window && type == QEvent::UpdateRequest && !firstWindowPaint)
            firstWindowPaint = now;
        if (receiver == paintWatched && type == QEvent::Paint) {
            watchedPaint = now;
            if (keyHandled && !paintAfterKey)
                paintAfterKey = now;
        }
        if (receiver == plot && type == QEvent::MouseButtonRelease && clickSent && !clickHandled)
            clickHandled = now;
        if (receiver == chart && type == QEvent::Paint && clickHandled && !chartPainted)
            chartPainted = now;
    };

    std::thread keyThread;
    std::optional<Clock::time_point> opened;
    tq::FileReadWindow* open = nullptr;
    bool openedOk = false;
    // As main.cpp: from inside the running event loop, show the window and at once take the file.
    QTimer::singleShot(0, [&] {
        shown = Clock::now();
        window.show();
        if (throughOpenWindow) {
            // The user's way: the Open window, then a click on the file. The key goes to the
            // window then on screen, the Open window's preview.
            window.buttons().loadPointsFile->click();
            open = window.fileWindows().openWindow();
            keyTarget = &open->preview();
            paintWatched = open->preview().viewport();
        }
        // Made here: a key event's first construction sets up the keyboard device, a child of the
        // application, which only the GUI thread may do.
        auto* press = new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier);
        auto* release = new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier);
        keyThread = std::thread([&, press, release] {
            std::this_thread::sleep_until(shown + std::chrono::milliseconds(100));
            QWidget* target = keyTarget.load();
            keySent = Clock::now();
            keyPosted = true;
            QCoreApplication::postEvent(target, press);
            QCoreApplication::postEvent(target, release);
        });
        if (throughOpenWindow) {
            emit open->fileClicked(std::get<std::filesystem::path>(filePath));
            openedOk = open->preview().lineCount() > 0;
        } else {
            openedOk = window.fileWindows().openFile(file);
        }
        opened = Clock::now();
    });

    const bool answered = WaitFor([&] { return opened && keyHandled && paintAfterKey; });
    keyThread.join();
    if (!answered || !openedOk || messages.count > 0) {
        std::fprintf(stderr, "the file was not opened, or the key was never handled\n");
        return 1;
    }

    std::printf("file: %s\n", qPrintable(file));
    std::printf("  %-44s %8.1f ms after the show\n",
                throughOpenWindow ? "read into the Open window's preview:" : "opened (read, indexed, box reset):",
                Ms(*opened - shown));
    if (resetEnded && resetStarted)
        std::printf("  %-44s %8.1f ms (line index, UTF-8 check, view reset)\n", "  of which the points box took the text:",
                    Ms(*resetEnded - *resetStarted));
    if (firstWindowPaint)
        std::printf("  %-44s %8.1f ms after the show\n", "window first painted:", Ms(*firstWindowPaint - shown));
    std::printf("  %-44s %8.1f ms after the show\n", "key press sent:", Ms(keySent - shown));
    std::printf("  %-44s %8.1f ms after it was sent\n", key == Qt::Key_End ? "End key handled:" : "Down key handled:",
                Ms(*keyHandled - keySent));
    std::printf("  %-44s %8.1f ms after it was sent\n", "box repainted after the key:", Ms(*paintAfterKey - keySent));
    if (trace)
        application.printSlowEvents(Clock::time_point::min(), *keyHandled, shown, "show");

    if (open) {
        // "Open file": the main window comes back with the text in its box.
        paintWatched = box->viewport();
        watchedPaint.reset();
        const auto acceptStart = Clock::now();
        emit open->acceptClicked();
        const auto accepted = Clock::now();
        WaitFor([&] { return watchedPaint.has_value(); });
        std::printf("  %-44s %8.1f ms\n", "\"Open file\" handled:", Ms(accepted - acceptStart));
        std::printf("  %-44s %8.1f ms after the click\n", "main window's box painted:", Ms(*watchedPaint - acceptStart));
    }
    std::printf("  %-44s %8d\n", "lines in the main window's box:", box->lineCount());

    // The box's own share of an open: the same text shown again, and one paint.
    const auto resetStart = Clock::now();
    box->setPointsText(window.document().pointsText());
    const auto resetDone = Clock::now();
    box->viewport()->repaint();
    std::printf("  %-44s %8.1f ms, then %.1f ms to paint\n", "box shown again with the same text:",
                Ms(resetDone - resetStart), Ms(Clock::now() - resetDone));

    // Plot Points: from the click to the end of the chart's repaint.
    WaitFor([] { return false; }, std::chrono::milliseconds(300)); // the window settles
    clickSent = Clock::now();
    Click(plot);
    if (!WaitFor([&] { return chartPainted.has_value(); })) {
        std::fprintf(stderr, "the chart was never repainted after Plot Points\n");
        return 1;
    }
    std::printf("Plot Points (%zu primitives on the chart afterwards):\n", window.document().surface().primitives().size());
    std::printf("  %-44s %8.1f ms after the click\n", "click handled (points plotted):", Ms(*clickHandled - *clickSent));
    std::printf("  %-44s %8.1f ms after the click\n", "chart repainted:", Ms(*chartPainted - *clickSent));
    if (trace)
        application.printSlowEvents(*clickSent, *chartPainted, *clickSent, "click");
    return 0;
}
