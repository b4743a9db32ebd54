#pragma once
// Texts the program writes into small boxes: a fitted 176.2429 must read as such, not as the
// "76.2429" a box scrolled to the end of its text would show. A written text is shown from its
// beginning, and a text wider than its box is whole in the box's tooltip and accessible
// description, which return to the box's own while the text fits.

#include <QString>

class QLineEdit;

namespace tq {

// Lets the tooltip and accessible description of `box` follow its text from now on, typing
// included; what the box carries at this moment stays its own.
void KeepWholeTextAtHand(QLineEdit& box);

// Gives `box` a tooltip of its own, which it shows while its text fits.
void SetOwnToolTip(QLineEdit& box, const QString& toolTip);

// Writes `text` into `box` as the program's result: shown from its first character. The
// caret of a user typing is never moved, because only a text that differs is written.
void WriteBoxText(QLineEdit& box, const QString& text);

} // namespace tq
