#pragma once
// Dots drawn on a chart surface as "x y (r,g,b) width", so that a table row reads like the chart.

#include "core/chart/chart_surface.h"

#include <QStringList>

#include <vector>

inline QStringList DotTexts(const std::vector<tq::Primitive>& drawn)
{
    QStringList dots;
    for (const tq::Primitive& p : drawn) {
        if (p.kind != tq::Primitive::Kind::Dot)
            return {"not a dot"};
        dots << QStringLiteral("%1 %2 (%3,%4,%5) %6")
                    .arg(double(p.x1))
                    .arg(double(p.y1))
                    .arg(p.colour.red)
                    .arg(p.colour.green)
                    .arg(p.colour.blue)
                    .arg(p.widthPx);
    }
    return dots;
}
