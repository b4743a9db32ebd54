#pragma once
// The steps that type a criterion's values into its boxes and plot it: --mc, --hb, --ghb and
// --ghb-mc.

#include "cli/run_steps.h"

#include <QString>
#include <QStringList>

namespace tq::cli {

StepOutcome RunMohrCoulomb(Run& run, const QStringList& parts);
StepOutcome RunHoekBrown(Run& run, const QStringList& parts);
StepOutcome RunRockMass(Run& run, const RockMassTexts& texts);
StepOutcome RunRockMassEquivalentMc(Run& run, const RockMassTexts& texts);

} // namespace tq::cli
