/*
 * Converts a criterion's own values and their typed texts between stress units, either through the
 * entry's convertValues or through the stress flags of its inputs.
 */
#include "core/criteria/registry/criterion_entry.h"

#include "core/text/numeric_text.h"

namespace tq {

void ConvertCriterionValues(const CriterionEntry& criterion, std::vector<double>& values, StressUnit from, StressUnit to)
{
    if (criterion.convertValues) {
        // The factor is one old unit expressed in the new unit.
        criterion.convertValues(values, ConvertStress(1, from, to));
        return;
    }
    for (std::size_t i = 0; i < values.size() && i < criterion.inputs.size(); ++i)
        if (criterion.inputs[i].stress)
            values[i] = ConvertStress(values[i], from, to);
}

std::vector<std::string> CriterionTextsIn(const CriterionEntry& criterion, const std::vector<std::string>& texts,
                                          StressUnit from, StressUnit to)
{
    std::vector<std::string> converted = texts;
    if (from == to)
        return converted;
    bool allNumbers = true;
    std::vector<double> values;
    // A text that is no number counts as 0 here and stops the joint conversion below.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::optional<double> number = StrictNumberIfAny(texts[i]);
        allNumbers = allNumbers && number.has_value();
        values.push_back(number.value_or(0));
        if (i < criterion.inputs.size() && criterion.inputs[i].stress)
            converted[i] = ConvertedStressText(texts[i], from, to);
    }
    // Converted together only as a whole set: a criterion's conversion reads every one of them.
    if (!criterion.convertValues || !allNumbers || texts.size() != criterion.inputs.size())
        return converted;
    std::vector<double> together = values;
    ConvertCriterionValues(criterion, together, from, to);
    // Stress inputs keep their text conversion. Only the other inputs are rewritten, and only
    // where their value changed; for example, a power curve's a with b = 1 stays as typed.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (i >= criterion.inputs.size() || !criterion.inputs[i].stress)
            if (together[i] != values[i])
                converted[i] = ConvertedNumberText(texts[i], together[i]);
    return converted;
}

} // namespace tq
