/*
 * Shows a modal box with one OK button over the active window, and forwards the document's
 * messages to whichever seam the sink was given.
 */
#include "ui/common/message_seam.h"

#include <QApplication>
#include <QMessageBox>

namespace tq {

void MessageBoxSeam::show(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace tq

namespace tq {

void MessageSeamSink::show(const Message& message)
{
    seam_.show(QString::fromStdString(message.text), QString::fromStdString(message.title));
}

} // namespace tq
