/*
 * Catches any exception thrown while an event is delivered, shows its text once through the
 * MessageSeam, and returns false so that Qt takes the event as unhandled.
 */
#include "ui/common/guarded_application.h"

#include "ui/common/message_seam.h"

#include <exception>

namespace tq {

GuardedApplication::GuardedApplication(int& argc, char** argv, MessageSeam& messages)
    : QApplication(argc, argv), messages_(messages)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        // Every event of the application passes here, so a handler's exception ends at this frame
        // and does not leave the event loop.
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
    } catch (...) {
        report(QStringLiteral("an error of unknown kind"));
    }
    return false;
}

QString GuardedApplication::UnexpectedErrorText(const QString& what)
{
    return QStringLiteral("An unexpected error stopped the last action: %1. Your data is kept.").arg(what);
}

void GuardedApplication::report(const QString& what)
{
    // The message box runs its own event loop; an error raised inside it is not shown again.
    if (reporting_)
        return;
    reporting_ = true;
    messages_.show(UnexpectedErrorText(what), QStringLiteral("Error message"));
    reporting_ = false;
}

} // namespace tq
