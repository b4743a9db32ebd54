#pragma once
// The window's application: an error that escapes a handler stops only the action that raised
// it. It is shown once with its text, and the program goes on with its data.

#include <QApplication>

namespace tq {

class MessageSeam;

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv, MessageSeam& messages);

    bool notify(QObject* receiver, QEvent* event) override;

    // The message shown for an error that no handler of the program caught.
    static QString UnexpectedErrorText(const QString& what);

private:
    void report(const QString& what);

    MessageSeam& messages_;
    bool reporting_ = false;
};

} // namespace tq
