#include "ui/common/window_layout.h"

#include "core/chart/chart.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QSvgRenderer>

#include <cmath>

namespace tq {

int UnitsToPixels(int units)
{
    return static_cast<int>(std::lround(double(units) / chart::kUnitsPerPixel));
}

QRect UnitsRect(int left, int top, int width, int height)
{
    const int x = UnitsToPixels(left);
    const int y = UnitsToPixels(top);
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
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QSize outer = window.frameGeometry().size();
    window.move(available.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

QPixmap SvgPixmap(const QString& resource, QSize size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace tq
