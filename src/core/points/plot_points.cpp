#include "core/points/plot_points.h"

#include "core/text/numeric_text.h"
#include "core/points/points_text.h"

#include <array>
#include <optional>

namespace tq {

namespace {

// The first three TAB-separated fields of a line; nothing for a line with fewer.
std::optional<std::array<std::string_view, 3>> PointFields(std::string_view line)
{
    std::array<std::string_view, 3> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            if (i < fields.size() - 1)
                return std::nullopt;
            fields[i] = line;
        } else {
            fields[i] = line.substr(0, tab);
            line.remove_prefix(tab + 1);
        }
    }
    return fields;
}

} // namespace

Rgb PointTypeColour(std::string_view typeCode)
{
    if (typeCode == "i" || typeCode == "I")
        return points::kLightBlue;
    if (typeCode == "b" || typeCode == "B")
        return points::kLightRed;
    if (typeCode == "f" || typeCode == "F")
        return points::kLightGreen;
    return colours::kBlack;
}

void PlotPoints(std::string_view pointsText, const ChartScale& scale, float minSig3, const PenSettings& pen,
                ChartSurface& surface)
{
    surface.setPenWidth(pen.pointWidth);
    LineReader lines(pointsText);
    while (const auto line = lines.next()) {
        const auto fields = PointFields(*line);
        if (!fields)
            continue;
        const float sig1 = static_cast<float>(LeadingNumber((*fields)[0]));
        const float sig3 = static_cast<float>(LeadingNumber((*fields)[1]));
        if (sig1 <= scale.sig1Max && sig3 <= scale.sig3Max && sig1 >= 0 && sig3 >= minSig3)
            surface.dot(static_cast<float>(scale.x(sig3)), static_cast<float>(scale.y(sig1)),
                        PointTypeColour((*fields)[2]));
    }
}

} // namespace tq
