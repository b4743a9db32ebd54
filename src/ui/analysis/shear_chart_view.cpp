/*
 * Paints a stored figure scaled into the box and maps between chart units and widget pixels.
 * figureRect and toDevice give painting the marker and reading the pointer the same mapping, so
 * the marker lands on the stress that hovered reports.
 */
#include "ui/analysis/shear_chart_view.h"

#include "render/chart_painter.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tq {

ShearChartView::ShearChartView(QWidget* parent) : QWidget(parent)
{
    // Tracking lets mouseMoveEvent run with no button held, so hovered follows the pointer.
    setMouseTracking(true);
    // paintEvent fills the whole box white first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QString::fromUtf8("Mohr circles chart"));
}

void ShearChartView::showFigure(Figure figure, const ShearScale& scale, const ChartLook& look)
{
    figure_ = std::move(figure);
    scale_ = scale;
    look_ = look;
    update();
}

void ShearChartView::setMarker(std::optional<double> sigmaN)
{
    // An equal value skips the repaint, so moving within one stress costs nothing.
    if (marker_ == sigmaN)
        return;
    marker_ = sigmaN;
    update();
}

QRectF ShearChartView::figureRect() const
{
    // A figure with no pixel size fills the whole box, unscaled.
    if (figure_.pixelSize.isEmpty())
        return QRectF(rect());
    QSizeF size(figure_.pixelSize);
    // The figure keeps its proportions: an 800 × 600 figure in a 400 × 400 box becomes 400 × 300,
    // centred with 50 pixels above and below.
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    QRectF place(QPointF(0, 0), size);
    place.moveCenter(QRectF(rect()).center());
    return place;
}

// Chart units to widget pixels: the figure's chart area, below the band of its title.
QTransform ShearChartView::toDevice() const
{
    const QRectF figure = figureRect();
    QRectF chartArea = figure;
    // The chart area keeps the lower 1 / ShearFigureHeight(1, look_) of the figure's height; the
    // band above it is left out of the mapping.
    chartArea.setTop(figure.bottom() - figure.height() / ShearFigureHeight(1, look_));
    return ShearToDevice(chartArea);
}

QPointF ShearChartView::toWidget(double sigmaN, double tau) const
{
    return toDevice().map(QPointF(scale_.x(sigmaN), scale_.y(tau)));
}

void ShearChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!figure_.paint)
        return;
    figure_.paint(painter, figureRect());
    // A marker outside the scale's σn range is not drawn.
    if (marker_ && *marker_ >= scale_.sigmaNMin && *marker_ <= scale_.sigmaNMax) {
        painter.setTransform(toDevice());
        // The transform is set before drawing, so the width of 15 and the line's ends are in chart
        // units.
        QPen pen(QColor(120, 120, 120), 15);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        const double x = scale_.x(*marker_);
        painter.drawLine(QPointF(x, 0), QPointF(x, scale_.y(scale_.tauMax)));
    }
}

void ShearChartView::mouseMoveEvent(QMouseEvent* event)
{
    // The pointer goes back into chart units, so σn = sigmaNMin + x / unitsPerMpa; with sigmaNMin
    // 0 and unitsPerMpa 100, x = 250 gives 2.5. With the frame's top at y = -1000, the accepted
    // band is -1000 ≤ y ≤ 100, which is the frame plus a tenth of its height below it. The
    // unitsPerMpa > 0 test keeps the division from running on a zero scale.
    const QPointF at = toDevice().inverted().map(event->position());
    const double right = scale_.x(scale_.sigmaNMax);
    const double top = scale_.y(scale_.tauMax);
    // Over the frame, or just below it among the sigma_n labels.
    if (scale_.unitsPerMpa > 0 && at.x() >= 0 && at.x() <= right && at.y() >= top && at.y() <= -top * 0.1)
        emit hovered(scale_.sigmaNMin + at.x() / scale_.unitsPerMpa);
    else
        emit hovered(std::nullopt);
}

void ShearChartView::leaveEvent(QEvent*)
{
    emit hovered(std::nullopt);
}

} // namespace tq
