#include "core/points/point_selection.h"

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

SelectedPoints SelectPoints(const ParsedPoints& points, const PointTypes& types)
{
    SelectedPoints selected;
    for (int type = 0; type < kPointTypeCount; ++type)
        if (types.includes(PointType(type)))
            selected.leftOut.notNumbers += points.notNumbers[std::size_t(type)];
    selected.sig1.reserve(points.points.size());
    selected.sig3.reserve(points.points.size());
    for (const ParsedPoint& point : points.points) {
        if (!types.includes(point.type()))
            continue;
        if (point.sig1 < point.sig3) {
            ++selected.leftOut.sig1BelowSig3;
        } else {
            selected.sig1.push_back(point.sig1);
            selected.sig3.push_back(point.sig3);
        }
    }
    return selected;
}

SelectedPoints SelectPoints(std::string_view pointsText, const PointTypes& types)
{
    return SelectPoints(ReadPoints(pointsText), types);
}

std::vector<StressPoint> NumberPoints(const ParsedPoints& points)
{
    std::vector<StressPoint> stresses;
    stresses.reserve(points.points.size());
    for (const ParsedPoint& point : points.points)
        stresses.push_back({point.sig3, point.sig1});
    return stresses;
}

std::string LeftOutText(const LeftOut& leftOut)
{
    return "left out: " + std::to_string(leftOut.notNumbers) + " not numbers, " + std::to_string(leftOut.sig1BelowSig3) +
           " with σ1 below σ3";
}

} // namespace tq
