#pragma once
// Direct-shear tests of joints: a shear data text holds one test a line, "sigma_n TAB tau TAB
// type", under the points text's rules for lines, fields, numbers and type codes, so it is read
// by the same one pass (ReadPoints), its first field taken as sigma_n and its second as tau. A
// fit leaves out, and counts, the lines whose stresses are not numbers and the tests under
// tension (sigma_n below 0), which a shear box cannot make.

#include "core/points/parsed_points.h"
#include "core/points/point_selection.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

struct ShearLeftOut {
    std::size_t notNumbers = 0;
    std::size_t tensile = 0; // sigma_n below 0

    std::size_t total() const { return notNumbers + tensile; }
};

struct ShearTest {
    double sigmaN = 0;
    double tau = 0;
    PointType type = PointType::Other;
    std::size_t line = 0; // from 1
};

struct ShearTests {
    std::vector<double> sigmaN;
    std::vector<double> tau;
    std::vector<PointType> types;
    std::vector<std::size_t> lines;
    ShearLeftOut leftOut;

    std::size_t count() const { return sigmaN.size(); }
    void add(const ShearTest& test);
};

// A parsed line as a shear test.
inline ShearTest ShearTestOf(const ParsedPoint& point)
{
    return {point.sig1, point.sig3, point.type, point.line};
}

// The tests of the chosen types that a fit takes, in the order of their lines.
ShearTests SelectShearTests(const ParsedPoints& points, const PointTypes& types);
ShearTests SelectShearTests(std::string_view shearText, const PointTypes& types);

// "left out: 1 not numbers, 0 with σn below 0"
std::string ShearLeftOutText(const ShearLeftOut& leftOut);

} // namespace tq
