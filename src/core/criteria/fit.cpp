#include "core/criteria/fit.h"

#include "core/criteria/least_squares.h"
#include "core/text/numeric_text.h"

#include <Eigen/Core>
#include <Eigen/LU>
#include <unsupported/Eigen/NonLinearOptimization>

#include <algorithm>
#include <array>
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
const char* const kSNeedsHeldUcs =
    "s can be fitted only with σci known: σ1 depends on σci, m and s only through m·σci and s·σci²";

constexpr double kDegreesPerRadian = 180 / 3.14159265358979323846;

// Refusals that do not depend on the criterion: too few points, or no spread of sigma3 to fit
// against (where the fit has a slope and an intercept of its own).
std::optional<Message> RefuseSelection(const SelectedPoints& points, std::size_t needed, const char* why,
                                       bool needsSpreadOfSig3 = true)
{
    if (points.count() < needed)
        return Refusal("too few points to fit: " + std::to_string(points.count()) + " (at least " +
                       std::to_string(needed) + " are needed" + why + ")");
    const double first = points.sig3.front();
    if (needsSpreadOfSig3 &&
        std::all_of(points.sig3.begin(), points.sig3.end(), [first](double sig3) { return sig3 == first; }))
        return Refusal("all points have the same σ3: σ1 cannot be fitted against σ3");
    return std::nullopt;
}

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

// The curve of the points fitted, in its form and space; the parameters are the caller's.
FitCurve CurveFor(const SelectedPoints& points, FitCurve::Form form, FitCurve::Space space)
{
    FitCurve curve;
    curve.form = form;
    curve.space = space;
    curve.count = points.count();
    const auto [low, high] = std::minmax_element(points.sig3.begin(), points.sig3.end());
    curve.sig3Low = *low;
    curve.sig3High = *high;
    return curve;
}

// The spread of a value f(theta) with gradient g: sqrt(gᵀ Cov g), by the delta method.
std::optional<Spread> DeltaSpread(const FitCurve& curve, double value, const std::vector<double>& g)
{
    if (!curve.hasSpread())
        return std::nullopt;
    const double variance = curve.residualVariance() * curve.quadraticForm(g);
    if (!std::isfinite(variance) || variance < 0)
        return std::nullopt;
    return SpreadOf(value, std::sqrt(variance), curve.t());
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

struct Parameters {
    double ucs;
    double m;
    double s;
};

// Which of ucs, m and s the least-squares fit moves.
using FreeMask = std::array<bool, 3>;

// The residuals sigma1,fit - sigma1 of the Hoek-Brown curve over its free parameters. The curve is
// written as sigma3 + sqrt(m*ucs*sigma3 + s*ucs^2), the same for a positive ucs, so that a trial
// step through ucs = 0 divides by nothing.
class HoekBrownResiduals {
public:
    HoekBrownResiduals(const SelectedPoints& points, const Parameters& fixed, const FreeMask& free,
                       const std::function<bool(int)>& proceed)
        : points_(points), fixed_(fixed), free_(free), proceed_(proceed)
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
        const Parameters p = of(x);
        for (std::size_t i = 0; i < points_.count(); ++i) {
            const double radicand = p.m * p.ucs * points_.sig3[i] + p.s * p.ucs * p.ucs;
            residuals[Eigen::Index(i)] = points_.sig3[i] + (radicand > 0 ? std::sqrt(radicand) : 0.0) - points_.sig1[i];
        }
        // A trial step into numbers too large to hold ends the solver, and the fit is refused.
        return residuals.allFinite() ? 0 : -1;
    }

    int df(const Eigen::VectorXd& x, Eigen::MatrixXd& jacobian) const
    {
        const Parameters p = of(x);
        for (std::size_t i = 0; i < points_.count(); ++i) {
            const Eigen::Index row = Eigen::Index(i);
            const double sig3 = points_.sig3[i];
            const double radicand = p.m * p.ucs * sig3 + p.s * p.ucs * p.ucs;
            // Where the root is taken as 0 the curve does not move with the parameters.
            const double half = radicand > 0 ? 0.5 / std::sqrt(radicand) : 0.0;
            const double all[3] = {half * (p.m * sig3 + 2 * p.s * p.ucs), half * p.ucs * sig3, half * p.ucs * p.ucs};
            Eigen::Index column = 0;
            for (std::size_t k = 0; k < 3; ++k)
                if (free_[k])
                    jacobian(row, column++) = all[k];
        }
        return jacobian.allFinite() ? 0 : -1;
    }

    Parameters of(const Eigen::VectorXd& x) const
    {
        double values[3] = {fixed_.ucs, fixed_.m, fixed_.s};
        Eigen::Index next = 0;
        for (std::size_t k = 0; k < 3; ++k)
            if (free_[k])
                values[k] = x[next++];
        return {values[0], values[1], values[2]};
    }

private:
    const SelectedPoints& points_;
    Parameters fixed_;
    FreeMask free_;
    const std::function<bool(int)>& proceed_;
    // The solver takes the residuals by value as const; what it asked of them is counted here.
    mutable int evaluations_ = 0;
    mutable bool stopped_ = false;
};

