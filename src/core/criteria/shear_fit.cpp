/*
 * Fits direct-shear tests to Barton-Bandis, the power curve and Mohr-Coulomb by passing each
 * model's tau and gradient through ShearResiduals to Eigen's Levenberg-Marquardt solver. Each
 * public fit runs the same sequence: RefuseTests rejects too few tests or a single sigma_n, a
 * least-squares line of transformed tests supplies the start, Solve minimizes, and the fit then
 * checks its parameters' ranges. Solve evaluates the residuals and Jacobian again at the solution
 * for r², the standard error and the spreads from s² (JᵀJ)⁻¹. Every refusal is a Message titled
 * kFitTitle.
 */
#include "core/criteria/shear_fit.h"

#include "core/criteria/least_squares.h"
#include "core/criteria/student_t.h"
#include "core/text/numeric_text.h"

#include <Eigen/Core>
#include <Eigen/LU>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace tq {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

Message Refusal(std::string text)
{
    return Message{std::move(text), kFitTitle};
}

// tau of the model at sigma_n for the parameters x, with its gradient over x into `gradient`, one
// value for each parameter.
using ShearModel = std::function<double(const Eigen::VectorXd& x, double sigmaN, double* gradient)>;

// Has the shape the solver calls: values(), the residuals model minus tau in operator(), and the
// Jacobian in df. It holds references to the tests and the model, which Solve keeps alive for the
// whole fit. A return of -1 stops the solver.
class ShearResiduals {
public:
    ShearResiduals(const ShearTests& tests, const ShearModel& model, Eigen::Index parameters)
        : tests_(tests), model_(model), parameters_(parameters)
    {
    }

    // One residual per test, so the solver sizes its vectors and Jacobian rows by the test count.
    int values() const { return static_cast<int>(tests_.count()); }

    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& residuals) const
    {
        // The model always writes its gradient, so it gets a buffer of one slot per parameter even
        // though only its value is used here.
        std::vector<double> unused(static_cast<std::size_t>(parameters_));
        for (std::size_t i = 0; i < tests_.count(); ++i)
            residuals[Eigen::Index(i)] = model_(x, tests_.sigmaN[i], unused.data()) - tests_.tau[i];
        // A trial step into numbers too large to hold ends the solver, and the fit is refused.
        return residuals.allFinite() ? 0 : -1;
    }

    // Row i is the model's gradient at test i, with one column per parameter, in the order of x.
    int df(const Eigen::VectorXd& x, Eigen::MatrixXd& jacobian) const
    {
        std::vector<double> gradient(static_cast<std::size_t>(parameters_));
        for (std::size_t i = 0; i < tests_.count(); ++i) {
            model_(x, tests_.sigmaN[i], gradient.data());
            for (Eigen::Index k = 0; k < parameters_; ++k)
                jacobian(Eigen::Index(i), k) = gradient[std::size_t(k)];
        }
        return jacobian.allFinite() ? 0 : -1;
    }

private:
    const ShearTests& tests_;
    const ShearModel& model_;
    Eigen::Index parameters_;
};

// x has the fitted parameters in the model's order, and spreads lines up with them.
struct Solution {
    Eigen::VectorXd x;
    std::vector<std::optional<Spread>> spreads; // of each parameter
    ShearFitQuality quality;
};

const char* const kTooLarge = "the numbers of the tests are too large to fit";

// The count is checked first, so front() is read only when at least `needed` tests exist. The
// callers pass the model's parameter count: 2 or 3.
std::optional<Message> RefuseTests(const ShearTests& tests, std::size_t needed)
{
    if (tests.count() < needed)
        return Refusal("too few tests to fit: " + std::to_string(tests.count()) + " (at least " +
                       std::to_string(needed) + " are needed)");
    const double first = tests.sigmaN.front();
    if (std::all_of(tests.sigmaN.begin(), tests.sigmaN.end(), [first](double sigmaN) { return sigmaN == first; }))
        return Refusal("all tests have the same σn: τ cannot be fitted against σn");
    return std::nullopt;
}

