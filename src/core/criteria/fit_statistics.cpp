#include "core/criteria/fit_statistics.h"

#include "core/criteria/student_t.h"
#include "core/memory/large_pages.h"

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

// The curve and its gradient in each form. FitCurve::mean and gradient choose the form at each
// call; the residuals choose it once for all the tests.
template <FitCurve::Form F>
double MeanIn(const FitCurve& curve, double sig3)
{
    if constexpr (F == FitCurve::Form::Line) {
        return curve.theta[0] + curve.theta[1] * sig3;
    } else if constexpr (F == FitCurve::Form::Slope) {
        return curve.offset + curve.theta[0] * sig3;
    } else {
        const auto [ucs, m, s] = HoekBrownValues(curve);
        const double radicand = m * ucs * sig3 + s * ucs * ucs;
        return sig3 + (radicand > 0 ? std::sqrt(radicand) : 0.0);
    }
}

template <FitCurve::Form F>
CurveGradient GradientIn(const FitCurve& curve, double sig3)
{
    if constexpr (F == FitCurve::Form::Line) {
        return {{1.0, sig3, 0.0}, 2};
    } else if constexpr (F == FitCurve::Form::Slope) {
        return {{sig3, 0.0, 0.0}, 1};
    } else {
        const auto [ucs, m, s] = HoekBrownValues(curve);
        const double radicand = m * ucs * sig3 + s * ucs * ucs;
        // Where the root is taken as 0 the curve does not move with the parameters.
        const double half = radicand > 0 ? 0.5 / std::sqrt(radicand) : 0.0;
        const std::array<double, 3> all{half * (m * sig3 + 2 * s * ucs), half * ucs * sig3, half * ucs * ucs};
        CurveGradient g;
        for (std::size_t k = 0; k < 3; ++k)
            if (curve.hoekBrownFree[k])
                g.values[g.size++] = all[k];
        return g;
    }
}

// gᵀ (JᵀJ)⁻¹ g for P parameters, added up in the order FitCurve::quadraticForm adds them, so that
// both give the same bits.
template <std::size_t P>
double QuadraticFormOf(const std::vector<double>& unscaledCovariance, const CurveGradient& g)
{
    double sum = 0;
    for (std::size_t i = 0; i < P; ++i)
        for (std::size_t j = 0; j < P; ++j)
            sum += g.values[i] * unscaledCovariance[i * P + j] * g.values[j];
    return sum;
}

// The residuals of the tests fitted, each made in its place (one put together aside and copied
// in stalls on its parts at a million tests); where only outliers are kept, the others are made
// in the place after the last kept and given up.
template <FitCurve::Form F, std::size_t P>
void AddFitted(std::vector<Residual>& residuals, const FitCurve& curve, const SelectedPoints& points, bool studentize,
               ResidualsKept kept)
{
    const double dofLeft = double(curve.degreesOfFreedom() - 1);
    for (std::size_t i = 0; i < points.count(); ++i) {
        const double sig3 = points.sig3[i];
        const double mean = MeanIn<F>(curve, sig3);
        Residual& residual = residuals.emplace_back();
        residual.line = points.lines[i];
        residual.sig3 = sig3;
        residual.type = points.types[i];
        residual.sig1Residual = points.sig1[i] - curve.toSigma1(sig3, mean);
        if (!studentize)
            continue;
        const double e = curve.observed(points.sig1[i], sig3) - mean;
        const double free = 1 - QuadraticFormOf<P>(curve.unscaledCovariance, GradientIn<F>(curve, sig3));
        const double without = (curve.residualSquares - e * e / free) / dofLeft;
        if (free > 1e-12 && without > 0) {
            const double t = e / std::sqrt(without * free);
            residual.studentizedValue = t;
            residual.studentizedKnown = true;
            residual.flagged = std::fabs(t) > kOutlierLimit;
        }
        if (kept == ResidualsKept::Outliers && !residual.flagged)
            residuals.pop_back();
    }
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
        return MeanIn<Form::Line>(*this, sig3);
    case Form::Slope:
        return MeanIn<Form::Slope>(*this, sig3);
    case Form::HoekBrown:
        return MeanIn<Form::HoekBrown>(*this, sig3);
    }
    return kNaN;
}

CurveGradient FitCurve::gradient(double sig3) const
{
    switch (form) {
    case Form::Line:
        return GradientIn<Form::Line>(*this, sig3);
    case Form::Slope:
        return GradientIn<Form::Slope>(*this, sig3);
    case Form::HoekBrown:
        return GradientIn<Form::HoekBrown>(*this, sig3);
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

std::vector<Residual> ResidualsOf(const FitCurve& curve, const SelectedPoints& points, ResidualsKept kept)
{
    const std::size_t count = points.count();
    std::vector<Residual> residuals;
    if (kept == ResidualsKept::All)
        ReserveLarge(residuals, count + points.leftOutByChoice.size());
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
    // Without studentized residuals none is an outlier.
    if (kept == ResidualsKept::Outliers && !studentize)
        return residuals;

    switch (curve.form) {
    case FitCurve::Form::Line:
        AddFitted<FitCurve::Form::Line, 2>(residuals, curve, points, studentize, kept);
        break;
    case FitCurve::Form::Slope:
        AddFitted<FitCurve::Form::Slope, 1>(residuals, curve, points, studentize, kept);
        break;
    case FitCurve::Form::HoekBrown:
        switch (curve.parameters()) {
        case 1:
            AddFitted<FitCurve::Form::HoekBrown, 1>(residuals, curve, points, studentize, kept);
            break;
        case 2:
            AddFitted<FitCurve::Form::HoekBrown, 2>(residuals, curve, points, studentize, kept);
            break;
        default:
            AddFitted<FitCurve::Form::HoekBrown, 3>(residuals, curve, points, studentize, kept);
        }
        break;
    }
    if (kept == ResidualsKept::Outliers)
        return residuals;
    for (const TestPoint& point : points.leftOutByChoice)
        residuals.push_back(Residual{.sig3 = point.sig3,
                                     .sig1Residual = point.sig1 - curve.sig1(point.sig3),
                                     .line = point.line,
                                     .type = point.type,
                                     .leftOutByChoice = true});
    return residuals;
}

} // namespace tq
