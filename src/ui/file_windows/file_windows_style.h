#pragma once
// What the three file windows share: their fixed frame, their place on screen and their "Shear
// data" choice.

#include <QString>

class QCheckBox;
class QRect;
class QSize;

class QWidget;

namespace tq {

// Fixed size, no minimise or maximise button, centred on the screen.
void SetUpFileWindow(QWidget& window, const QString& title, const QSize& size);

// The "Shear data" box at `place` (chart units); `use` says what ticking it does, for its tooltip.
QCheckBox* AddShearDataBox(QWidget& window, const QRect& place, const QString& use);

} // namespace tq