struct Solution {
    Parameters parameters;
    FitCurve curve;
};

// The least-squares solution from the start, with its curve: (JᵀJ)⁻¹ from the Jacobian at the
// solution and the residual sum of squares of sigma1; or the refusal.
std::variant<Solution, Message> SolveLeastSquares(const SelectedPoints& points, const HoekBrownOptions& options,
                                                  const Parameters& start, const FreeMask& free, int* iterations)
{
    const double startValues[3] = {start.ucs, start.m, start.s};
    const Eigen::Index p = std::count(free.begin(), free.end(), true);
    Eigen::VectorXd x(p);
    for (std::size_t k = 0, next = 0; k < 3; ++k)
        if (free[k])
            x[Eigen::Index(next++)] = startValues[k];
    HoekBrownResiduals residuals(points, start, free, options.proceed);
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
    if (!SolverConverged(status))
        return Refusal("the least-squares fit did not converge after " + std::to_string(solver.iter) + " iterations (" +
                       std::to_string(solver.nfev) + " evaluations)");

    Solution solution{residuals.of(x), CurveFor(points, FitCurve::Form::HoekBrown, FitCurve::Space::Sigma1)};
    // The curve depends on ucs only through m*ucs and ucs^2, so a negative ucs with a negative m
    // is the same curve as their opposites.
    if (solution.parameters.ucs < 0 && free[0]) {
        solution.parameters.ucs = -solution.parameters.ucs;
        solution.parameters.m = -solution.parameters.m;
        x[0] = solution.parameters.ucs;
        x[1] = solution.parameters.m;
    }
    FitCurve& curve = solution.curve;
    curve.hoekBrown = {solution.parameters.ucs, solution.parameters.m, solution.parameters.s};
    curve.hoekBrownFree = free;
    curve.theta.assign(x.data(), x.data() + x.size());

    Eigen::VectorXd atSolution(points.count());
    Eigen::MatrixXd jacobian(Eigen::Index(points.count()), p);
    if (residuals(x, atSolution) != 0 || residuals.df(x, jacobian) != 0)
        return Refusal(residuals.stopped() ? kFitStopped : kTooLarge);
    curve.residualSquares = atSolution.squaredNorm();
    const Eigen::MatrixXd normal = jacobian.transpose() * jacobian;
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(normal);
    if (lu.isInvertible()) {
        const Eigen::MatrixXd inverse = lu.inverse();
        for (Eigen::Index i = 0; i < p; ++i)
            for (Eigen::Index j = 0; j < p; ++j)
                curve.unscaledCovariance.push_back(inverse(i, j));
    }
    return solution;
}

// The classic regression, (sigma1 - sigma3)^2 = s*ucs^2 + m*ucs*sigma3, with ucs fitted or held:
// the values and its curve in (sigma1 - sigma3)^2, with its r^2.
struct Regression {
    Parameters parameters{};
    FitCurve curve;
    double r2 = 0;
    std::optional<Spread> ucsSpread;
    std::optional<Spread> mSpread;
    std::optional<Spread> sSpread;
};

