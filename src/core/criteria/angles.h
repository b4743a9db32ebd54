#pragma once
// Angle conversions of the Mohr-Coulomb parameters. The factors are kept in single precision,
// derived from the single-precision pi, and then used as operands of double products; the
// fourth decimal of the results the program writes depends on exactly this.

namespace tq {

inline constexpr float kPiSingle = 3.1415927f;
inline constexpr float kDegToRad = static_cast<float>(static_cast<double>(kPiSingle) / 180);
inline constexpr float kRadToDeg = static_cast<float>(180 / static_cast<double>(kPiSingle)); // 57.2957763671875

// Inverse sine as atan(x / sqrt(1 - x*x)), with the argument and the steps x*x and 1 - x*x in
// single precision and the root, quotient and arctangent in double precision. For |x| = 1 it
// fails with DivisionByZero, for |x| > 1 with InvalidArgument.
double ArcSin(float x);

} // namespace tq
