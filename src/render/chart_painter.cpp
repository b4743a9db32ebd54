#include "render/chart_painter.h"

#include "core/chart/chart.h"

#include <QPainter>

namespace tq {

QTransform ChartToDevice(const QRectF& target)
{
    const double sx = target.width() / chart::kDrawableWidth;
    const double sy = target.height() / chart::kDrawableHeight;
    QTransform transform;
    transform.translate(target.left(), target.top());
    transform.scale(sx, sy);
    transform.translate(-chart::kOriginX, -chart::kOriginY);
    return transform;
}

void PaintPrimitives(QPainter& painter, const std::vector<Primitive>& primitives, std::size_t from)
{
    painter.save();
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    for (std::size_t i = from; i < primitives.size(); ++i) {
        const Primitive& p = primitives[i];
        const QColor colour(p.colour.red, p.colour.green, p.colour.blue);
        const double width = double(p.widthPx) * chart::kUnitsPerPixel;
        // A line of no length shows as the round end of its pen; vector devices would drop it.
        const bool pointLike = p.kind == Primitive::Kind::Dot || (p.x1 == p.x2 && p.y1 == p.y2);
        if (!pointLike) {
            // Axes, ticks and the white lines that erase them are level or upright: drawn without
            // smoothing, an erasing line covers exactly the pixels of the line it erases.
            painter.setRenderHint(QPainter::Antialiasing, smooth && p.x1 != p.x2 && p.y1 != p.y2);
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawLine(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2));
        } else {
            painter.setRenderHint(QPainter::Antialiasing, smooth);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(p.x1, p.y1), width / 2, width / 2);
        }
    }
    painter.restore();
}

} // namespace tq
