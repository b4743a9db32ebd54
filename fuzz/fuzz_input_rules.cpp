// The change checks of the boxes on any text. The window runs a check again on the text the check
// itself writes, so each must settle: its replacement passes at the second run. No check may
// throw, and a maximum the checks let stand must give axis labels a tension cutoff can use.

#include "core/chart/chart.h"
#include "core/document/input_rules.h"
#include "core/text/numeric_text.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

void CheckMessage(const tq::Message& message)
{
    TQ_FUZZ_CHECK(!message.text.empty());
    TQ_FUZZ_CHECK(!message.title.empty());
}

// Runs a check, and once more on its replacement, which must then stand.
template <typename Check>
void CheckSettles(Check check, const std::string& text)
{
    const std::optional<tq::CheckOutcome> first = check(text);
    if (!first)
        return;
    CheckMessage(first->message);
    if (!first->replacement)
        return;
    const std::optional<tq::CheckOutcome> second = check(*first->replacement);
    TQ_FUZZ_CHECK(!second || !second->replacement);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int shift = input.ConsumeIntegralInRange(0, tq::chart::kMaxAxisShift);
    const std::string sig1MaxText = input.ConsumeRandomLengthString(40);
    const std::string sig3MaxText = input.ConsumeRandomLengthString(40);
    const bool minFromLabels = input.ConsumeBool();
    const float anyMinSig3 = input.ConsumeFloatingPointInRange(std::numeric_limits<float>::lowest(), 0.0f);
    const std::string text = input.ConsumeRemainingBytesAsString();

    CheckSettles(tq::CheckStrengthFactor, text);
    CheckSettles(tq::CheckSaai, text);

    // A refused maximum is replaced by "0", which must stand at any axis position.
    for (const auto maximum : {tq::ChartMaximum::Sig1, tq::ChartMaximum::Sig3}) {
        for (const std::string* typed : {&sig1MaxText, &sig3MaxText, &text}) {
            const std::optional<tq::Message> refusal = tq::CheckMaximum(maximum, *typed, shift);
            TQ_FUZZ_CHECK(refusal.has_value() || !tq::IsRefusedMaximum(*typed));
            if (refusal) {
                CheckMessage(*refusal);
                for (int position = 0; position <= tq::chart::kMaxAxisShift; ++position)
                    TQ_FUZZ_CHECK(!tq::CheckMaximum(maximum, "0", position));
            }
        }
    }

    // The left end of the sigma-3 axis as the document takes it: from the labels of maxima that
    // their checks let stand.
    float minSig3 = anyMinSig3;
    if (minFromLabels) {
        if (tq::CheckMaximum(tq::ChartMaximum::Sig1, sig1MaxText, shift) ||
            tq::CheckMaximum(tq::ChartMaximum::Sig3, sig3MaxText, shift))
            return 0;
        const tq::AxisLabels labels = tq::UpdateAxisLabels(sig1MaxText, sig3MaxText, shift);
        TQ_FUZZ_CHECK(std::isfinite(labels.minSig3));
        TQ_FUZZ_CHECK(labels.minSig3 <= 0);
        minSig3 = labels.minSig3;
    }
    CheckSettles([minSig3](const std::string& typed) { return tq::CheckTensionCutoff(typed, minSig3); }, text);
    return 0;
}
