#include "core/criteria/checked_math.h"

#include <cmath>
#include <limits>

namespace tq {

double Finite(double value)
{
    if (!std::isfinite(value))
        throw NumericError(NumericErrorKind::Overflow);
    return value;
}

double Quotient(double numerator, double denominator)
{
    if (denominator == 0)
        throw NumericError(NumericErrorKind::DivisionByZero);
    return Finite(numerator / denominator);
}

double SquareRoot(double radicand)
{
    if (radicand < 0)
        throw NumericError(NumericErrorKind::InvalidArgument);
    return std::sqrt(Finite(radicand));
}

float Single(double value)
{
    // Converting a double outside the float range is undefined, so the range is tested first.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        throw NumericError(NumericErrorKind::Overflow);
    return static_cast<float>(value);
}

} // namespace tq
