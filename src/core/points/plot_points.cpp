#include "core/points/plot_points.h"

namespace tq {

Rgb PointTypeColour(std::string_view typeCode)
{
    switch (PointTypeOf(typeCode)) {
    case PointType::I:
        return points::kLightBlue;
    case PointType::B:
        return points::kLightRed;
    case PointType::F:
        return points::kLightGreen;
    case PointType::Other:
        break;
    }
    return colours::kBlack;
}

PointsPlotted PlotPoints(std::string_view pointsText, const ChartScale& scale, float minSig3, const PenSettings& pen,
                         ChartSurface& surface)
{
    surface.setPenWidth(pen.pointWidth);
    return VisitPointsInside(pointsText, scale, minSig3, [&](const auto& fields, float sig1, float sig3) {
        surface.dot(static_cast<float>(scale.x(sig3)), static_cast<float>(scale.y(sig1)), PointTypeColour(fields[2]));
    });
}

} // namespace tq
