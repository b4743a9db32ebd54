/*
 * Fits a straight line by least squares in sums about the means, keeps the mean of x and Sxx so
 * the intercept-slope covariance can be built later, and sorts the solver's exit codes into
 * success and failure.
 */
#include "core/criteria/least_squares.h"

namespace tq {

Line LeastSquaresLine(const std::vector<double>& x, const std::vector<double>& y)
{
    // Only x's size is used, so y must have at least as many entries; an empty x gives n zero and
    // NaN means.
    const double n = static_cast<double>(x.size());
    double meanX = 0;
    double meanY = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        meanX += x[i];
        meanY += y[i];
    }
    meanX /= n;
    meanY /= n;
    double sxx = 0;
    double sxy = 0;
    double syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double dx = x[i] - meanX;
        const double dy = y[i] - meanY;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    Line line;
    // Example: x 0,1,2 and y 1,3,5 give means 1 and 3, Sxx 2, Sxy 4, so slope 2 and intercept 1.
    line.slope = sxy / sxx;
    line.intercept = meanY - line.slope * meanX;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double residual = y[i] - (line.intercept + line.slope * x[i]);
        line.residualSquares += residual * residual;
    }
    // A constant y leaves syy at zero, and the fit then counts as exact, r2 1.
    line.r2 = syy > 0 ? 1 - line.residualSquares / syy : 1;
    line.meanX = meanX;
    line.sxx = sxx;
    return line;
}

std::vector<double> UnscaledCovarianceOf(const Line& line, std::size_t n)
{
    const double cross = -line.meanX / line.sxx;
    // Row-major 2x2 matrix, intercept first: the two off-diagonal entries are the same cross term.
    return {1 / double(n) + line.meanX * line.meanX / line.sxx, cross, cross, 1 / line.sxx};
}

bool SolverConverged(Eigen::LevenbergMarquardtSpace::Status status)
{
    using namespace Eigen::LevenbergMarquardtSpace;
    switch (status) {
    case RelativeReductionTooSmall:
    case RelativeErrorTooSmall:
    case RelativeErrorAndReductionTooSmall:
    case CosinusTooSmall:
    case FtolTooSmall:
    case XtolTooSmall:
    case GtolTooSmall:
        return true;
    default:
        return false;
    }
}

} // namespace tq
