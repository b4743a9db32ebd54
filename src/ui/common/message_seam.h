#pragma once
// Every message box of the program goes through this seam: the window shows a modal box with one
// OK button, tests record what would have been shown, and the command line prints it.

#include <QString>

namespace tq {

class MessageSeam {
public:
    virtual ~MessageSeam() = default;
    virtual void show(const QString& text, const QString& title) = 0;
};

// The real one: modal, one OK button, never a question.
class MessageBoxSeam : public MessageSeam {
public:
    void show(const QString& text, const QString& title) override;
};

} // namespace tq
