#pragma once
// The file windows are laid out in chart units (1/1440 inch); on a 96-dpi screen one pixel is 15
// of them.

#include "chart/chart.h"

#include <QRect>
#include <QSize>
#include <QtMath>

namespace tq {

inline int PixelsFromChartUnits(int units)
{
    return qRound(units / double(chart::kUnitsPerPixel));
}

inline QRect PixelRect(int x, int y, int width, int height)
{
    return QRect(PixelsFromChartUnits(x), PixelsFromChartUnits(y), PixelsFromChartUnits(width),
                 PixelsFromChartUnits(height));
}

inline QSize PixelSize(int width, int height)
{
    return QSize(PixelsFromChartUnits(width), PixelsFromChartUnits(height));
}

} // namespace tq
