/*
 * Checks a power curve's four inputs and evaluates it for the shear view. PowerCurveTau gives tau,
 * and PowerCurveJoint wraps it as a JointCurve with the curve's start, its slope and the inverse
 * of that slope.
 */
#include "core/criteria/power_curve.h"

#include <cmath>
#include <limits>

namespace tq {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Message Refusal(const char* text)
{
    return Message{text, kPowerCurveTitle};
}

} // namespace

std::optional<Message> CheckPowerCurve(const PowerCurve& curve)
{
    // Each test is written negated so that a NaN input fails it and is refused.
    if (!(curve.a > 0 && std::isfinite(curve.a)))
        return Refusal("a must be above 0");
    if (!(curve.b > 0 && curve.b <= 1))
        return Refusal("b must be above 0 and at most 1");
    if (!std::isfinite(curve.c))
        return Refusal("c must be a number");
    if (!(curve.d >= 0 && std::isfinite(curve.d)))
        return Refusal("d must be 0 or above");
    return std::nullopt;
}

double PowerCurveTau(const PowerCurve& curve, double sigmaN)
{
    const double shifted = sigmaN + curve.d;
    // Negated for the same reason: a NaN sigma_n also gives NaN.
    if (!(shifted >= 0))
        return kNaN;
    return curve.a * std::pow(shifted, curve.b) + curve.c;
}

JointCurve PowerCurveJoint(const PowerCurve& curve)
{
    JointCurve shear;
    shear.start = -curve.d;
    shear.tau = [curve](double sigmaN) { return PowerCurveTau(curve, sigmaN); };
    // Infinite at the start for b < 1: the curve stands upright there.
    shear.slope = [curve](double sigmaN) { return curve.a * curve.b * std::pow(sigmaN + curve.d, curve.b - 1); };
    // Solves a b (s + d)^(b - 1) = slope for s. For example, a = 2, b = 0.5, d = 0 and slope 0.5
    // give 0.5^-2 = 4. A straight curve has no single point of a given slope.
    shear.parallelTo = [curve](double slope) {
        if (curve.b == 1 || !(slope > 0))
            return kNaN;
        return std::pow(slope / (curve.a * curve.b), 1 / (curve.b - 1)) - curve.d;
    };
    return shear;
}

} // namespace tq
