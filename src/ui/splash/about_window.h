#pragma once
// Help, About: the splash's content in an ordinary small window the user closes with its close
// box. It does not block the main window.

#include <QDialog>

namespace tq {

class SplashContent;

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* owner);

    // Shows the owner's About window, creating it on first use; it is destroyed when closed.
    static AboutWindow* ShowFor(QWidget* owner);

    SplashContent* content() const { return content_; }

private:
    SplashContent* content_ = nullptr;
};

} // namespace tq
