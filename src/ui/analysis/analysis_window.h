#pragma once
// What the analysis windows share: they are tool windows of the main window that close as
// dialogs do, with their Close button or Esc. Closing only hides one, so it keeps what was typed
// and chosen; it opens the first time beside the main window, rather than over its controls and
// clear of the analysis windows already up where the screen has room, and after that where the
// user left it.

#include <QWidget>

class QPushButton;

namespace tq {

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    AnalysisWindow(QWidget* owner, const QString& objectName, const QString& title);

    // Shows the window, raised and active.
    void showAndRaise();
    QPushButton* closeButton() const { return close_; }

protected:
    // The Close button, at `geometry` (pixels), in the program's neutral grey.
    void addCloseButton(const QRect& geometry);
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* close_ = nullptr;
    bool placed_ = false;
};

} // namespace tq