// The size of `start` sets the number of parameters p.
std::variant<Solution, Message> Solve(const ShearTests& tests, const ShearModel& model, Eigen::VectorXd start)
{
    const Eigen::Index p = start.size();
    ShearResiduals residuals(tests, model, p);
    Eigen::LevenbergMarquardt<ShearResiduals> solver(residuals);
    solver.parameters.maxfev = 400;
    solver.parameters.ftol = 1e-12;
    solver.parameters.xtol = 1e-12;
    Solution solution{std::move(start), {}, {}};
    Eigen::VectorXd& x = solution.x;
    const auto status = solver.minimize(x);
    // UserAsked is what the solver reports when ShearResiduals returned -1 for a non-finite
    // residual or Jacobian.
    if (status == Eigen::LevenbergMarquardtSpace::UserAsked || !x.allFinite())
        return Refusal(kTooLarge);
    if (!SolverConverged(status))
        return Refusal("the least-squares fit did not converge after " + std::to_string(solver.iter) + " iterations (" +
                       std::to_string(solver.nfev) + " evaluations)");

    const std::size_t n = tests.count();
    Eigen::VectorXd atSolution(static_cast<Eigen::Index>(n));
    Eigen::MatrixXd jacobian(static_cast<Eigen::Index>(n), p);
    // The residuals and Jacobian are computed once more at the final x for the statistics, and a
    // non-finite value here is also refused.
    if (residuals(x, atSolution) != 0 || residuals.df(x, jacobian) != 0)
        return Refusal(kTooLarge);
    const double residualSquares = atSolution.squaredNorm();
    double mean = 0;
    for (const double tau : tests.tau)
        mean += tau;
    mean /= double(n);
    double totalSquares = 0;
    for (const double tau : tests.tau)
        totalSquares += (tau - mean) * (tau - mean);

    ShearFitQuality& quality = solution.quality;
    quality.points = n;
    quality.leftOut = tests.leftOut;
    // With equal taus totalSquares is 0 and r² is taken as 1, not 0/0.
    quality.r2 = totalSquares > 0 ? 1 - residualSquares / totalSquares : 1;
    quality.iterations = static_cast<int>(solver.iter);
    // Spreads start as none and stay none when there are no degrees of freedom (n <= p) or when
    // JᵀJ is singular. standardError is set only past the first of these checks.
    solution.spreads.assign(std::size_t(p), std::nullopt);
    if (n <= std::size_t(p))
        return solution;
    // For example, 5 tests and 2 parameters give dof = 3 and s² = SSres / 3.
    const double dof = double(n - std::size_t(p));
    const double variance = residualSquares / dof;
    quality.standardError = std::sqrt(variance);
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(jacobian.transpose() * jacobian);
    if (!lu.isInvertible())
        return solution;
    const Eigen::MatrixXd covariance = variance * lu.inverse();
    // Upper quantile of a two-sided interval: a level of 0.95 gives p = 0.5 + 0.475 = 0.975.
    const double t = StudentTQuantile(0.5 + kConfidenceLevel / 2, dof);
    // A negative or non-finite variance on the diagonal leaves that parameter's spread none.
    for (Eigen::Index k = 0; k < p; ++k)
        if (const double v = covariance(k, k); std::isfinite(v) && v >= 0)
            solution.spreads[std::size_t(k)] = SpreadOf(x[k], std::sqrt(v), t);
    return solution;
}

// "JRC comes out at 23.1, outside 0 to 20"
Message OutOfRange(const char* name, double value, double low, double high, const char* why)
{
    return Refusal(std::string(name) + " comes out at " + FitValueText(value) + ", outside " + NumberText(low) +
                   " to " + NumberText(high) + ": " + why);
}

} // namespace

