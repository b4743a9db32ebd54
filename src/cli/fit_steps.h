#pragma once
// The fits of the points loaded so far, --fit-mc and --fit-hb: each reports its values, types
// them into the boxes and plots as --mc and --hb do, with its bands where asked.

#include "cli/run_steps.h"

namespace tq::cli {

StepOutcome RunFitMohrCoulomb(Run& run, const FitSettings& settings);
StepOutcome RunFitHoekBrown(Run& run, const FitSettings& settings);

} // namespace tq::cli