std::variant<Regression, Message> Regress(const SelectedPoints& points, const HoekBrownOptions& options)
{
    std::vector<double> squares(points.count());
    for (std::size_t i = 0; i < points.count(); ++i)
        squares[i] = (points.sig1[i] - points.sig3[i]) * (points.sig1[i] - points.sig3[i]);

    Regression regression;
    if (options.heldUcs && options.fixedS) {
        // Only the slope is free: through the intercept s*ucs^2 that the held values give.
        const double ucs = *options.heldUcs;
        const double s = *options.fixedS;
        FitCurve curve = CurveFor(points, FitCurve::Form::Slope, FitCurve::Space::SquaredDifference);
        curve.offset = s * ucs * ucs;
        double sxx = 0;
        double sxy = 0;
        double meanY = 0;
        for (std::size_t i = 0; i < points.count(); ++i) {
            sxx += points.sig3[i] * points.sig3[i];
            sxy += points.sig3[i] * (squares[i] - curve.offset);
            meanY += squares[i];
        }
        meanY /= double(points.count());
        const double slope = sxy / sxx;
        double total = 0;
        for (std::size_t i = 0; i < points.count(); ++i) {
            const double residual = squares[i] - curve.offset - slope * points.sig3[i];
            curve.residualSquares += residual * residual;
            total += (squares[i] - meanY) * (squares[i] - meanY);
        }
        curve.theta = {slope};
        curve.unscaledCovariance = {1 / sxx};
        if (!AllFinite({slope, curve.residualSquares, total}))
            return Refusal(kTooLarge);
        regression.r2 = total > 0 ? 1 - curve.residualSquares / total : 1;
        regression.parameters = {ucs, slope / ucs, s};
        regression.mSpread = DeltaSpread(curve, regression.parameters.m, {1 / ucs});
        regression.curve = std::move(curve);
        return regression;
    }

    const Line line = LeastSquaresLine(points.sig3, squares);
    if (!AllFinite({line.intercept, line.slope, line.r2}))
        return Refusal(kTooLarge);
    FitCurve curve = CurveFor(points, FitCurve::Form::Line, FitCurve::Space::SquaredDifference);
    curve.theta = {line.intercept, line.slope};
    curve.unscaledCovariance = UnscaledCovarianceOf(line, points.count());
    curve.residualSquares = line.residualSquares;
    regression.r2 = line.r2;
    const double a = line.intercept;
    const double b = line.slope;
    if (options.heldUcs) {
        // s free: s = a / ucs^2 and m = b / ucs, each a multiple of one regression value.
        const double ucs = *options.heldUcs;
        regression.parameters = {ucs, b / ucs, a / (ucs * ucs)};
        regression.mSpread = DeltaSpread(curve, regression.parameters.m, {0, 1 / ucs});
        regression.sSpread = DeltaSpread(curve, regression.parameters.s, {1 / (ucs * ucs), 0});
    } else {
        if (!(a > 0))
            return Refusal(kNoRealUcs);
        const double s = *options.fixedS;
        const double ucs = std::sqrt(a / s);
        if (!(b > 0) || !(ucs > 0))
            return Refusal(kMNotPositive);
        const double m = b / ucs;
        regression.parameters = {ucs, m, s};
        // ucs = sqrt(a / s) and m = b / ucs = b sqrt(s / a).
        regression.ucsSpread = DeltaSpread(curve, ucs, {ucs / (2 * a), 0});
        regression.mSpread = DeltaSpread(curve, m, {-m / (2 * a), 1 / ucs});
    }
    regression.curve = std::move(curve);
    return regression;
}

} // namespace

double HoekBrownSig1(double sig3, double ucs, double m, double s)
{
    const double argument = m * sig3 / ucs + s;
    return sig3 + (argument > 0 ? ucs * std::sqrt(argument) : 0.0);
}

std::optional<double> MeanUniaxialStrength(const SelectedPoints& points)
{
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < points.count(); ++i)
        if (points.sig3[i] == 0) {
            sum += points.sig1[i];
            ++count;
        }
    if (count == 0)
        return std::nullopt;
    return sum / double(count);
}

std::string FitValueText(double value)
{
    return NumberText(RoundTo(value, 4));
}