// x[0] is JRC and x[1] is phi_r in degrees, with JCS held fixed.
FitOutcome<BartonBandisFit> FitBartonBandis(const ShearTests& tests, double jcs)
{
    if (!(jcs > 0 && std::isfinite(jcs)))
        return Refusal("JCS must be a number above 0");
    if (auto refused = RefuseTests(tests, 2))
        return *refused;

    // The angle is linear in JRC and phi_r, so the line of atan(tau / sigma_n) against
    // log10(JCS / sigma_n) starts the solver near the answer; tests at sigma_n = 0 say nothing
    // of the angle.
    std::vector<double> logs;
    std::vector<double> angles;
    // tau = sigma_n tan(phi_r + JRC log10(JCS / sigma_n)), so the angle in degrees is a line in
    // the log with slope JRC and intercept phi_r. For example, JCS 100 and sigma_n 10 give log 1.
    for (std::size_t i = 0; i < tests.count(); ++i)
        if (tests.sigmaN[i] > 0) {
            logs.push_back(std::log10(jcs / tests.sigmaN[i]));
            angles.push_back(std::atan2(tests.tau[i], tests.sigmaN[i]) / kRadiansPerDegree);
        }
    Eigen::VectorXd start(2);
    // Used when fewer than two positive sigma_n or no two distinct logs give a line.
    start << 5, 30;
    if (logs.size() >= 2 && std::any_of(logs.begin(), logs.end(), [&](double l) { return l != logs.front(); })) {
        const Line line = LeastSquaresLine(logs, angles);
        if (std::isfinite(line.slope) && std::isfinite(line.intercept))
            start << std::clamp(line.slope, 0.0, kMaxJrc), std::clamp(line.intercept, 0.0, kMaxResidualFriction);
    }

    const ShearModel model = [jcs](const Eigen::VectorXd& x, double sigmaN, double* gradient) {
        const BartonBandis joint{x[0], jcs, x[1]};
        // Zeroed first, so the early returns leave no gradient from an earlier test.
        gradient[0] = gradient[1] = 0;
        if (!(sigmaN > 0))
            return 0.0;
        const double log = std::log10(jcs / sigmaN);
        const double angle = joint.phiR + joint.jrc * log;
        // At or above the cap the angle is held there, so tau no longer depends on JRC or phi_r
        // and both gradients stay 0.
        if (angle >= kBartonBandisCapDegrees)
            return sigmaN * std::tan(kBartonBandisCapDegrees * kRadiansPerDegree);
        const double tangent = std::tan(angle * kRadiansPerDegree);
        // The derivative of sigma_n tan(angle in radians) over the angle in degrees; JRC's
        // gradient takes the log as well, because the angle rises by log per unit of JRC.
        const double change = sigmaN * (1 + tangent * tangent) * kRadiansPerDegree;
        gradient[0] = change * log;
        gradient[1] = change;
        return sigmaN * tangent;
    };
    auto solved = Solve(tests, model, start);
    if (auto* refused = std::get_if<Message>(&solved))
        return *refused;
    Solution& solution = std::get<Solution>(solved);
    const char* const why = "the tests do not follow Barton-Bandis with this JCS";
    if (!(solution.x[0] >= 0 && solution.x[0] <= kMaxJrc))
        return OutOfRange("JRC", solution.x[0], 0, kMaxJrc, why);
    if (!(solution.x[1] >= 0 && solution.x[1] <= kMaxResidualFriction))
        return OutOfRange("φr", solution.x[1], 0, kMaxResidualFriction, why);
    return BartonBandisFit{BartonBandis{solution.x[0], jcs, solution.x[1]}, solution.spreads[0], solution.spreads[1],
                           solution.quality};
}

