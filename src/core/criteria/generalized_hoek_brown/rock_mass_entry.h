#pragma once
// The generalized Hoek-Brown rock mass in the registry: a rock mass and its cutoff from the rock
// mass window, plotted by its Plot.

#include "core/criteria/registry/criterion_entry.h"

namespace tq {

const CriterionEntry& RockMassCriterion();

} // namespace tq
