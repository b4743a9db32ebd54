#include "app/main_window.h"
#include "app/message_seam.h"
#include "app/splash_window.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName("Tolvane Quarnel");
    application.setApplicationVersion("1.1");
    // The program ends through File, Exit or by closing the main window, not when the splash goes.
    application.setQuitOnLastWindowClosed(false);

    tq::MessageBoxSeam messages;
    std::unique_ptr<tq::MainWindow> window;
    auto* splash = new tq::SplashWindow(
        [&] {
            window = std::make_unique<tq::MainWindow>(messages);
            window->show();
        },
        [] { QCoreApplication::quit(); });
    splash->show();
    return application.exec();
}
