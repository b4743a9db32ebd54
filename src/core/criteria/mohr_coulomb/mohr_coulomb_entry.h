#pragma once
// Mohr-Coulomb in the registry: the main panel's R, K, Saai and cutoff, plotted by Plot MC.

#include "core/criteria/registry/criterion_entry.h"

namespace tq {

const CriterionEntry& MohrCoulombCriterion();

} // namespace tq
