#include "core/chart/scale_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tq {

namespace {

constexpr std::array<double, 9> kRoundMantissas{1, 1.5, 2, 2.5, 3, 4, 5, 6, 8};

// A step computed from a maximum may fall short of it in the last bits; it still takes it in.
constexpr double kTolerance = 1e-12;

// m times ten to the e, as exact as a double holds it: a negative power divides by a whole power
// of ten, which a double holds exactly, so 1.5e-2 comes out as the double nearest 0.015.
double Scaled(double mantissa, int exponent)
{
    const double power = std::pow(10.0, std::abs(exponent));
    return exponent >= 0 ? mantissa * power : mantissa / power;
}

// What the chart must show: sigma-1 up to `sig1`, sigma-3 from `-tensile` to `compressive`.
struct Extent {
    double sig1 = 0;
    double compressive = 0;
    double tensile = 0;

    void add(double sig3, double sig1Value)
    {
        if (!std::isfinite(sig3) || !std::isfinite(sig1Value))
            return;
        addSig3(sig3);
        sig1 = std::max(sig1, sig1Value);
    }
    void addSig3(double sig3)
    {
        if (!std::isfinite(sig3))
            return;
        compressive = std::max(compressive, sig3);
        tensile = std::max(tensile, -sig3);
    }
};

Extent ExtentOf(const ScaleFitInput& input)
{
    Extent extent;
    double largestPointSig3 = -std::numeric_limits<double>::infinity();
    for (const StressPoint& point : input.points) {
        extent.add(point.sig3, point.sig1);
        if (std::isfinite(point.sig3))
            largestPointSig3 = std::max(largestPointSig3, point.sig3);
    }
    const double reach = input.points.empty() ? input.sig3Reach : largestPointSig3;
    for (const EnvelopeReach& envelope : input.envelopes) {
        double start = std::numeric_limits<double>::infinity();
        for (const StressPoint& vertex : envelope.tensileEnd) {
            extent.add(vertex.sig3, vertex.sig1);
            start = std::min(start, vertex.sig3);
        }
        if (envelope.sig1At && std::isfinite(reach) && reach > start)
            extent.add(reach, envelope.sig1At(reach));
    }
    for (const double cutoff : input.cutoffs)
        extent.addSig3(cutoff);
    return extent;
}

} // namespace

double RoundStepAtLeast(double least)
{
    if (!(least > 0) || !std::isfinite(least))
        return least;
    const int exponent = int(std::floor(std::log10(least)));
    // log10 may land a power of ten on either side of a whole number.
    for (int e = exponent - 1; e <= exponent + 1; ++e)
        for (const double mantissa : kRoundMantissas) {
            const double step = Scaled(mantissa, e);
            if (step >= least * (1 - kTolerance))
                return step;
        }
    return Scaled(1, exponent + 2);
}

std::optional<FittedScale> FitScale(const ScaleFitInput& input)
{
    const Extent extent = ExtentOf(input);
    if (!(extent.sig1 > 0) && !(extent.compressive > 0) && !(extent.tensile > 0))
        return std::nullopt;

    // The sigma-3 tick is sig3Max / (5 - shift) long: 5 - shift ticks right of the sigma-1 axis
    // and 1 + shift left of it. Of the positions from here rightwards, the one that needs the
    // shortest round tick shows the data largest; the nearest wins a tie, so the axis moves only
    // when the tensile side needs it.
    FittedScale fitted;
    fitted.shift = input.shift;
    double sig3Step = 0;
    if (extent.compressive > 0 || extent.tensile > 0) {
        for (int shift = input.shift; shift <= chart::kMaxAxisShift; ++shift) {
            const double least = std::max(extent.compressive / (5 - shift), extent.tensile / (1 + shift));
            const double step = RoundStepAtLeast(least);
            if (sig3Step == 0 || step < sig3Step * (1 - kTolerance)) {
                sig3Step = step;
                fitted.shift = shift;
            }
        }
    }
    // Where one axis has nothing to show, its tick is as long as the other's, as at the start
    // (200 and 100 make ticks of 20 on both).
    const double sig1Step = extent.sig1 > 0 ? RoundStepAtLeast(extent.sig1 / 10) : sig3Step;
    if (sig3Step == 0)
        sig3Step = sig1Step;
    fitted.sig1Max = 10 * sig1Step;
    fitted.sig3Max = (5 - fitted.shift) * sig3Step;
    if (!std::isfinite(fitted.sig1Max) || !std::isfinite(fitted.sig3Max))
        return std::nullopt;
    return fitted;
}

} // namespace tq
