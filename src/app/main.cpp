#include "cli/command_line.h"
#include "core/version.h"
#include "render/native_path.h"
#include "ui/common/guarded_application.h"
#include "ui/common/message_seam.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/window_scale.h"
#include "ui/splash/splash_window.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* kProgramName = "tolvane-quarnel";

// The stress unit chosen last, which the next start takes.
constexpr const char* kStressUnitKey = "stress_unit";

// Where the window's size and zoom, and the stress unit, are kept between runs.
QSettings WindowSettings()
{
    return QSettings(QString::fromLatin1(kProgramName), QStringLiteral("window"));
}

// A run without a window keeps standard error for the window's messages and for usage errors;
// only Qt's fatal errors still get through.
void KeepFatalQtMessagesOnly(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Runs without a window need no display, build no widget, and Qt must not take any of their
// arguments for its own.
int RunWithoutWindow(const QStringList& arguments, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepFatalQtMessagesOnly);
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    application.setApplicationName(tq::kProductName);
    application.setApplicationVersion(tq::kVersion);
    // Straight onto the descriptor, so that a write it refuses fails at once with its reason.
    QFile standardOutput;
    standardOutput.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QTextStream out(&standardOutput);
    QTextStream err(stderr);
    return tq::RunCommandLine(arguments, out, err).value_or(tq::kExitSuccess);
}

// While the window's application starts, Qt's complaints about a missing display end the program
// with one line and the usage exit code instead of an abort and a page of plugin names.
void NoDisplayEndsTheProgram(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "%s: no display to show the window on; \"%s render\" draws charts without one\n",
                 kProgramName, kProgramName);
    std::fflush(stderr);
    std::_Exit(tq::kExitUsageError);
}

// A standard stream the program was started without is held by /dev/null, opened the wrong
// way round: otherwise the next file opened would take its number, and output meant for standard
// output would land in it. Reads and writes of the stream still fail (with "Bad file
// descriptor"), as they would have.
void HoldClosedStandardStreams()
{
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    HoldClosedStandardStreams();
    // File names are bytes: an argument keeps every byte, also where it is not UTF-8.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << tq::ArgumentText(QByteArray(argv[i]));
    if (tq::RunsWithoutWindow(arguments))
        return RunWithoutWindow(arguments, argv);

    tq::MessageBoxSeam messages;
    const QtMessageHandler qtMessages = qInstallMessageHandler(NoDisplayEndsTheProgram);
    tq::GuardedApplication application(argc, argv, messages);
    qInstallMessageHandler(qtMessages);
    application.setApplicationName(tq::kProductName);
    application.setApplicationVersion(tq::kVersion);

    // The program ends through File, Exit or by closing the main window, not when the splash goes.
    application.setQuitOnLastWindowClosed(false);
    std::unique_ptr<tq::MainWindow> window;
    const std::optional<QString> pointsFile = tq::PointsFileToOpen(arguments);
    auto* splash = new tq::SplashWindow(
        [&] {
            window = std::make_unique<tq::MainWindow>(messages);
            QSettings settings = WindowSettings();
            window->windowScale().restore(settings);
            if (const auto unit = tq::StressUnitNamed(settings.value(kStressUnitKey).toString().toStdString()))
                window->startInUnit(*unit);
            QObject::connect(window.get(), &tq::MainWindow::programEnding, window.get(), [&window] {
                QSettings kept = WindowSettings();
                window->windowScale().save(kept);
            });
            QObject::connect(window.get(), &tq::MainWindow::stressUnitChosen, window.get(), [](tq::StressUnit unit) {
                WindowSettings().setValue(kStressUnitKey, QString::fromUtf8(tq::StressUnitName(unit)));
            });
            window->show();
            // Once the window is on its way to the screen: the chart a crash left, then the file
            // named on the command line.
            QTimer::singleShot(0, window.get(), [&window, pointsFile] {
                window->project().offerRecovery();
                if (pointsFile)
                    window->openFileOfAnyKind(*pointsFile);
            });
        },
        [] { QCoreApplication::quit(); });
    splash->show();
    return application.exec();
}
