/*
 * Turns fitted envelopes into band lines for the chart, works out Hoek-Brown bands by bootstrap,
 * and refits either criterion to the lower prediction bound. BandsOf passes a fit's curve to
 * DeltaBands over its own sigma3 range. BootstrapBands resamples the tests, refits each resample
 * with the caller's options and takes percentiles at each sigma3 step. The LowerBound fits feed
 * each step's predictionLow back in as test points, then clear what a fit to a curve cannot mean.
 * BandLines splits band points into four lines labelled with the fit's rounded values.
 */
#include "core/criteria/fit_bands.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace tq {

namespace {

// The value below which a share q of the sorted values lies, between neighbours linearly.
double Percentile(const std::vector<double>& sorted, double q)
{
    // With 5 sorted values and q = 0.025, position is 0.1, so the result is sorted[0] + 0.1 *
    // (sorted[1] - sorted[0]). BootstrapBands calls this only after at least one resample was
    // fitted, so sorted is never empty here.
    const double position = q * double(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(position));
    // The clamp covers q = 1, where position is exactly size - 1 and below + 1 would run past the
    // end.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (position - double(below)) * (sorted[above] - sorted[below]);
}

// The lower prediction bound as points to fit.
SelectedPoints LowerBoundPoints(const std::vector<BandPoint>& bands)
{
    SelectedPoints points;
    for (const BandPoint& band : bands)
        points.add(TestPoint{band.predictionLow, band.sig3, PointType::Other, 0});
    return points;
}

// A fit to a curve, not to tests: its spreads and residuals would say nothing.
template <typename Fit>
void ForgetSpread(Fit& fit)
{
    // An emptied curve has no count and no covariance, so hasSpread is false and BandsOf gives no
    // bands for it.
    fit.points = 0;
    fit.curve = FitCurve{};
    fit.residuals.clear();
}

std::vector<FitBandLine> LinesOf(FitCriterion criterion, const std::string& parameters,
                                 const std::vector<BandPoint>& bands)
{
    using Limit = FitBandLine::Limit;
    std::vector<FitBandLine> lines;
    // This order is the one the header promises: confidence low and high, then prediction low and
    // high.
    for (const Limit limit : {Limit::ConfidenceLow, Limit::ConfidenceHigh, Limit::PredictionLow, Limit::PredictionHigh}) {
        FitBandLine line{criterion, limit, parameters, {}};
        line.curve.reserve(bands.size());
        for (const BandPoint& band : bands) {
            const double sig1 = limit == Limit::ConfidenceLow    ? band.confidenceLow
                                : limit == Limit::ConfidenceHigh ? band.confidenceHigh
                                : limit == Limit::PredictionLow  ? band.predictionLow
                                                                 : band.predictionHigh;
            line.curve.push_back({band.sig3, sig1});
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

std::vector<FitBandLine> BandLines(const MohrCoulombFit& fit, const std::vector<BandPoint>& bands)
{
    // FitValueText rounds to 4 decimals, so the label matches the values the boxes hold.
    return LinesOf(FitCriterion::MohrCoulomb, "R=" + FitValueText(fit.strength) + " K=" + FitValueText(fit.factor), bands);
}

std::vector<FitBandLine> BandLines(const HoekBrownFit& fit, const std::vector<BandPoint>& bands)
{
    return LinesOf(FitCriterion::HoekBrown,
                   "UCS=" + FitValueText(fit.ucs) + " m=" + FitValueText(fit.m) + " s=" + FitValueText(fit.s), bands);
}

std::string BandLineName(FitCriterion criterion, FitBandLine::Limit limit)
{
    std::string name = criterion == FitCriterion::MohrCoulomb ? "mohr-coulomb" : "hoek-brown";
    switch (limit) {
    case FitBandLine::Limit::ConfidenceLow:
        return name + "-confidence-low";
    case FitBandLine::Limit::ConfidenceHigh:
        return name + "-confidence-high";
    case FitBandLine::Limit::PredictionLow:
        return name + "-prediction-low";
    case FitBandLine::Limit::PredictionHigh:
        return name + "-prediction-high";
    }
    return name;
}

std::vector<BandPoint> BandsOf(const FitCurve& curve)
{
    return DeltaBands(curve, curve.sig3Low, curve.sig3High, kBandSteps);
}

std::variant<std::vector<BandPoint>, Message> BootstrapBands(const SelectedPoints& points, const HoekBrownOptions& options,
                                                             const HoekBrownFit& fit, const BootstrapOptions& bootstrap)
{
    const std::size_t n = points.count();
    const std::size_t p = fit.curve.parameters();
    // With n <= p the widening factor sqrt(n / (n - p)) would divide by zero or turn negative.
    if (n <= p || bootstrap.resamples < 1)
        return Message{"the bootstrap needs more tests than the fit has parameters", kFitTitle};
    // The residuals of sigma1 about the fit, centred, and widened for the parameters fitted.
    std::vector<double> residuals(n);
    double mean = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // These residuals are taken in sigma1 even when the fit used the linear method.
        residuals[i] = points.sig1[i] - HoekBrownSig1(points.sig3[i], fit.ucs, fit.m, fit.s);
        mean += residuals[i];
    }
    mean /= double(n);
    // For example, n = 10 and p = 2 give widen = sqrt(10 / 8), about 1.118.
    const double widen = std::sqrt(double(n) / double(n - p));
    for (double& residual : residuals)
        residual = (residual - mean) * widen;

    std::mt19937_64 random(bootstrap.seed);
    // Indices by the generator's own numbers: the distributions of the standard library may
    // differ between library builds, the generator does not.
    auto draw = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    const double from = fit.curve.sig3Low;
    const double to = fit.curve.sig3High;
    std::vector<std::vector<double>> curves(kBandSteps + 1);
    std::vector<std::vector<double>> predicted(kBandSteps + 1);
    int fitted = 0;
    for (int b = 0; b < bootstrap.resamples; ++b) {
        SelectedPoints resample;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = draw(n);
            resample.add(TestPoint{points.sig1[k], points.sig3[k], points.types[k], points.lines[k]});
        }
        // A resample that is refused, for example one whose points cannot carry the fit, adds
        // nothing to the percentiles.
        const FitOutcome<HoekBrownFit> outcome = FitHoekBrown(resample, options);
        const HoekBrownFit* again = std::get_if<HoekBrownFit>(&outcome);
        if (!again)
            continue;
        ++fitted;
        for (int step = 0; step <= kBandSteps; ++step) {
            const double sig3 = step == kBandSteps ? to : from + (to - from) * step / kBandSteps;
            const double sig1 = HoekBrownSig1(sig3, again->ucs, again->m, again->s);
            curves[std::size_t(step)].push_back(sig1);
            // Each step draws its own residual, independently of the other steps.
            predicted[std::size_t(step)].push_back(sig1 + residuals[draw(n)]);
        }
    }
    // With 1000 resamples, 499 fitted are refused and 500 are enough.
    if (2 * fitted < bootstrap.resamples)
        return Message{"only " + std::to_string(fitted) + " of " + std::to_string(bootstrap.resamples) +
                           " bootstrap resamples could be fitted: too few for bands",
                       kFitTitle};

    // For a confidence level of 0.95 this gives 0.025, the share cut from each tail.
    const double lowShare = (1 - kConfidenceLevel) / 2;
    std::vector<BandPoint> bands;
    bands.reserve(kBandSteps + 1);
    for (int step = 0; step <= kBandSteps; ++step) {
        std::vector<double>& curve = curves[std::size_t(step)];
        std::vector<double>& prediction = predicted[std::size_t(step)];
        std::sort(curve.begin(), curve.end());
        std::sort(prediction.begin(), prediction.end());
        const double sig3 = step == kBandSteps ? to : from + (to - from) * step / kBandSteps;
        // The middle sigma1 comes from the original fit, not from the resampled curves.
        bands.push_back({sig3, HoekBrownSig1(sig3, fit.ucs, fit.m, fit.s), Percentile(curve, lowShare),
                         Percentile(curve, 1 - lowShare), Percentile(prediction, lowShare),
                         Percentile(prediction, 1 - lowShare)});
    }
    return bands;
}

FitOutcome<MohrCoulombFit> LowerBoundMohrCoulomb(const std::vector<BandPoint>& bands)
{
    FitOutcome<MohrCoulombFit> outcome = FitMohrCoulomb(LowerBoundPoints(bands));
    if (auto* fit = std::get_if<MohrCoulombFit>(&outcome)) {
        ForgetSpread(*fit);
        // The standard error and the spreads would come from the scatter of band points about the
        // refit, not from tests.
        fit->standardError.reset();
        fit->strengthSpread = fit->factorSpread = fit->cohesionSpread = fit->frictionAngleSpread = std::nullopt;
    }
    return outcome;
}

FitOutcome<HoekBrownFit> LowerBoundHoekBrown(const std::vector<BandPoint>& bands, const HoekBrownOptions& options)
{
    FitOutcome<HoekBrownFit> outcome = FitHoekBrown(LowerBoundPoints(bands), options);
    if (auto* fit = std::get_if<HoekBrownFit>(&outcome)) {
        ForgetSpread(*fit);
        fit->ucsSpread = fit->mSpread = fit->sSpread = std::nullopt;
    }
    return outcome;
}

} // namespace tq
