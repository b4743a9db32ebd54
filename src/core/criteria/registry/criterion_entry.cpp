#include "core/criteria/registry/criterion_entry.h"

namespace tq {

void ConvertCriterionValues(const CriterionEntry& criterion, std::vector<double>& values, StressUnit from, StressUnit to)
{
    if (criterion.convertValues) {
        criterion.convertValues(values, ConvertStress(1, from, to));
        return;
    }
    for (std::size_t i = 0; i < values.size() && i < criterion.inputs.size(); ++i)
        if (criterion.inputs[i].stress)
            values[i] = ConvertStress(values[i], from, to);
}

} // namespace tq
