/*
 * Inverse sine taken through the arctangent, with precision mixed as its declaration states.
 */
#include "core/criteria/angles.h"

#include "core/criteria/checked_math.h"

#include <cmath>

namespace tq {

double ArcSin(float x)
{
    const float square = x * x;
    const float complement = 1.0f - square;
    return std::atan(Quotient(x, SquareRoot(complement)));
}

} // namespace tq
