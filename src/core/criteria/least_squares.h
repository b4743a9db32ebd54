#pragma once
// What the fits share of least squares: the straight line through points by ordinary least
// squares, its (XᵀX)⁻¹, and which of the Levenberg–Marquardt solver's endings count as a
// solution.

#include <unsupported/Eigen/NonLinearOptimization>

#include <cstddef>
#include <vector>

namespace tq {

struct Line {
    double intercept = 0;
    double slope = 0;
    double r2 = 0;
    double residualSquares = 0;
    double meanX = 0;
    double sxx = 0; // sum of (x - mean x)^2
};

// Ordinary least squares about the means, which keeps the sums small when the points lie far
// from the origin. `x` must not be constant.
Line LeastSquaresLine(const std::vector<double>& x, const std::vector<double>& y);

// (XᵀX)⁻¹ of a line's intercept and slope: 1/n + mean²/Sxx, -mean/Sxx and 1/Sxx.
std::vector<double> UnscaledCovarianceOf(const Line& line, std::size_t n);

// Whether the solver stopped at a solution: its tolerances were met, or could not be met within
// the double's precision because no step improves the fit any more.
bool SolverConverged(Eigen::LevenbergMarquardtSpace::Status status);

} // namespace tq
