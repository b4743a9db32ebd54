#pragma once
// Texts the program writes into small boxes: a fitted 176.2429 must read as such, not as the
// "76.2429" a box scrolled to the end of its text would show. A written text is shown from its
// beginning, and a text wider than its box is whole in the box's tooltip and accessible
// description, which return to the box's own while the text fits.

#include <QString>

#include <optional>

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

// A fitted value as the fit windows show it (FitValueText).
QString FitValueBoxText(double value);
// The same with a true minus sign, as a reader expects it in a range ("−0.1 to 0.2").
QString ReadableFitValue(double value);
// The number typed in `box`; nothing for a text that is no finite number.
std::optional<double> NumberInBox(const QLineEdit* box);

} // namespace tq
