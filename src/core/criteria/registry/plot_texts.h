#pragma once
// How the entries read a remembered plot's boxes and write its numbers, for the legend, the chart
// data and the views.

#include "core/criteria/parameter_boxes.h"
#include "core/criteria/registry/remembered_plot.h"
#include "core/units/stress_unit.h"

#include <string>

namespace tq {

// A box as the plot found it.
const std::string& BoxOf(const RememberedPlot& plot, ParameterBox box);

// A box's number as the program writes numbers ("4.0", "-0" and "1e2" as 4, 0 and 100); a text
// that is no number as it stands.
std::string BoxNumberText(const RememberedPlot& plot, ParameterBox box);
// A box's number; NaN for a text that is no number.
double BoxNumber(const RememberedPlot& plot, ParameterBox box);

// To 5 significant digits.
std::string FiveDigits(double value);

// Typed numbers as a reader expects them: a true minus sign.
std::string Shown(const std::string& text);
std::string Shown(double value);

// A stress of the plot as the chart's unit gives it: the text typed, in the unit it was typed in.
std::string StressText(const RememberedPlot& plot, ParameterBox box, StressUnit unit);
std::string StressText(const RememberedPlot& plot, double value, StressUnit unit);

// ", T 5" after a legend's words; nothing for a cutoff of zero, the criterion's own foot.
std::string CutoffText(const std::string& cutoff);

// The boxes of a remembered plot, read as its drawing read them; writes go nowhere.
class PlotBoxes final : public ParameterBoxes {
public:
    explicit PlotBoxes(const RememberedPlot& plot) : plot_(plot) {}
    std::string text(ParameterBox box) const override { return BoxOf(plot_, box); }
    void setText(ParameterBox, const std::string&) override {}

private:
    const RememberedPlot& plot_;
};

} // namespace tq
