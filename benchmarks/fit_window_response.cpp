// How the Hoek-Brown fit window answers while it fits a large points file by least squares with s
// free, the fit that once left the window without an answer for over a minute.
//
//   fit_window_response FILE
//
// Runs under QT_QPA_PLATFORM=offscreen. The file is opened, the fit window shown, least squares
// chosen and "s free" ticked; meanwhile a timer asks to run every 10 ms. Prints how long the tick
// took to handle, the longest gap between two timer ticks (how long the window at most left an
// event waiting) while the fit ran, and how long the fit took.

#include "ui/analysis/fit_window.h"
#include "ui/analysis/fit_windows.h"
#include "ui/common/message_seam.h"
#include "ui/main_window/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

class PrintedMessages : public tq::MessageSeam {
public:
    void show(const QString& text, const QString& title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fit_window_response FILE\n");
        return 2;
    }
    PrintedMessages messages;
    tq::MainWindow window(messages);
    window.show();
    if (!window.document().openFile(argv[1]))
        return 1;
    window.fitWindows().showHoekBrown();
    tq::FitWindow* fit = window.fitWindows().hoekBrownWindow();
    fit->leastSquaresMethod()->click();
    QApplication::processEvents();

    // The click that sets off the long fit, and what the window does while it runs.
    const auto clicked = Clock::now();
    fit->sFreeBox()->click();
    const auto handled = Clock::now();
    auto last = Clock::now();
    Clock::duration longest{};
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        if (!fit->progressBar()->isVisible())
            QApplication::quit();
    });
    ticks.start();
    application.exec();
    std::printf("click handled in %.1f ms; longest wait of an event while fitting %.1f ms; fit %.0f ms\n",
                Ms(handled - clicked), Ms(longest), Ms(Clock::now() - clicked));
    return 0;
}
