#pragma once
// The fits of the points loaded so far, --fit-mc and --fit-hb: each reports its values, types
// them into the boxes and plots as --mc and --hb do, with its bands where asked.

#include "cli/run_steps.h"

namespace tq::cli {

StepOutcome RunFitMohrCoulomb(Run& run, const FitSettings& settings);
StepOutcome RunFitHoekBrown(Run& run, const FitSettings& settings);
// The fits of the shear data, --fit-bb JCS, --fit-power and --fit-mc-shear: each reports its
// values with their spreads and plots what it fitted.
StepOutcome RunFitBartonBandis(Run& run, const FitSettings& settings, double jcs);
StepOutcome RunFitPowerCurve(Run& run, const FitSettings& settings);
StepOutcome RunFitMohrCoulombShear(Run& run, const FitSettings& settings);

} // namespace tq::cli
