#pragma once
// Arithmetic of the criteria that fails the way a command expects: a division by zero, the root
// of a negative number or a result too large to hold ends the command with a NumericError
// instead of letting an infinity or a NaN reach the boxes or the chart.

#include "core/text/numeric_text.h"

namespace tq {

// The value itself; Overflow when it is infinite or NaN.
double Finite(double value);

// numerator / denominator; DivisionByZero for a zero denominator, Overflow for a result too large.
double Quotient(double numerator, double denominator);

// Square root; InvalidArgument for a negative radicand.
double SquareRoot(double radicand);

// The value in single precision (nearest float); Overflow beyond the float range.
float Single(double value);

} // namespace tq
