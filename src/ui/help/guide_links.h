#pragma once
// Each control leads to the section of the user guide that explains it: Shift+F1 while it has
// the focus, or a click on it in What's This mode (Help, "What's This?"), opens the guide at that
// section instead of a popup.

#include <QString>

class QWidget;

namespace tq {

// Links `control` to `section`, an anchor of the guide; `whatsThis` says in a line what the
// control is.
void LinkToGuide(QWidget& control, const QString& section, const QString& whatsThis);

// Links each control of `window` that has no section yet (boxes, lists, buttons, tables, texts)
// to `section`, with its tooltip, or else its accessible name, as what it is.
void LinkControlsToGuide(QWidget& window, const QString& section);

// The section linked to `control`; empty for a control without one.
QString GuideSectionOf(const QWidget& control);

// Opens the guide of the program's main window (the control's window or the window that owns
// it) at `section`, or where it was when `section` is empty.
void OpenGuide(QWidget& control, const QString& section = QString());

} // namespace tq
