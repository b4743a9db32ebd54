#include "core/points/plot_points.h"

#include "core/text/numeric_text.h"
#include "core/points/point_line.h"
#include "core/points/points_text.h"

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
    PointsPlotted plotted;
    surface.setPenWidth(pen.pointWidth);
    LineReader lines(pointsText);
    while (const auto line = lines.next()) {
        const auto fields = PointFields(*line);
        if (!fields)
            continue;
        ++plotted.total;
        const float sig1 = static_cast<float>(LeadingNumber((*fields)[0]));
        const float sig3 = static_cast<float>(LeadingNumber((*fields)[1]));
        if (sig1 <= scale.sig1Max && sig3 <= scale.sig3Max && sig1 >= 0 && sig3 >= minSig3) {
            surface.dot(static_cast<float>(scale.x(sig3)), static_cast<float>(scale.y(sig1)),
                        PointTypeColour((*fields)[2]));
            ++plotted.drawn;
        }
    }
    return plotted;
}

} // namespace tq
