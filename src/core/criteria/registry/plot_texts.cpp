/*
 * Reads a remembered plot's box texts, indexed by the ParameterBox value, and formats numbers and
 * stresses for legends and chart data.
 */
#include "core/criteria/registry/plot_texts.h"

#include "core/text/numeric_text.h"

#include <limits>

namespace tq {

const std::string& BoxOf(const RememberedPlot& plot, ParameterBox box)
{
    return plot.boxes[static_cast<std::size_t>(box)];
}

std::string BoxNumberText(const RememberedPlot& plot, ParameterBox box)
{
    const std::string& text = BoxOf(plot, box);
    // StrictNumber throws NumericError on a text that is no number; the text is then returned as
    // typed.
    try {
        return NumberText(StrictNumber(text));
    } catch (const NumericError&) {
        return text;
    }
}

double BoxNumber(const RememberedPlot& plot, ParameterBox box)
{
    try {
        return StrictNumber(BoxOf(plot, box));
    } catch (const NumericError&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

std::string FiveDigits(double value)
{
    return NumberText(RoundToSignificant(value, 5));
}

std::string Shown(const std::string& text)
{
    // Only a leading minus is replaced, and an empty text stays empty.
    if (!text.empty() && text.front() == '-')
        return "\u2212" + text.substr(1);
    return text;
}

std::string Shown(double value)
{
    return Shown(NumberText(value));
}

std::string StressText(const RememberedPlot& plot, ParameterBox box, StressUnit unit)
{
    return ConvertedStressText(BoxOf(plot, box), plot.unit, unit);
}

std::string StressText(const RememberedPlot& plot, double value, StressUnit unit)
{
    // The value is written as text first, so it converts the way a typed stress would.
    return ConvertedStressText(NumberText(value), plot.unit, unit);
}

std::string CutoffText(const std::string& cutoff)
{
    if (cutoff.empty() || LeadingNumber(cutoff) == 0)
        return {};
    return ", T " + Shown(cutoff);
}

} // namespace tq
