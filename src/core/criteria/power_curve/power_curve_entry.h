#pragma once
// The power curve in the registry: a, b, c and d of its own, drawn in the shear view alone.

#include "core/criteria/registry/criterion_entry.h"

namespace tq {

const CriterionEntry& PowerCurveCriterion();

} // namespace tq
