#include "cli/command_line.h"
#include "ui/main_window/main_window.h"
#include "ui/common/message_seam.h"
#include "ui/splash/splash_window.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// A run without a window keeps standard error for the window's messages and for usage errors;
// only Qt's fatal errors still get through.
void KeepFatalQtMessagesOnly(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Runs without a window need no display, and Qt must not take any of their arguments for its own.
    const bool windowless = tq::RunsWithoutWindow(arguments);
    int qtArgc = windowless ? 1 : argc;
    if (windowless) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(KeepFatalQtMessagesOnly);
    }

    QApplication application(qtArgc, argv);
    application.setApplicationName("Tolvane Quarnel");
    application.setApplicationVersion("1.1");

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (const auto exitCode = tq::RunCommandLine(arguments, out, err))
        return *exitCode;

    // The program ends through File, Exit or by closing the main window, not when the splash goes.
    application.setQuitOnLastWindowClosed(false);
    tq::MessageBoxSeam messages;
    std::unique_ptr<tq::MainWindow> window;
    const std::optional<QString> pointsFile = tq::PointsFileToOpen(arguments);
    auto* splash = new tq::SplashWindow(
        [&] {
            window = std::make_unique<tq::MainWindow>(messages);
            window->show();
            if (pointsFile)
                window->fileWindows().openFile(*pointsFile);
        },
        [] { QCoreApplication::quit(); });
    splash->show();
    return application.exec();
}
