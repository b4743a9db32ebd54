#include "core/criteria/fit.h"

#include "core/text/numeric_text.h"

#include <Eigen/Core>
#include <unsupported/Eigen/NonLinearOptimization>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tq {

namespace {

Message Refusal(std::string text)
{
    return Message{std::move(text), kFitTitle};
}

const char* const kTooLarge = "the numbers of the points are too large to fit";
const char* const kNoRealUcs = "no real σci: the points do not follow a Hoek-Brown curve";
const char* const kMNotPositive = "m comes out at 0 or below: the points do not follow a Hoek-Brown curve";
// A UCS above 0 that its box's 4 decimals show as 0 would draw sigma1 = sigma3.
const char* const kUcsRoundsToZero = "UCS comes out at 0 in 4 decimals: the curve would be σ1 = σ3";

// Refusals that do not depend on the criterion: too few points, or no spread of sigma3 to fit
// against.
std::optional<Message> RefuseSelection(const SelectedPoints& points, std::size_t needed, const char* why)
{
    if (points.count() < needed)
        return Refusal("too few points to fit: " + std::to_string(points.count()) + " (at least " +
                       std::to_string(needed) + " are needed" + why + ")");
    const double first = points.sig3.front();
    if (std::all_of(points.sig3.begin(), points.sig3.end(), [first](double sig3) { return sig3 == first; }))
        return Refusal("all points have the same σ3: σ1 cannot be fitted against σ3");
    return std::nullopt;
}

struct Line {
    double intercept = 0;
    double slope = 0;
    double r2 = 0;
    double residualSquares = 0;
};

// Ordinary least squares about the means, which keeps the sums small when the points lie far
// from the origin. `x` must not be constant.
Line LeastSquaresLine(const std::vector<double>& x, const std::vector<double>& y)
{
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
    line.slope = sxy / sxx;
    line.intercept = meanY - line.slope * meanX;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double residual = y[i] - (line.intercept + line.slope * x[i]);
        line.residualSquares += residual * residual;
    }
    line.r2 = syy > 0 ? 1 - line.residualSquares / syy : 1;
    return line;
}

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

// r^2 of sigma1 against the curve, 1 - SSres / SStot.
double HoekBrownR2(const SelectedPoints& points, double ucs, double m, double s)
{
    double mean = 0;
    for (const double sig1 : points.sig1)
        mean += sig1;
    mean /= static_cast<double>(points.count());
    double residualSquares = 0;
    double totalSquares = 0;
    for (std::size_t i = 0; i < points.count(); ++i) {
        const double residual = points.sig1[i] - HoekBrownSig1(points.sig3[i], ucs, m, s);
        residualSquares += residual * residual;
        totalSquares += (points.sig1[i] - mean) * (points.sig1[i] - mean);
    }
    return totalSquares > 0 ? 1 - residualSquares / totalSquares : 1;
}

// The residuals sigma1,fit - sigma1 of the Hoek-Brown curve, over (ucs, m) with s fixed or over
// (ucs, m, s). The curve is written as sigma3 + sqrt(m*ucs*sigma3 + s*ucs^2), the same for a
// positive ucs, so that a trial step through ucs = 0 divides by nothing.
class HoekBrownResiduals {
public:
    HoekBrownResiduals(const SelectedPoints& points, const HoekBrownOptions& options)
        : points_(points), fixedS_(options.fixedS), proceed_(options.proceed)
    {
    }

    int values() const { return static_cast<int>(points_.count()); }
    bool stopped() const { return stopped_; }

    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& residuals) const
    {
        if (proceed_ && !proceed_(evaluations_++)) {
            stopped_ = true;
            return -1;
        }
        for (std::size_t i = 0; i < points_.count(); ++i) {
            const double radicand = radicandAt(x, points_.sig3[i]);
            residuals[Eigen::Index(i)] = points_.sig3[i] + (radicand > 0 ? std::sqrt(radicand) : 0.0) - points_.sig1[i];
        }
        // A trial step into numbers too large to hold ends the solver, and the fit is refused.
        return residuals.allFinite() ? 0 : -1;
    }

    int df(const Eigen::VectorXd& x, Eigen::MatrixXd& jacobian) const
    {
        const double ucs = x[0];
        const double m = x[1];
        const double s = sOf(x);
        for (std::size_t i = 0; i < points_.count(); ++i) {
            const Eigen::Index row = Eigen::Index(i);
            const double sig3 = points_.sig3[i];
            const double radicand = radicandAt(x, sig3);
            // Where the root is taken as 0 the curve does not move with the parameters.
            const double half = radicand > 0 ? 0.5 / std::sqrt(radicand) : 0.0;
            jacobian(row, 0) = half * (m * sig3 + 2 * s * ucs);
            jacobian(row, 1) = half * ucs * sig3;
            if (!fixedS_)
                jacobian(row, 2) = half * ucs * ucs;
        }
        return jacobian.allFinite() ? 0 : -1;
    }

