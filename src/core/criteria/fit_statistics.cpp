#include "core/criteria/fit_statistics.h"

#include "core/criteria/student_t.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tq {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ucs, m and s with the free ones taken from theta.
std::array<double, 3> HoekBrownValues(const FitCurve& curve)
{
    std::array<double, 3> values = curve.hoekBrown;
    std::size_t next = 0;
    for (std::size_t k = 0; k < 3; ++k)
        if (curve.hoekBrownFree[k])
            values[k] = curve.theta[next++];
    return values;
}

// The limits at sigma3 for the curve's t and residual variance s²: the mean -/+ t sqrt(gᵀ Cov g)
// and -/+ t sqrt(gᵀ Cov g + s²), taken back to sigma1. The way back rises with the value, so
// the limits keep their order.
BandPoint BandWith(const FitCurve& curve, double sig3, double t, double variance)
{
    const double mid = curve.mean(sig3);
    const double meanVariance = variance * std::max(0.0, curve.quadraticForm(curve.gradient(sig3)));
    const double confidence = t * std::sqrt(meanVariance);
    const double prediction = t * std::sqrt(meanVariance + variance);
    return {sig3,
            curve.toSigma1(sig3, mid),
            curve.toSigma1(sig3, mid - confidence),
            curve.toSigma1(sig3, mid + confidence),
            curve.toSigma1(sig3, mid - prediction),
            curve.toSigma1(sig3, mid + prediction)};
}

} // namespace

Spread SpreadOf(double value, double standardError, double t)
{
    return {standardError, value - t * standardError, value + t * standardError};
}

double FitCurve::residualVariance() const
{
    const std::size_t dof = degreesOfFreedom();
    return dof > 0 ? residualSquares / double(dof) : kNaN;
}

double FitCurve::t() const
{
    const std::size_t dof = degreesOfFreedom();
    return dof > 0 ? StudentTQuantile(0.5 + kConfidenceLevel / 2, double(dof)) : kNaN;
}

std::vector<double> FitCurve::covariance() const
{
    std::vector<double> scaled = unscaledCovariance;
    const double variance = residualVariance();
    for (double& value : scaled)
        value *= variance;
    return scaled;
}

double FitCurve::mean(double sig3) const
{
    switch (form) {
    case Form::Line:
        return theta[0] + theta[1] * sig3;
    case Form::Slope:
        return offset + theta[0] * sig3;
    case Form::HoekBrown: {
        const auto [ucs, m, s] = HoekBrownValues(*this);
        const double radicand = m * ucs * sig3 + s * ucs * ucs;
        return sig3 + (radicand > 0 ? std::sqrt(radicand) : 0.0);
    }
    }
    return kNaN;
}

CurveGradient FitCurve::gradient(double sig3) const
{
    switch (form) {
    case Form::Line:
        return {{1.0, sig3, 0.0}, 2};
    case Form::Slope:
        return {{sig3, 0.0, 0.0}, 1};
    case Form::HoekBrown: {
        const auto [ucs, m, s] = HoekBrownValues(*this);
        const double radicand = m * ucs * sig3 + s * ucs * ucs;
        // Where the root is taken as 0 the curve does not move with the parameters.
        const double half = radicand > 0 ? 0.5 / std::sqrt(radicand) : 0.0;
        const std::array<double, 3> all{half * (m * sig3 + 2 * s * ucs), half * ucs * sig3, half * ucs * ucs};
        CurveGradient g;
        for (std::size_t k = 0; k < 3; ++k)
            if (hoekBrownFree[k])
                g.values[g.size++] = all[k];
        return g;
    }
    }
    return {};
}

double FitCurve::toSigma1(double sig3, double value) const
{
    if (space == Space::Sigma1)
        return value;
    return sig3 + std::sqrt(std::max(0.0, value));
}

double FitCurve::observed(double sig1, double sig3) const
{
    return space == Space::Sigma1 ? sig1 : (sig1 - sig3) * (sig1 - sig3);
}

double FitCurve::quadraticForm(std::span<const double> g) const
{
    const std::size_t p = g.size();
    double sum = 0;
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j < p; ++j)
            sum += g[i] * unscaledCovariance[i * p + j] * g[j];
    return sum;
}

std::optional<BandPoint> FitCurve::bandAt(double sig3) const
{
    if (!hasSpread())
        return std::nullopt;
    return BandWith(*this, sig3, t(), residualVariance());
}

std::vector<BandPoint> DeltaBands(const FitCurve& curve, double from, double to, int steps)
{
    std::vector<BandPoint> bands;
    if (!curve.hasSpread() || steps < 1)
        return bands;
    bands.reserve(std::size_t(steps) + 1);
    // t once for all of them: each quantile is a bisection.
    const double t = curve.t();
    const double variance = curve.residualVariance();
    for (int i = 0; i <= steps; ++i)
        bands.push_back(BandWith(curve, i == steps ? to : from + (to - from) * i / steps, t, variance));
    return bands;
}

std::vector<Residual> ResidualsOf(const FitCurve& curve, const SelectedPoints& points)
{
    const std::size_t count = points.count();
    std::vector<Residual> residuals;
    residuals.reserve(count + points.leftOutByChoice.size());
    const std::size_t dof = curve.degreesOfFreedom();
    // An exact fit leaves residuals of rounding alone, whose ratios mean nothing.
    double meanObserved = 0;
    for (std::size_t i = 0; i < count; ++i)
        meanObserved += curve.observed(points.sig1[i], points.sig3[i]);
    meanObserved /= double(std::max<std::size_t>(1, count));
    double totalSquares = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double deviation = curve.observed(points.sig1[i], points.sig3[i]) - meanObserved;
        totalSquares += deviation * deviation;
    }
    const bool studentize = dof >= 2 && !curve.unscaledCovariance.empty() && curve.residualSquares > 1e-20 * totalSquares;

    for (std::size_t i = 0; i < count; ++i) {
        const double sig3 = points.sig3[i];
        const double mean = curve.mean(sig3);
        Residual residual{points.lines[i], sig3, points.sig1[i] - curve.toSigma1(sig3, mean), {}, points.types[i]};
        if (studentize) {
            const double e = curve.observed(points.sig1[i], sig3) - mean;
            const double leverage = curve.quadraticForm(curve.gradient(sig3));
            const double free = 1 - leverage;
            const double without = (curve.residualSquares - e * e / free) / double(dof - 1);
            if (free > 1e-12 && without > 0) {
                residual.studentized = e / std::sqrt(without * free);
                residual.flagged = std::fabs(*residual.studentized) > kOutlierLimit;
            }
        }
        residuals.push_back(residual);
    }
    for (const TestPoint& point : points.leftOutByChoice) {
        Residual residual{point.line, point.sig3, point.sig1 - curve.sig1(point.sig3), {}, point.type};
        residual.leftOutByChoice = true;
        residuals.push_back(residual);
    }
    return residuals;
}

} // namespace tq
