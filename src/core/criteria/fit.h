#pragma once
// Fits of the two criteria to test points, with the quality of each fit. Mohr-Coulomb is the
// ordinary least-squares line sigma1 = R + K*sigma3. Hoek-Brown is fitted either by the classic
// linear regression of (sigma1 - sigma3)^2 on sigma3, or by least squares on sigma1 itself, with
// sigma-ci fitted or held at a known value. Each fit carries its parameters' standard errors and
// 95 % intervals, its curve for the bands, and its residuals. A fit the points cannot carry is
// refused with a message titled "Fit" instead of a result.

#include "core/criteria/fit_statistics.h"
#include "core/criteria/mohr_coulomb.h"
#include "core/points/point_selection.h"
#include "core/text/message.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tq {

inline constexpr const char* kFitTitle = "Fit";

enum class FitCriterion { MohrCoulomb, HoekBrown };

struct MohrCoulombFit {
    std::size_t points = 0;
    LeftOut leftOut;
    std::vector<std::size_t> leftOutByChoice; // lines
    double strength = 0; // R, the intercept
    double factor = 0;   // K, the slope
    // What "Plot MC" derives from R and K as the boxes will hold them (rounded to 4 decimals), so
    // that the window shows the cohesion and friction angle the plot will write.
    MohrCoulombAngles angles{};
    double r2 = 0;
    // The standard error of sigma1, sqrt(sum of squared residuals / (n - 2)); a line through two
    // points has none, and no spreads either.
    std::optional<double> standardError;
    // R and K from the least-squares line; c = R / (2 sqrt K) and phi = asin((K - 1) / (K + 1))
    // (degrees) from them by the delta method.
    std::optional<Spread> strengthSpread;
    std::optional<Spread> factorSpread;
    std::optional<Spread> cohesionSpread;
    std::optional<Spread> frictionAngleSpread;
    FitCurve curve;
    std::vector<Residual> residuals;
};

enum class HoekBrownMethod { LinearRegression, LeastSquares };

struct HoekBrownOptions {
    HoekBrownMethod method = HoekBrownMethod::LinearRegression;
    // A known sigma-ci, held while m (and s, where it is free) are fitted; nothing: fitted too.
    std::optional<double> heldUcs;
    // Nothing: s is fitted too, which only a held sigma-ci allows (sigma1 depends on sigma-ci, m
    // and s only through m*sigma-ci and s*sigma-ci^2).
    std::optional<double> fixedS = 1.0;
    // The solver's budget of evaluations of the residuals; it gives up, and the fit is refused,
    // beyond it.
    int maxEvaluations = 400;
    // Asked before each evaluation of the least-squares residuals with how many were made so far,
    // so that a window can show how far the fit is; false stops the solver and refuses the fit
    // (kFitStopped), as when a newer fit has taken its place. Nothing: the fit goes on.
    std::function<bool(int evaluations)> proceed;
    ResidualsKept residuals = ResidualsKept::All;
};

inline constexpr const char* kFitStopped = "the fit was stopped";

struct HoekBrownFit {
    std::size_t points = 0;
    LeftOut leftOut;
    std::vector<std::size_t> leftOutByChoice; // lines
    double ucs = 0; // sigma-ci
    double m = 0;
    double s = 1;
    bool ucsHeld = false;
    bool sFitted = false;
    // r^2 of sigma1 against sigma3 + ucs*sqrt(m*sigma3/ucs + s), the same for both methods so
    // that they can be compared.
    double r2 = 0;
    // "r2 linear": r^2 of the straight-line regression of (sigma1 - sigma3)^2 on sigma3 itself, the
    // figure papers and lab reports quote; only the linear method has one.
    std::optional<double> linearR2;
    int iterations = 0; // of the least-squares solver; 0 for the linear method
    // Of the fitted values only: a held sigma-ci and a fixed s have none. From the regression's
    // intercept and slope by the delta method, or from the least-squares covariance.
    std::optional<Spread> ucsSpread;
    std::optional<Spread> mSpread;
    std::optional<Spread> sSpread;
    FitCurve curve;
    std::vector<Residual> residuals;
};

template <typename Fit>
using FitOutcome = std::variant<Fit, Message>;

FitOutcome<MohrCoulombFit> FitMohrCoulomb(const SelectedPoints& points, ResidualsKept kept = ResidualsKept::All);
FitOutcome<HoekBrownFit> FitHoekBrown(const SelectedPoints& points, const HoekBrownOptions& options);

// The mean sigma1 of the uniaxial tests (sigma3 = 0) among the points: sigma-ci as they give it.
// Nothing without one.
std::optional<double> MeanUniaxialStrength(const SelectedPoints& points);

// sigma1 of the Hoek-Brown curve at sigma3, with the root taken as 0 where its argument is
// negative (the curve then gives sigma1 = sigma3).
double HoekBrownSig1(double sig3, double ucs, double m, double s);

// A fitted value as the program writes it into a box or on the command line: NumberText of the
// value rounded to 4 decimals.
std::string FitValueText(double value);

} // namespace tq
