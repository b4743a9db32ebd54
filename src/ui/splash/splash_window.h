#pragma once
// The window the program starts with. After a short moment it opens the main window and goes
// away; a click on its frame or a typed character closes it at once, and if the main window
// does not exist by then the program ends.

#include <QFrame>
#include <QTimer>

#include <functional>

namespace tq {

class SplashContent;

class SplashWindow : public QFrame {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 800;

    // openMainWindow creates and shows the main window; endProgram ends the program when the
    // splash is dismissed before that happened.
    SplashWindow(std::function<void()> openMainWindow, std::function<void()> endProgram);

    SplashContent* content() const { return content_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openMainWindowAndClose();
    // A key that produces a character closes the splash; Shift, Ctrl and the like alone do not.
    bool dismissOnCharacter(const QKeyEvent& event);

    std::function<void()> openMainWindow_;
    std::function<void()> endProgram_;
    SplashContent* content_ = nullptr;
    QTimer timer_;
    bool mainWindowOpened_ = false;
};

} // namespace tq
