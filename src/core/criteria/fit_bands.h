#pragma once
// The 95 % bands of a fitted envelope over the sigma3 range of its tests, by the delta method or,
// for a Hoek-Brown fit, by a seeded bootstrap; and the characteristic "lower bound" envelope: the
// same criterion fitted to the lower prediction bound.

#include "core/chart/chart.h"
#include "core/criteria/fit.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tq {

// The bands are worked out at this many steps across the tests' sigma3 range.
inline constexpr int kBandSteps = 200;

// The delta-method bands of a fit from its lowest to its highest sigma3; empty without spread
// (a fit with no degrees of freedom, or all tests at one sigma3).
std::vector<BandPoint> BandsOf(const FitCurve& curve);

struct BootstrapOptions {
    std::uint64_t seed = 1;
    int resamples = 1000;
};

// The bands of a Hoek-Brown fit from `resamples` resamples of its tests drawn with replacement
// (std::mt19937_64 from `seed`, so a seed gives the same bands run to run), each fitted as the
// fit was. At each sigma3 the confidence band runs between the 2.5 and 97.5 percentiles of the
// resampled curves, the prediction band between those of a resampled curve plus a residual of
// the fit drawn at random (centred and scaled by sqrt(n / (n - p))). Resamples that cannot be
// fitted are passed over; when fewer than half could be fitted the bootstrap is refused.
std::variant<std::vector<BandPoint>, Message> BootstrapBands(const SelectedPoints& points, const HoekBrownOptions& options,
                                                             const HoekBrownFit& fit, const BootstrapOptions& bootstrap);

// The criterion fitted to the lower 95 % prediction bound at each step of `bands`: a fit's values,
// with no spread or residuals of its own. Refused as any fit when the bound cannot carry it.
FitOutcome<MohrCoulombFit> LowerBoundMohrCoulomb(const std::vector<BandPoint>& bands);
FitOutcome<HoekBrownFit> LowerBoundHoekBrown(const std::vector<BandPoint>& bands, const HoekBrownOptions& options);

// One of the four limits of a fit's bands as a line for the chart, with the fit it belongs to.
struct FitBandLine {
    enum class Limit { ConfidenceLow, ConfidenceHigh, PredictionLow, PredictionHigh };
    FitCriterion criterion = FitCriterion::MohrCoulomb;
    Limit limit = Limit::ConfidenceLow;
    // The fitted values as the chart data names them: "R=128.2122 K=4.6698", "UCS=121.2291 m=11.6796 s=1".
    std::string parameters;
    std::vector<StressPoint> curve;
    friend bool operator==(const FitBandLine&, const FitBandLine&) = default;
};

// The four lines of the bands: confidence low and high, then prediction low and high.
std::vector<FitBandLine> BandLines(const MohrCoulombFit& fit, const std::vector<BandPoint>& bands);
std::vector<FitBandLine> BandLines(const HoekBrownFit& fit, const std::vector<BandPoint>& bands);

// "mohr-coulomb-confidence-low" ... "hoek-brown-prediction-high".
std::string BandLineName(FitCriterion criterion, FitBandLine::Limit limit);

} // namespace tq
