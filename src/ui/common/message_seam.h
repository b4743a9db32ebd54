#pragma once
// Every message box of the program goes through this seam: the window shows a modal box with one
// OK button, and tests record what would have been shown.

#include "core/text/message.h"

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

// The document's messages, shown through a seam.
class MessageSeamSink : public MessageSink {
public:
    explicit MessageSeamSink(MessageSeam& seam) : seam_(seam) {}
    void show(const Message& message) override;

private:
    MessageSeam& seam_;
};

} // namespace tq
