#include "core/points/point_selection.h"

#include "core/points/points_text.h"
#include "core/text/numeric_text.h"

#include <cmath>
#include <optional>

namespace tq {

namespace {

std::optional<double> WholeNumber(std::string_view field)
{
    try {
        const double value = StrictNumber(field);
        if (std::isfinite(value))
            return value;
    } catch (const NumericError&) {
    }
    return std::nullopt;
}

} // namespace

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
        const auto sig1 = WholeNumber((*fields)[0]);
        const auto sig3 = WholeNumber((*fields)[1]);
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
    while (const auto line = lines.next()) {
        const auto fields = PointFields(*line);
        if (!fields)
            continue;
        const auto sig1 = WholeNumber((*fields)[0]);
        const auto sig3 = WholeNumber((*fields)[1]);
        if (sig1 && sig3)
            points.push_back({*sig3, *sig1});
    }
    return points;
}

std::string LeftOutText(const LeftOut& leftOut)
{
    return "left out: " + std::to_string(leftOut.notNumbers) + " not numbers, " + std::to_string(leftOut.sig1BelowSig3) +
           " with σ1 below σ3";
}

} // namespace tq