private:
    double sOf(const Eigen::VectorXd& x) const { return fixedS_ ? *fixedS_ : x[2]; }
    double radicandAt(const Eigen::VectorXd& x, double sig3) const
    {
        return x[1] * x[0] * sig3 + sOf(x) * x[0] * x[0];
    }

    const SelectedPoints& points_;
    std::optional<double> fixedS_;
    const std::function<bool(int)>& proceed_;
    // The solver takes the residuals by value as const; what it asked of them is counted here.
    mutable int evaluations_ = 0;
    mutable bool stopped_ = false;
};

bool Converged(Eigen::LevenbergMarquardtSpace::Status status)
{
    using namespace Eigen::LevenbergMarquardtSpace;
    switch (status) {
    case RelativeReductionTooSmall:
    case RelativeErrorTooSmall:
    case RelativeErrorAndReductionTooSmall:
    case CosinusTooSmall:
    // The tolerances cannot be met within the double's precision: no step improves the fit.
    case FtolTooSmall:
    case XtolTooSmall:
    case GtolTooSmall:
        return true;
    default:
        return false;
    }
}

struct Parameters {
    double ucs;
    double m;
    double s;
};

// The least-squares solution from the start, or the refusal.
std::variant<Parameters, Message> SolveLeastSquares(const SelectedPoints& points, const HoekBrownOptions& options,
                                                    const Parameters& start, int* iterations)
{
    const bool sFree = !options.fixedS;
    Eigen::VectorXd x(sFree ? 3 : 2);
    x[0] = start.ucs;
    x[1] = start.m;
    if (sFree)
        x[2] = start.s;
    HoekBrownResiduals residuals(points, options);
    Eigen::LevenbergMarquardt<HoekBrownResiduals> solver(residuals);
    solver.parameters.maxfev = std::max(1, options.maxEvaluations);
    solver.parameters.ftol = 1e-12;
    solver.parameters.xtol = 1e-12;
    const auto status = solver.minimize(x);
    *iterations = static_cast<int>(solver.iter);
    if (residuals.stopped())
        return Refusal(kFitStopped);
    if (status == Eigen::LevenbergMarquardtSpace::UserAsked || !x.allFinite())
        return Refusal(kTooLarge);
    if (!Converged(status))
        return Refusal("the least-squares fit did not converge after " + std::to_string(solver.iter) + " iterations (" +
                       std::to_string(solver.nfev) + " evaluations)");
    Parameters solution{x[0], x[1], sFree ? x[2] : *options.fixedS};
    // The curve depends on ucs only through m*ucs and ucs^2, so a negative ucs with a negative m
    // is the same curve as their opposites.
    if (solution.ucs < 0) {
        solution.ucs = -solution.ucs;
        solution.m = -solution.m;
    }
    return solution;
}

} // namespace

double HoekBrownSig1(double sig3, double ucs, double m, double s)
{
    const double argument = m * sig3 / ucs + s;
    return sig3 + (argument > 0 ? ucs * std::sqrt(argument) : 0.0);
}

std::string FitValueText(double value)
{
    return NumberText(RoundTo(value, 4));
}

