/*
 * Puts Barton-Bandis in the criteria registry. A remembered plot keeps its three values in the
 * order JRC, JCS, phi_r, and JointOf turns them back into a joint for the legend, the parameter
 * text and the shear curve. Each input box and the fit's given JCS are checked through
 * CheckBartonBandis. The fit solves for JRC and phi_r and hands back values in that same order, so
 * it can be plotted like a typed entry. BartonBandisCriterion builds the entry once and hands out
 * that one copy.
 */
#include "core/criteria/barton_bandis/barton_bandis_entry.h"

#include "core/criteria/barton_bandis.h"
#include "core/criteria/registry/plot_texts.h"
#include "core/criteria/shear_fit.h"
#include "core/text/numeric_text.h"

namespace tq {

namespace {

// Reads values[0..2] unchecked, so the plot must hold at least three values in the order of
// entry.inputs.
BartonBandis JointOf(const RememberedPlot& plot)
{
    return {plot.values[0], plot.values[1], plot.values[2]};
}

// Each input alone, in the order CheckBartonBandis refuses them.
std::optional<Message> Check(BartonBandis joint)
{
    return CheckBartonBandis(joint);
}

std::string LegendText(const RememberedPlot& plot, StressUnit unit)
{
    const BartonBandis joint = JointOf(plot);
    const std::string unitName(StressUnitName(unit));
    std::string text = "Barton-Bandis JRC " + Shown(joint.jrc) + ", JCS " + Shown(StressText(plot, joint.jcs, unit)) +
                       " " + unitName + ", \u03c6r " + Shown(joint.phiR) + "\u00b0";
    // Every rough joint meets the cap towards sigma_n = 0; the legend says up to where.
    if (const auto cap = BartonBandisCapBelow(joint))
        text += " (70\u00b0 below \u03c3n " + Shown(StressText(plot, RoundToSignificant(*cap, 5), unit)) + " " + unitName + ")";
    return text;
}

// JRC and phi_r fitted with JCS given: tau and sigma_n alone cannot tell JCS from phi_r.
CriterionShearFit ShearFit()
{
    CriterionShearFit fit;
    fit.step = "fit-barton-bandis";
    fit.option = "fit-bb";
    fit.valueForm = "JCS";
    fit.help = "fit Barton-Bandis with JCS given to the shear data: prints Tests, JRC,\n"
               "JCS, Residual friction angle, r2, Standard error and Left out, then\n"
               "plots it as --barton-bandis; JRC and the angle are followed by NAME\n"
               "SE, NAME 95% low and NAME 95% high";
    fit.valuesNeeded = "JCS, a number above 0";
    // JRC and phi_r are set to 0, within their ranges, so only the JCS value can be refused.
    fit.given = {{"JCS", true, [](double v) { return Check({0, v, 0}); }}};
    fit.fit = [](const ShearTests& tests, const std::vector<double>& given) -> FitOutcome<FittedShear> {
        // given.at(0) is the one JCS that fit.given asks for.
        FitOutcome<BartonBandisFit> outcome = FitBartonBandis(tests, given.at(0));
        if (const Message* refusal = std::get_if<Message>(&outcome))
            return *refusal;
        const BartonBandisFit& fit = std::get<BartonBandisFit>(outcome);
        const BartonBandis& joint = fit.joint;
        // JCS comes back marked not fitted and with no spread, since it was given. The last triple
        // is the plot's values in JointOf order.
        return FittedShear{{{"JRC", ShearFitValue::Unit::None, joint.jrc, true, fit.jrcSpread},
                            {"JCS", ShearFitValue::Unit::Stress, joint.jcs, false, {}},
                            {"Residual friction angle", ShearFitValue::Unit::Degrees, joint.phiR, true, fit.phiRSpread}},
                           fit.quality,
                           {joint.jrc, joint.jcs, joint.phiR}};
    };
    return fit;
}

CriterionEntry MakeEntry()
{
    CriterionEntry entry;
    entry.name = "barton-bandis";
    entry.dataName = "barton-bandis";
    entry.title = kBartonBandisTitle;
    entry.plotCommand = "Plot Barton-Bandis";
    entry.store = CriterionStore::Values;
    entry.inputs = {
        {"JRC", false, [](double v) { return Check({v, 1, 0}); }},
        {"JCS", true, [](double v) { return Check({0, v, 0}); }},
        {"\u03c6r", false, [](double v) { return Check({0, 1, v}); }},
    };
    entry.legendText = LegendText;
    entry.parameters = [](const RememberedPlot& plot) {
        const BartonBandis joint = JointOf(plot);
        return "JRC=" + NumberText(joint.jrc) + " JCS=" + NumberText(joint.jcs) + " phir=" + NumberText(joint.phiR);
    };
    entry.shearCurve = [](const RememberedPlot& plot) { return BartonBandisCurve(JointOf(plot)); };
    entry.options = {{"barton-bandis", "JRC,JCS,PHIR",
                      "Barton-Bandis of a joint: roughness JRC (0 to 20), wall strength JCS\n"
                      "(above 0) and residual friction angle PHIR (0 to 50°), drawn in the\n"
                      "shear view (--view shear); the angle is capped at 70°",
                      CriterionOption::Use::Plot, {}, "three values JRC,JCS,PHIR", {}, {}}};
    entry.shearFit = ShearFit();
    return entry;
}

} // namespace

const CriterionEntry& BartonBandisCriterion()
{
    // A function-local static is built on the first call, once, even when several threads call at
    // the same time.
    static const CriterionEntry entry = MakeEntry();
    return entry;
}

} // namespace tq
