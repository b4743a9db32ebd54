#pragma once
// The chart box of the shear window: paints the shear figure through the chart painter, as large
// as the box holds it with its proportions, and tells which normal stress lies under the
// pointer. A thin marker stands at the normal stress whose values the window shows.

#include "render/chart_export.h"

#include <QWidget>

#include <optional>

namespace tq {

class ShearChartView : public QWidget {
    Q_OBJECT
public:
    explicit ShearChartView(QWidget* parent);

    // What to paint: the figure, the scale it was drawn at and the look it wears.
    void showFigure(Figure figure, const ShearScale& scale, const ChartLook& look);
    void setMarker(std::optional<double> sigmaN);

    // Where the figure stands in the box, in widget pixels, and a point of it in chart units.
    QRectF figureRect() const;
    QPointF toWidget(double sigmaN, double tau) const;

signals:
    // The normal stress under the pointer, inside the frame; nothing once the pointer leaves it.
    void hovered(std::optional<double> sigmaN);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QTransform toDevice() const;

    Figure figure_;
    ShearScale scale_;
    ChartLook look_;
    std::optional<double> marker_;
};

} // namespace tq
