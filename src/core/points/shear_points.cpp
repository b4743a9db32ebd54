/*
 * Selects shear tests the way SelectPoints selects test points. The not-a-number counts of the
 * chosen types are summed first. Each parsed point of a chosen type becomes a ShearTest through
 * ShearTestOf. A test with a negative sigma_n is counted as tensile instead of being added.
 */
#include "core/points/shear_points.h"

namespace tq {

void ShearTests::add(const ShearTest& test)
{
    sigmaN.push_back(test.sigmaN);
    tau.push_back(test.tau);
    types.push_back(test.type);
    lines.push_back(test.line);
}

ShearTests SelectShearTests(const ParsedPoints& points, const PointTypes& types)
{
    ShearTests selected;
    for (int type = 0; type < kPointTypeCount; ++type)
        if (types.includes(PointType(type)))
            selected.leftOut.notNumbers += points.notNumbers[std::size_t(type)];
    for (const ParsedPoint& point : points.points) {
        if (!types.includes(point.type))
            continue;
        const ShearTest test = ShearTestOf(point);
        // A sigma_n of exactly 0 is kept; a sigma_n of -0.5 is counted as tensile.
        if (test.sigmaN < 0)
            ++selected.leftOut.tensile;
        else
            selected.add(test);
    }
    return selected;
}

ShearTests SelectShearTests(std::string_view shearText, const PointTypes& types)
{
    return SelectShearTests(ReadPoints(shearText), types);
}

std::string ShearLeftOutText(const ShearLeftOut& leftOut)
{
    return "left out: " + std::to_string(leftOut.notNumbers) + " not numbers, " + std::to_string(leftOut.tensile) +
           " with σn below 0";
}

} // namespace tq
