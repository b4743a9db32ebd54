#pragma once
// The fits of the points loaded so far, --fit-mc and --fit-hb: each reports its values, types
// them into the boxes and plots as --mc and --hb do, with its bands where asked.

#include "cli/run_steps.h"

namespace tq::cli {

StepOutcome RunFitMohrCoulomb(Run& run, const FitSettings& settings);
StepOutcome RunFitHoekBrown(Run& run, const FitSettings& settings);
// A fit of the shear data as the criterion's entry gives it (--fit-bb JCS, --fit-power,
// --fit-mc-shear): reports its values with their spreads, then plots what it fitted.
StepOutcome RunShearFit(Run& run, const CriterionEntry& criterion, const FitSettings& settings,
                        const std::vector<double>& given);

} // namespace tq::cli
