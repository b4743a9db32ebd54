/*
 * Starts the program with a frameless splash. A timer armed on show opens the main window and
 * closes the splash. A click on the content or a typed character closes it early, and closing
 * before the main window exists calls endProgram.
 */
#include "ui/splash/splash_window.h"

#include "ui/splash/splash_content.h"
#include "ui/common/window_layout.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <utility>

namespace tq {

namespace {
constexpr int kInnerWidth = 7290;
constexpr int kInnerHeight = 3780;
constexpr int kTitleWidth = 3252;
constexpr int kContentLeft = 120;
} // namespace

SplashWindow::SplashWindow(std::function<void()> openMainWindow, std::function<void()> endProgram)
    : QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      openMainWindow_(std::move(openMainWindow)),
      endProgram_(std::move(endProgram))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(about_text::kTitle);
    // No title bar, but the raised border of a dialog around the inner area.
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    // frameWidth reflects the style just set, so the fixed size is the inner area plus the border
    // on both sides.
    const int border = frameWidth();
    setFixedSize(UnitsToPixels(kInnerWidth) + 2 * border,
                 UnitsToPixels(kInnerHeight) + 2 * border);

    content_ = new SplashContent(kTitleWidth, this);
    content_->move(border + UnitsToPixels(kContentLeft), border);
    connect(content_, &SplashContent::clicked, this, &QWidget::close);

    // Typed characters reach the splash before any of its controls.
    setFocusPolicy(Qt::StrongFocus);
    // Only the children that exist now get the filter, so key presses reach dismissOnCharacter
    // even when one of them holds focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &SplashWindow::openMainWindowAndClose);
    CentreOnScreen(*this);
}

void SplashWindow::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    activateWindow();
    setFocus();
    // A second show neither restarts a running timer nor arms it once the main window has opened.
    if (!timer_.isActive() && !mainWindowOpened_)
        timer_.start();
}

void SplashWindow::openMainWindowAndClose()
{
    timer_.stop();
    // Set before close so that closeEvent does not end the program.
    mainWindowOpened_ = true;
    openMainWindow_();
    close();
}

void SplashWindow::closeEvent(QCloseEvent* event)
{
    // Stopping the timer keeps a dismissed splash from opening the main window later.
    timer_.stop();
    event->accept();
    if (!mainWindowOpened_)
        endProgram_();
}

void SplashWindow::keyPressEvent(QKeyEvent* event)
{
    if (!dismissOnCharacter(*event))
        QFrame::keyPressEvent(event);
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && dismissOnCharacter(*static_cast<QKeyEvent*>(event)))
        return true;
    return QFrame::eventFilter(watched, event);
}

bool SplashWindow::dismissOnCharacter(const QKeyEvent& event)
{
    if (event.text().isEmpty())
        return false;
    close();
    return true;
}

} // namespace tq
