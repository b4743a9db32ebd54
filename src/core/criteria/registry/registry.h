#pragma once
// The registry of criteria: every criterion the program draws, in the order the command line's
// help lists their options.

#include "core/criteria/registry/criterion_entry.h"

#include <string_view>
#include <vector>

namespace tq {

const std::vector<const CriterionEntry*>& Criteria();

// The entry a project names; nothing for a name of no criterion.
const CriterionEntry* CriterionNamed(std::string_view name);

} // namespace tq
