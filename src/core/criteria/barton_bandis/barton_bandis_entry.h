#pragma once
// Barton-Bandis in the registry: JRC, JCS and phi_r of its own, drawn in the shear view alone.

#include "core/criteria/registry/criterion_entry.h"

namespace tq {

const CriterionEntry& BartonBandisCriterion();

} // namespace tq