FitOutcome<MohrCoulombFit> FitMohrCoulomb(const SelectedPoints& points, ResidualsKept kept)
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
    fit.leftOutByChoice = LinesOf(points.leftOutByChoice);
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

    FitCurve& curve = fit.curve;
    curve = CurveFor(points, FitCurve::Form::Line, FitCurve::Space::Sigma1);
    curve.theta = {line.intercept, line.slope};
    curve.unscaledCovariance = UnscaledCovarianceOf(line, points.count());
    curve.residualSquares = line.residualSquares;
    const double r = line.intercept;
    const double k = line.slope;
    fit.strengthSpread = DeltaSpread(curve, r, {1, 0});
    fit.factorSpread = DeltaSpread(curve, k, {0, 1});
    // c = R / (2 sqrt K); phi = asin((K - 1) / (K + 1)), whose derivative is 1 / ((K + 1) sqrt K).
    const double rootK = std::sqrt(k);
    fit.cohesionSpread = DeltaSpread(curve, r / (2 * rootK), {1 / (2 * rootK), -r / (4 * k * rootK)});
    fit.frictionAngleSpread = DeltaSpread(curve, std::asin((k - 1) / (k + 1)) * kDegreesPerRadian,
                                          {0, kDegreesPerRadian / ((k + 1) * rootK)});
    fit.residuals = ResidualsOf(curve, points, kept);
    return fit;
}

FitOutcome<HoekBrownFit> FitHoekBrown(const SelectedPoints& points, const HoekBrownOptions& options)
{
    const bool leastSquares = options.method == HoekBrownMethod::LeastSquares;
    const bool held = options.heldUcs.has_value();
    const bool sFree = !options.fixedS;
    if (held && !(std::isfinite(*options.heldUcs) && *options.heldUcs > 0))
        return Refusal("σci must be a number above 0");
    if (sFree && !held)
        return Refusal(kSNeedsHeldUcs);
    if (!sFree && !(std::isfinite(*options.fixedS) && *options.fixedS > 0))
        return Refusal("s must be a number above 0");
    // With sigma-ci and s held only the slope m is fitted: one point off sigma3 = 0 is enough.
    const bool slopeOnly = held && !sFree;
    if (auto refused = RefuseSelection(points, slopeOnly ? 1 : 2, sFree ? " with s free" : "", !slopeOnly))
        return *refused;
    if (slopeOnly && std::all_of(points.sig3.begin(), points.sig3.end(), [](double sig3) { return sig3 == 0; }))
        return Refusal("all points have σ3 = 0: m cannot be fitted");

    auto regressed = Regress(points, options);
    if (auto* refusal = std::get_if<Message>(&regressed))
        return *refusal;
    Regression& regression = std::get<Regression>(regressed);
    Parameters parameters = regression.parameters;
    if (!(parameters.m > 0))
        return Refusal(kMNotPositive);

    HoekBrownFit fit;
    fit.points = points.count();
    fit.leftOut = points.leftOut;
    fit.leftOutByChoice = LinesOf(points.leftOutByChoice);
    fit.ucsHeld = held;
    fit.sFitted = sFree;
    if (leastSquares) {
        auto solved = SolveLeastSquares(points, options, parameters, FreeMask{!held, true, sFree}, &fit.iterations);
        if (auto* refusal = std::get_if<Message>(&solved))
            return *refusal;
        Solution& solution = std::get<Solution>(solved);
        parameters = solution.parameters;
        fit.curve = std::move(solution.curve);
        if (!(parameters.ucs > 0))
            return Refusal(kNoRealUcs);
        // theta holds the free ones of ucs, m and s, in that order.
        const std::vector<double> values{parameters.ucs, parameters.m, parameters.s};
        std::optional<Spread>* spreads[3] = {&fit.ucsSpread, &fit.mSpread, &fit.sSpread};
        std::size_t column = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            if (!fit.curve.hoekBrownFree[k])
                continue;
            std::vector<double> unit(fit.curve.parameters(), 0.0);
            unit[column++] = 1;
            *spreads[k] = DeltaSpread(fit.curve, values[k], unit);
        }
    } else {
        fit.linearR2 = regression.r2;
        fit.curve = std::move(regression.curve);
        fit.ucsSpread = regression.ucsSpread;
        fit.mSpread = regression.mSpread;
        fit.sSpread = regression.sSpread;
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
    fit.residuals = ResidualsOf(fit.curve, points, options.residuals);
    return fit;
}

} // namespace tq
