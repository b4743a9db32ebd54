#pragma once
// Student's t distribution, for the confidence intervals and bands of the fits: its distribution
// function through the regularized incomplete beta function, and its quantile by bisection of
// that function.

namespace tq {

// I_x(a, b) for a, b > 0 and x in [0, 1], by its continued fraction (modified Lentz), to about
// 1e-15.
double RegularizedIncompleteBeta(double a, double b, double x);

// P(T <= t) for T of Student's t distribution with `dof` > 0 degrees of freedom.
double StudentTDistribution(double t, double dof);

// The t with P(T <= t) = p, for p in (0, 1) and dof > 0, to within 1e-12 of t (relative where t
// is large).
double StudentTQuantile(double p, double dof);

} // namespace tq
