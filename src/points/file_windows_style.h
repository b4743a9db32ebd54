#pragma once
// What the three file windows share: their fonts, their fixed frame and their place on screen.

#include <QFont>

class QWidget;

namespace tq {

QFont FileWindowFont(double pointSize, bool bold = false);
// Fixed size, no minimise or maximise button, centred on the screen.
void SetUpFileWindow(QWidget& window, const QString& title, const QSize& size);

} // namespace tq
