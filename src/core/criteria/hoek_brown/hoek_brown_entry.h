#pragma once
// Hoek-Brown in the registry: the main panel's UCS, m, s and cutoff, plotted by Plot HB.

#include "core/criteria/registry/criterion_entry.h"

namespace tq {

const CriterionEntry& HoekBrownCriterion();

} // namespace tq
