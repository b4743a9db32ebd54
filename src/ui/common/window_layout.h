#pragma once
// Window layouts are given in chart units (1/1440 inch): 15 units to a pixel of a 96-dpi screen.

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

namespace tq {

int UnitsToPixels(int units);
QRect UnitsRect(int left, int top, int width, int height);

QFont ArialFont(double pointSize, bool bold = false, bool italic = false);
// The platform's dialog font, used by the parameter boxes.
QFont DialogFont(double pointSize);

// Moves a top-level window to the middle of the screen it is on.
void CentreOnScreen(QWidget& window);

// A picture from the resources, rendered at `size` pixels for the current screen.
QPixmap SvgPixmap(const QString& resource, QSize size);

} // namespace tq
