/*
 * Help, About is a non-modal dialog of fixed size that holds a SplashContent; ShowFor brings back
 * an open one for the same owner instead of making a second.
 */
#include "ui/splash/about_window.h"

#include "ui/splash/splash_content.h"
#include "ui/common/window_layout.h"

namespace tq {

namespace {
constexpr int kInnerWidth = 7275;
constexpr int kInnerHeight = 3780;
constexpr int kTitleWidth = 3255;
constexpr int kContentLeft = 120;
} // namespace

AboutWindow::AboutWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // Closing destroys the dialog, so the next ShowFor finds no child and builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About box"));
    setFixedSize(UnitsToPixels(kInnerWidth), UnitsToPixels(kInnerHeight));
    content_ = new SplashContent(kTitleWidth, this);
    content_->move(UnitsToPixels(kContentLeft), 0);
    CentreOnScreen(*this);
}

AboutWindow* AboutWindow::ShowFor(QWidget* owner)
{
    // owner is dereferenced, so it must not be null; only direct children count.
    auto* about = owner->findChild<AboutWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (about == nullptr)
        about = new AboutWindow(owner);
    about->show();
    about->raise();
    about->activateWindow();
    return about;
}

} // namespace tq
