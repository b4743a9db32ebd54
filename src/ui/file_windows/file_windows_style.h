#pragma once
// What the three file windows share: their fixed frame and their place on screen.

#include <QString>

class QSize;

class QWidget;

namespace tq {

// Fixed size, no minimise or maximise button, centred on the screen.
void SetUpFileWindow(QWidget& window, const QString& title, const QSize& size);

} // namespace tq
