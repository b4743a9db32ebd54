#pragma once
// Paints the chart surface's primitives onto any QPainter: the screen widget, a printer, a PDF,
// an SVG or a PNG. Pen widths are 96-dpi pixels, scaled with the chart, so every device keeps the
// proportions of the screen.

#include "core/chart/chart_surface.h"

#include <QRectF>
#include <QTransform>

class QPainter;

namespace tq {

// Maps the chart's drawable area (chart units) onto `target` (device coordinates).
QTransform ChartToDevice(const QRectF& target);

// Paints primitives [from, end) onto a painter whose transform maps chart units to the device.
void PaintPrimitives(QPainter& painter, const std::vector<Primitive>& primitives, std::size_t from = 0);

} // namespace tq
