/*
 * Asks the program's three questions in modal boxes over the active window, each titled with the
 * product name. Each box turns the button pressed into an answer. Closing a box without choosing
 * gives Cancel, or, for the restore question, not restoring.
 */
#include "ui/common/question_seam.h"

#include "core/version.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tq {

SaveAnswer QuestionBoxSeam::askSaveChanges(const QString& name)
{
    QMessageBox box(QMessageBox::Question, kProductName, QString("Save changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Save);
    // exec() returns the standard button pressed; anything else is taken as Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

bool QuestionBoxSeam::askRestore(const QString& date)
{
    QMessageBox box(QMessageBox::Question, kProductName, QString("Restore the chart from %1?").arg(date),
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* restore = box.addButton("Restore", QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Discard);
    box.setDefaultButton(restore);
    box.exec();
    // With custom buttons, exec() returns no button code, so the clicked button is compared
    // instead; Discard or closing the box gives false.
    return box.clickedButton() == static_cast<QAbstractButton*>(restore);
}

PointsAnswer QuestionBoxSeam::askConvertPoints(const QString& from, const QString& to)
{
    QMessageBox box(QMessageBox::Question, kProductName,
                    QString("The points are numbers in %1. Convert them to %2 as well?").arg(from, to),
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* convert = box.addButton("Convert the points", QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton("Keep the numbers", QMessageBox::RejectRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(convert);
    box.exec();
    // Keep and Cancel both have the reject role, so only the button itself tells them apart.
    if (box.clickedButton() == static_cast<QAbstractButton*>(convert))
        return PointsAnswer::Convert;
    if (box.clickedButton() == static_cast<QAbstractButton*>(keep))
        return PointsAnswer::Keep;
    return PointsAnswer::Cancel;
}

} // namespace tq