// x is (a, b, c) of tau = a sigma_n^b + c.
FitOutcome<PowerCurveFit> FitPowerCurve(const ShearTests& tests)
{
    if (auto refused = RefuseTests(tests, 3))
        return *refused;

    // ln tau = ln a + b ln sigma_n starts the solver with c = 0.
    std::vector<double> logSigma;
    std::vector<double> logTau;
    for (std::size_t i = 0; i < tests.count(); ++i)
        if (tests.sigmaN[i] > 0 && tests.tau[i] > 0) {
            logSigma.push_back(std::log(tests.sigmaN[i]));
            logTau.push_back(std::log(tests.tau[i]));
        }
    Eigen::VectorXd start(3);
    start << 1, 0.8, 0;
    if (logSigma.size() >= 2 &&
        std::any_of(logSigma.begin(), logSigma.end(), [&](double l) { return l != logSigma.front(); })) {
        const Line line = LeastSquaresLine(logSigma, logTau);
        if (std::isfinite(line.slope) && std::isfinite(line.intercept))
            start << std::exp(line.intercept), std::clamp(line.slope, 0.1, 1.0), 0;
    }

    const ShearModel model = [](const Eigen::VectorXd& x, double sigmaN, double* gradient) {
        // At sigma_n <= 0 the power term counts as 0, so tau is c there and only c's gradient is
        // non-zero.
        const double power = sigmaN > 0 ? std::pow(sigmaN, x[1]) : 0.0;
        gradient[0] = power;
        gradient[1] = sigmaN > 0 ? x[0] * power * std::log(sigmaN) : 0.0;
        gradient[2] = 1;
        return x[0] * power + x[2];
    };
    auto solved = Solve(tests, model, start);
    if (auto* refused = std::get_if<Message>(&solved))
        return *refused;
    Solution& solution = std::get<Solution>(solved);
    if (!(solution.x[0] > 0))
        return Refusal("a comes out at " + FitValueText(solution.x[0]) +
                       ", not above 0: τ does not rise with σn as a power curve");
    // b above 1 would make the curve bend upward, and b at or below 0 would make it flat or
    // falling.
    if (!(solution.x[1] > 0 && solution.x[1] <= 1))
        return Refusal("b comes out at " + FitValueText(solution.x[1]) +
                       ", not above 0 and at most 1: the tests do not follow a concave power curve");
    // The fourth member, d, is 0.
    return PowerCurveFit{PowerCurve{solution.x[0], solution.x[1], solution.x[2], 0},
                         solution.spreads[0],
                         solution.spreads[1],
                         solution.spreads[2],
                         solution.quality};
}

// x is (c, phi in degrees). The solver starts at the exact line and reaches the same fit in these
// parameters, so the spreads come from the same covariance path as the other fits.
FitOutcome<ShearMohrCoulombFit> FitMohrCoulombShear(const ShearTests& tests)
{
    if (auto refused = RefuseTests(tests, 2))
        return *refused;
    // The line is the least-squares answer already; the solver carries it over to c and phi in
    // degrees, whose spreads then come from the same covariance as the other fits'.
    const Line line = LeastSquaresLine(tests.sigmaN, tests.tau);
    if (!std::isfinite(line.slope) || !std::isfinite(line.intercept))
        return Refusal(kTooLarge);
    Eigen::VectorXd start(2);
    // For example, a slope of 1 starts phi at 45°.
    start << line.intercept, std::atan(line.slope) / kRadiansPerDegree;
    const ShearModel model = [](const Eigen::VectorXd& x, double sigmaN, double* gradient) {
        const double tangent = std::tan(x[1] * kRadiansPerDegree);
        gradient[0] = 1;
        // d tau / d phi in degrees is sigma_n (1 + tan²) times radians per degree.
        gradient[1] = sigmaN * (1 + tangent * tangent) * kRadiansPerDegree;
        return x[0] + sigmaN * tangent;
    };
    auto solved = Solve(tests, model, start);
    if (auto* refused = std::get_if<Message>(&solved))
        return *refused;
    Solution& solution = std::get<Solution>(solved);
    if (!(solution.x[1] > 0))
        return Refusal("τ does not rise with σn");
    // Cohesion is refused below 0, but 0 itself is kept.
    if (solution.x[0] < 0)
        return Refusal("the line meets σn = 0 below τ = 0");
    return ShearMohrCoulombFit{solution.x[0], solution.x[1], solution.spreads[0], solution.spreads[1],
                               solution.quality};
}

} // namespace tq
