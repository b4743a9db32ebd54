/*
 * Gives every analysis window the same frame. The constructor makes it a top-level window of its
 * owner with a title and a close button but no minimise or maximise, in the program's grey and
 * font. showAndRaise places it beside the owner on its first showing only, then brings it forward.
 * Subclasses call addCloseButton for a Close button wired to close(), and Esc without modifiers
 * closes too.
 */
#include "ui/analysis/analysis_window.h"

#include "ui/common/window_colours.h"
#include "ui/common/window_layout.h"

#include <QKeyEvent>
#include <QPushButton>

namespace tq {

using namespace window_colours;

AnalysisWindow::AnalysisWindow(QWidget* owner, const QString& objectName, const QString& title)
    : QWidget(owner, Qt::Window)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setAccessibleName(title);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setFont(ArialFont(8.25));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kWindowGrey);
    setPalette(grey);
    setAutoFillBackground(true);
}

void AnalysisWindow::showAndRaise()
{
    // placed_ stays false while there is no parent, so a later call that has one still places the
    // window once.
    if (!placed_ && parentWidget()) {
        PlaceBeside(*this, *parentWidget());
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void AnalysisWindow::addCloseButton(const QRect& geometry)
{
    close_ = new QPushButton("Close", this);
    close_->setGeometry(geometry);
    close_->setFont(ArialFont(9, true));
    close_->setStyleSheet(ColouredButtonStyle(kClearAllGrey));
    close_->setAccessibleName("Close");
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

// Esc closes the window as it closes a dialog, once no box or list has taken it for itself.
void AnalysisWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tq
