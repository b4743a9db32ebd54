#pragma once
// Reads a picture of the chart as an eye would: it finds the two axes by their dark lines, takes
// the scale from the length of the σ1 axis, and gives the ink of the tick labels as boxes in
// chart units measured from their ticks. Pictures of different resolutions (the screen, a page)
// compare through it.

#include "core/chart/chart.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <climits>
#include <optional>

namespace chart_picture {

inline bool Dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 192;
}

// The middle of the longest straight dark line across `area`, along rows (level) or columns.
inline double LineCentre(const QImage& image, const QRect& area, bool level)
{
    const int lines = level ? area.height() : area.width();
    QList<int> counts(lines, 0);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Dark(image, x, y))
                ++counts[level ? y - area.top() : x - area.left()];
    const int most = *std::max_element(counts.begin(), counts.end());
    double sum = 0;
    int n = 0;
    for (int i = 0; i < lines; ++i)
        if (counts[i] >= most * 8 / 10) {
            sum += i;
            ++n;
        }
    return (level ? area.top() : area.left()) + sum / n;
}

struct Axes {
    // Chart units are counted from where the axes cross.
    double sig1X = 0;  // pixel column of the σ1 axis
    double sig3Y = 0;  // pixel row of the σ3 axis
    double scale = 0;  // pixels per chart unit
    QPointF toPixels(double x, double y) const { return {sig1X + x * scale, sig3Y + y * scale}; }
};

// `area` holds the inside of the chart and nothing else.
inline Axes FindAxes(const QImage& image, const QRect& area)
{
    Axes axes;
    axes.sig1X = LineCentre(image, area, false);
    axes.sig3Y = LineCentre(image, area, true);
    // The σ1 axis runs from the σ3 axis up to its top; the round end of the pen reaches half a
    // pen width beyond, on the screen and on paper alike.
    const int column = int(axes.sig1X + 0.5);
    int top = int(axes.sig3Y);
    while (top > area.top() && Dark(image, column, top - 1))
        --top;
    axes.scale = (axes.sig3Y - top) / double(-tq::chart::kSig1AxisTop + 15);
    return axes;
}

// The pixels that hold the ink inside `search`; empty when there is none.
inline QRect InkIn(const QImage& image, const QRect& search)
{
    const QRect pixels = search.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (Dark(image, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return left > right ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The box around the ink inside `search` (chart units from where the axes cross), in
// chart units from `tick`; none when there is no ink.
inline std::optional<QRectF> InkFrom(const QImage& image, const Axes& axes, const QRectF& search, QPointF tick)
{
    const QRect ink = InkIn(image, QRectF(axes.toPixels(search.left(), search.top()), axes.toPixels(search.right(), search.bottom()))
                                       .toAlignedRect());
    if (ink.isEmpty())
        return std::nullopt;
    const QPointF origin = axes.toPixels(tick.x(), tick.y());
    return QRectF(QPointF((ink.left() - origin.x()) / axes.scale, (ink.top() - origin.y()) / axes.scale),
                  QPointF((ink.right() + 1 - origin.x()) / axes.scale, (ink.bottom() + 1 - origin.y()) / axes.scale));
}

// The ink of σ1 tick labels `sig1Ticks` (0 at the top) and σ3 tick labels `sig3Ticks` (0 at
// the left end), each from its tick, with the σ1 axis at `shift`. The ticks are chosen clear of
// the axis titles and the arrow buttons.
struct LabelInk {
    QList<std::optional<QRectF>> sig1;
    QList<std::optional<QRectF>> sig3;
};
inline const QList<int> kSig1Ticks{0, 2, 7, 8};
inline const QList<int> kSig3Ticks{0, 1, 5};

inline LabelInk ReadLabels(const QImage& image, const QRect& chartArea, int shift)
{
    using namespace tq::chart;
    const Axes axes = FindAxes(image, chartArea);
    const int axisX = AxisX(shift);
    LabelInk ink;
    for (int k : kSig1Ticks) {
        const double tickY = kSig1AxisTop + kTick * (k + 1);
        // Left of the axis, within half a tick above and below.
        ink.sig1 << InkFrom(image, axes, QRectF(QPointF(-1000, tickY - 340), QPointF(-45, tickY + 340)), QPointF(0, tickY));
    }
    for (int i : kSig3Ticks) {
        const double tickX = kSig3AxisLeft + kTick * i - axisX;
        // Under the axis, clear of its ticks.
        ink.sig3 << InkFrom(image, axes, QRectF(QPointF(tickX - 300, 60), QPointF(tickX + 420, 330)), QPointF(tickX, 0));
    }
    return ink;
}

} // namespace chart_picture
