/*
 * Converts the chart's layout units to pixels and places windows, either centred on their screen
 * or beside an owner window. BesidePosition is pure geometry; PlaceBeside supplies it with the
 * screen's room and the frames of the owner's visible child windows. Also builds fonts and renders
 * SVG resources into pixmaps.
 */
#include "ui/common/window_layout.h"

#include "core/chart/chart.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tq {

int UnitsToPixels(int units)
{
    return static_cast<int>(std::lround(double(units) / chart::kUnitsPerPixel));
}

QRect UnitsRect(int left, int top, int width, int height)
{
    const int x = UnitsToPixels(left);
    const int y = UnitsToPixels(top);
    // The edges are converted, not the width, so two rectangles that meet in units still meet in
    // pixels after rounding.
    return QRect(x, y, UnitsToPixels(left + width) - x, UnitsToPixels(top + height) - y);
}

QFont ArialFont(double pointSize, bool bold, bool italic)
{
    QFont font("Arial");
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont DialogFont(double pointSize)
{
    QFont font = QApplication::font();
    font.setPointSizeF(pointSize);
    return font;
}

void CentreOnScreen(QWidget& window)
{
    // A window not yet on a screen falls back to the primary one; with no screen at all, it stays
    // where it is.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QSize outer = window.frameGeometry().size();
    window.move(available.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

QPoint BesidePosition(const QRect& owner, const QSize& outer, const QRect& available, const QList<QRect>& taken)
{
    const int roomRight = available.right() - owner.right();
    const int roomLeft = owner.left() - available.left();
    // QRect::right() is inclusive, so right() + 1 is the first column past the owner.
    const int right = owner.right() + 1;
    const int left = owner.left() - outer.width();
    // The highest place on a side that no window stands on.
    auto freePlace = [&](int x) -> std::optional<QPoint> {
        // The search starts level with the owner's top, raised so the window ends above the
        // screen's bottom. Each overlap moves it just below the window it hit, until it runs off
        // the bottom.
        int y = std::max(std::min(owner.top(), available.bottom() + 1 - outer.height()), available.top());
        while (y + outer.height() - 1 <= available.bottom()) {
            const QRect place(QPoint(x, y), outer);
            const auto standing = std::find_if(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(place); });
            if (standing == taken.end())
                return QPoint(x, y);
            y = standing->bottom() + 1;
        }
        return std::nullopt;
    };
    if (roomRight >= outer.width())
        if (const auto place = freePlace(right))
            return *place;
    if (roomLeft >= outer.width())
        if (const auto place = freePlace(left))
            return *place;

    // With no free place: a side with room, else flush with the edge on the roomier side. Each
    // visible window then pushes it one cascade step down, kept on screen.
    int x = 0;
    if (roomRight >= outer.width())
        x = right;
    else if (roomLeft >= outer.width())
        x = left;
    else if (roomRight >= roomLeft)
        x = available.right() + 1 - outer.width();
    else
        x = available.left();
    const int y = std::min(owner.top() + int(taken.size()) * UnitsToPixels(kCascadeStep), available.bottom() + 1 - outer.height());
    return QPoint(std::max(x, available.left()), std::max(y, available.top()));
}

void PlaceBeside(QWidget& window, const QWidget& owner)
{
    const QScreen* screen = owner.screen() ? owner.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QList<QRect> taken;
    for (const QWidget* other : owner.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != &window && other->isWindow() && other->isVisible())
            taken << other->frameGeometry();
    // A window's frame is known only once it is shown; the owner's stands in for it.
    const QSize frame = owner.frameGeometry().size() - owner.geometry().size();
    window.move(BesidePosition(owner.frameGeometry(), window.size() + frame, screen->availableGeometry(), taken));
}

QPixmap SvgPixmap(const QString& resource, QSize size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Sized in device pixels so it stays sharp: a 16 by 16 request at ratio 2 makes a 32 by 32
    // pixmap.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace tq
