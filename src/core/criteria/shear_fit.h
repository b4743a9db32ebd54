#pragma once
// Fits of the joint criteria to direct-shear tests, by least squares on tau with the
// Levenberg–Marquardt solver: Barton-Bandis (JRC and phi_r, with JCS given), the power curve
// (a, b and c, with d = 0) and Mohr-Coulomb (c and phi). Barton-Bandis cannot take all three of
// its inputs from tau and sigma_n alone: phi_r and JCS trade off through phi_r + JRC log10 JCS,
// so JCS is given, as measured on the joint walls. Each fit reports its parameters with their
// standard errors and 95 % intervals (s² (JᵀJ)⁻¹ at the solution, Student's t for n - p), r² of
// tau, the standard error of tau, and the tests it used and left out; a fit the tests cannot
// carry is refused with a message titled "Fit".

#include "core/criteria/barton_bandis.h"
#include "core/criteria/fit.h"
#include "core/criteria/fit_statistics.h"
#include "core/criteria/power_curve.h"
#include "core/points/shear_points.h"

#include <cstddef>
#include <optional>

namespace tq {

struct ShearFitQuality {
    std::size_t points = 0;
    ShearLeftOut leftOut;
    double r2 = 0; // of tau, 1 - SSres / SStot
    // sqrt(sum of squared residuals / (n - p)); none without degrees of freedom.
    std::optional<double> standardError;
    int iterations = 0;
};

struct BartonBandisFit {
    BartonBandis joint; // JCS as given
    std::optional<Spread> jrcSpread;
    std::optional<Spread> phiRSpread;
    ShearFitQuality quality;
};

struct PowerCurveFit {
    PowerCurve curve; // d = 0
    std::optional<Spread> aSpread;
    std::optional<Spread> bSpread;
    std::optional<Spread> cSpread;
    ShearFitQuality quality;
};

struct ShearMohrCoulombFit {
    double cohesion = 0;
    double frictionAngle = 0; // degrees
    std::optional<Spread> cohesionSpread;
    std::optional<Spread> frictionAngleSpread;
    ShearFitQuality quality;
};

FitOutcome<BartonBandisFit> FitBartonBandis(const ShearTests& tests, double jcs);
FitOutcome<PowerCurveFit> FitPowerCurve(const ShearTests& tests);
FitOutcome<ShearMohrCoulombFit> FitMohrCoulombShear(const ShearTests& tests);

} // namespace tq
