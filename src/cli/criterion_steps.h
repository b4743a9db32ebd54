#pragma once
// The steps that plot a criterion: a registered criterion's option, as its entry says (--mc,
// --hb, ...), and the rock mass window's --ghb and --ghb-mc with the settings given before them.

#include "cli/run_steps.h"

#include <QString>
#include <QStringList>

namespace tq::cli {

StepOutcome RunCriterion(Run& run, const CriterionEntry& criterion, const CriterionOption& option,
                         const QStringList& parts);
StepOutcome RunRockMass(Run& run, const RockMassTexts& texts);
StepOutcome RunRockMassEquivalentMc(Run& run, const RockMassTexts& texts);

} // namespace tq::cli
