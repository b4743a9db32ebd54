#include "core/points/point_selection.h"

#include "core/points/points_text.h"
#include "core/text/numeric_text.h"

#include <optional>

namespace tq {

bool PointTypes::includes(PointType type) const
{
    switch (type) {
    case PointType::I:
        return i;
    case PointType::B:
        return b;
    case PointType::F:
        return f;
    case PointType::Other:
        return other;
    }
    return false;
}

SelectedPoints SelectPoints(std::string_view pointsText, const PointTypes& types)
{
    SelectedPoints selected;
    LineReader lines(pointsText);
    while (const auto line = lines.next()) {
        const auto fields = PointFields(*line);
        if (!fields || !types.includes(PointTypeOf((*fields)[2])))
            continue;
        const auto sig1 = StrictNumberIfAny((*fields)[0]);
        const auto sig3 = StrictNumberIfAny((*fields)[1]);
        if (!sig1 || !sig3) {
            ++selected.leftOut.notNumbers;
        } else if (*sig1 < *sig3) {
            ++selected.leftOut.sig1BelowSig3;
        } else {
            selected.sig1.push_back(*sig1);
            selected.sig3.push_back(*sig3);
        }
    }
    return selected;
}

std::vector<StressPoint> NumberPoints(std::string_view pointsText)
{
    std::vector<StressPoint> points;
    LineReader lines(pointsText);
    while (const auto line = lines.next())
        if (const auto point = ReadPointLine(*line))
            points.push_back({point->sig3, point->sig1});
    return points;
}

std::string LeftOutText(const LeftOut& leftOut)
{
    return "left out: " + std::to_string(leftOut.notNumbers) + " not numbers, " + std::to_string(leftOut.sig1BelowSig3) +
           " with σ1 below σ3";
}

} // namespace tq
