#pragma once
// The power curve of a joint's strength, tau = a (sigma_n + d)^b + c, with a > 0, 0 < b <= 1
// and d >= 0: concave, and straight for b = 1. It starts where sigma_n + d = 0.

#include "core/criteria/shear_envelope.h"
#include "core/text/message.h"

#include <optional>

namespace tq {

inline constexpr const char* kPowerCurveTitle = "Power curve";

struct PowerCurve {
    double a = 1;
    double b = 1;
    double c = 0;
    double d = 0;
    friend bool operator==(const PowerCurve&, const PowerCurve&) = default;
};

// The first input out of its range, in the order a, b, c, d ("b must be above 0 and at most 1"),
// titled "Power curve".
std::optional<Message> CheckPowerCurve(const PowerCurve& curve);

// tau at sigma_n; NaN left of the curve's start, sigma_n = -d.
double PowerCurveTau(const PowerCurve& curve, double sigmaN);

JointCurve PowerCurveJoint(const PowerCurve& curve);

} // namespace tq
