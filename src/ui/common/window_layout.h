#pragma once
// Window layouts are given in chart units (1/1440 inch): 15 units to a pixel of a 96-dpi screen.

#include <QFont>
#include <QList>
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

// Where a window of outer size `outer` opens beside the window whose frame is `owner`, within a
// screen's free area `available`, clear of the windows already standing at `taken`: right of the
// owner where there is room, else left of it, as high as it can stand from the owner's top down.
// Where neither side has a free place, it goes on the side with room (else the side with more
// room, moved onto the screen so that it covers as little of the owner as it can), a cascade step
// lower for each window taken.
QPoint BesidePosition(const QRect& owner, const QSize& outer, const QRect& available, const QList<QRect>& taken);
inline constexpr int kCascadeStep = 600; // chart units

// Moves a top-level window that has not been shown yet to BesidePosition of `owner`, clear of
// the owner's other windows that are shown, taking its frame to be as wide as the owner's.
void PlaceBeside(QWidget& window, const QWidget& owner);

QPixmap SvgPixmap(const QString& resource, QSize size);

} // namespace tq