FitOutcome<MohrCoulombFit> FitMohrCoulomb(const SelectedPoints& points)
{
    if (auto refused = RefuseSelection(points, 2, ""))
        return *refused;
    const Line line = LeastSquaresLine(points.sig3, points.sig1);
    if (!AllFinite({line.intercept, line.slope, line.r2, line.residualSquares}))
        return Refusal(kTooLarge);

    // The boxes receive the values rounded to 4 decimals, so that is what must hold up.
    const double strength = RoundTo(line.intercept, 4);
    const double factor = RoundTo(line.slope, 4);
    if (factor <= 0)
        return Refusal("the points do not rise with σ3");
    if (strength <= 0)
        return Refusal("the line meets σ3 = 0 at or below σ1 = 0");

    MohrCoulombFit fit;
    fit.points = points.count();
    fit.leftOut = points.leftOut;
    fit.strength = line.intercept;
    fit.factor = line.slope;
    try {
        fit.angles = AnglesOf(strength, factor);
    } catch (const NumericError&) {
        return Refusal("the line is too steep to give a friction angle");
    }
    fit.r2 = line.r2;
    if (points.count() > 2)
        fit.standardError = std::sqrt(line.residualSquares / static_cast<double>(points.count() - 2));
    return fit;
}

FitOutcome<HoekBrownFit> FitHoekBrown(const SelectedPoints& points, const HoekBrownOptions& options)
{
    const bool leastSquares = options.method == HoekBrownMethod::LeastSquares;
    if (!options.fixedS && !leastSquares)
        return Refusal("The linear method needs a fixed s");
    if (options.fixedS && !(std::isfinite(*options.fixedS) && *options.fixedS > 0))
        return Refusal("s must be a number above 0");
    if (auto refused = RefuseSelection(points, options.fixedS ? 2 : 3, options.fixedS ? "" : " with s free"))
        return *refused;

    // The classic regression: (sigma1 - sigma3)^2 = s*ucs^2 + m*ucs*sigma3.
    std::vector<double> squares(points.count());
    for (std::size_t i = 0; i < points.count(); ++i)
        squares[i] = (points.sig1[i] - points.sig3[i]) * (points.sig1[i] - points.sig3[i]);
    const Line regression = LeastSquaresLine(points.sig3, squares);
    if (!AllFinite({regression.intercept, regression.slope, regression.r2}))
        return Refusal(kTooLarge);

    HoekBrownFit fit;
    fit.points = points.count();
    fit.leftOut = points.leftOut;
    Parameters parameters{};
    if (regression.intercept > 0) {
        parameters.s = options.fixedS.value_or(1.0);
        parameters.ucs = std::sqrt(regression.intercept / parameters.s);
    } else if (!options.fixedS) {
        // A free s may come out at or below 0; the solver starts on that side of the curves.
        parameters.ucs = regression.intercept < 0 ? std::sqrt(-regression.intercept) : std::sqrt(regression.slope);
        parameters.s = regression.intercept < 0 ? -1.0 : 0.0;
    } else {
        return Refusal(kNoRealUcs);
    }
    if (!(regression.slope > 0) || !(parameters.ucs > 0))
        return Refusal(kMNotPositive);
    parameters.m = regression.slope / parameters.ucs;

    if (leastSquares) {
        auto solved = SolveLeastSquares(points, options, parameters, &fit.iterations);
        if (auto* refusal = std::get_if<Message>(&solved))
            return *refusal;
        parameters = std::get<Parameters>(solved);
        if (!(parameters.ucs > 0))
            return Refusal(kNoRealUcs);
    } else {
        fit.linearR2 = regression.r2;
    }
    // The boxes receive the values rounded to 4 decimals, so that is what must draw a curve.
    if (!AllFinite({parameters.ucs, parameters.m, parameters.s}))
        return Refusal(kTooLarge);
    if (RoundTo(parameters.ucs, 4) <= 0)
        return Refusal(kUcsRoundsToZero);
    if (RoundTo(parameters.m, 4) <= 0)
        return Refusal(kMNotPositive);
    if (parameters.s < 0)
        return Refusal("s comes out below 0: the points do not follow a Hoek-Brown curve");

    fit.ucs = parameters.ucs;
    fit.m = parameters.m;
    fit.s = parameters.s;
    fit.r2 = HoekBrownR2(points, fit.ucs, fit.m, fit.s);
    if (!AllFinite({fit.ucs, fit.m, fit.s, fit.r2}))
        return Refusal(kTooLarge);
    return fit;
}

} // namespace tq
