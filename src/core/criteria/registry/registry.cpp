/*
 * Lists the five criterion entries and finds one by the name a project stores.
 */
#include "core/criteria/registry/registry.h"

#include "core/criteria/barton_bandis/barton_bandis_entry.h"
#include "core/criteria/generalized_hoek_brown/rock_mass_entry.h"
#include "core/criteria/hoek_brown/hoek_brown_entry.h"
#include "core/criteria/mohr_coulomb/mohr_coulomb_entry.h"
#include "core/criteria/power_curve/power_curve_entry.h"

namespace tq {

const std::vector<const CriterionEntry*>& Criteria()
{
    // Each pointer is to an entry held in a function-local static, so the list stays valid for the
    // program's life.
    static const std::vector<const CriterionEntry*> criteria{
        &MohrCoulombCriterion(),
        &HoekBrownCriterion(),
        &RockMassCriterion(),
        &BartonBandisCriterion(),
        &PowerCurveCriterion(),
    };
    return criteria;
}

const CriterionEntry* CriterionNamed(std::string_view name)
{
    // Returns the first entry whose name matches, in list order.
    for (const CriterionEntry* entry : Criteria())
        if (entry->name == name)
            return entry;
    return nullptr;
}

} // namespace tq
