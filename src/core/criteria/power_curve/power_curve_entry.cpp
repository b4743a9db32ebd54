/*
 * Registers the power curve as a criterion that keeps its own four values a, b, c and d in input
 * order. Each callback below turns plot.values back into a PowerCurve with CurveOf and defers to
 * the power_curve functions. The entry's checks, unit conversion, legend and chart-data texts
 * serve the panel and projects. shearCurve draws the curve in the shear view, and the shear fit
 * wraps FitPowerCurve into the registry's FittedShear form.
 */
#include "core/criteria/power_curve/power_curve_entry.h"

#include "core/criteria/power_curve.h"
#include "core/criteria/registry/plot_texts.h"
#include "core/criteria/shear_fit.h"
#include "core/text/numeric_text.h"

#include <cmath>

namespace tq {

namespace {

// Reads the first four values, so a plot must hold at least four.
PowerCurve CurveOf(const std::vector<double>& values)
{
    return {values[0], values[1], values[2], values[3]};
}

// Each input alone, in the order CheckPowerCurve refuses them.
std::optional<Message> Check(PowerCurve curve)
{
    return CheckPowerCurve(curve);
}

// a, b and c fitted with d = 0: d only shifts the curve along sigma_n, which c's shift of tau
// nearly mirrors over the tests' range.
CriterionShearFit ShearFit()
{
    CriterionShearFit fit;
    fit.step = "fit-power-curve";
    fit.option = "fit-power";
    fit.help = "fit the power curve τ = a σn^b + c (d = 0) to the shear data: prints\n"
               "Tests, a, b, c, d, r2, Standard error and Left out, then plots it\n"
               "as --power-curve; a, b and c are followed by their spread lines";
    // The given values are ignored, since this fit needs none. A refusal from FitPowerCurve is
    // passed on unchanged, and d is reported as held, with no spread.
    fit.fit = [](const ShearTests& tests, const std::vector<double>&) -> FitOutcome<FittedShear> {
        FitOutcome<PowerCurveFit> outcome = FitPowerCurve(tests);
        if (const Message* refusal = std::get_if<Message>(&outcome))
            return *refusal;
        const PowerCurveFit& fit = std::get<PowerCurveFit>(outcome);
        const PowerCurve& curve = fit.curve;
        return FittedShear{{{"a", ShearFitValue::Unit::None, curve.a, true, fit.aSpread},
                            {"b", ShearFitValue::Unit::None, curve.b, true, fit.bSpread},
                            {"c", ShearFitValue::Unit::Stress, curve.c, true, fit.cSpread},
                            {"d", ShearFitValue::Unit::Stress, curve.d, false, {}}},
                           fit.quality,
                           {curve.a, curve.b, curve.c, curve.d}};
    };
    return fit;
}

CriterionEntry MakeEntry()
{
    CriterionEntry entry;
    entry.name = "power-curve";
    entry.dataName = "power-curve";
    entry.title = kPowerCurveTitle;
    entry.plotCommand = "Plot power curve";
    entry.store = CriterionStore::Values;
    // Each input is checked alone by holding the other three at values CheckPowerCurve accepts (1,
    // 1, 0, 0), so a refusal always names the input being checked. c and d are flagged as
    // stresses.
    entry.inputs = {
        {"a", false, [](double v) { return Check({v, 1, 0, 0}); }},
        {"b", false, [](double v) { return Check({1, v, 0, 0}); }},
        {"c", true, [](double v) { return Check({1, 1, v, 0}); }},
        {"d", true, [](double v) { return Check({1, 1, 0, v}); }},
    };
    // tau and sigma_n both scale with the unit, so a takes the factor to the power 1 - b.
    entry.convertValues = [](std::vector<double>& values, double factor) {
        // b is read but never changed, so the order of these lines does not matter. For example,
        // factor 1000 with b = 0.5 multiplies a by about 31.6, while b = 1 leaves a unchanged.
        values[0] *= std::pow(factor, 1 - values[1]);
        values[2] *= factor;
        values[3] *= factor;
    };
    entry.legendText = [](const RememberedPlot& plot, StressUnit) {
        const PowerCurve curve = CurveOf(plot.values);
        // A negative c reads as a subtraction, not as "+ -0.02".
        return "Power curve \u03c4 = " + Shown(curve.a) + " (\u03c3n + " + Shown(curve.d) + ")^" + Shown(curve.b) +
               (curve.c < 0 ? " \u2212 " + Shown(-curve.c) : " + " + Shown(curve.c));
    };
    entry.parameters = [](const RememberedPlot& plot) {
        const PowerCurve curve = CurveOf(plot.values);
        return "a=" + NumberText(curve.a) + " b=" + NumberText(curve.b) + " c=" + NumberText(curve.c) +
               " d=" + NumberText(curve.d);
    };
    entry.shearCurve = [](const RememberedPlot& plot) { return PowerCurveJoint(CurveOf(plot.values)); };
    entry.options = {{"power-curve", "A,B,C,D",
                      "the power curve τ = A (σn + D)^B + C of a joint (A above 0, B above 0\n"
                      "and at most 1, D 0 or above), drawn in the shear view (--view shear)",
                      CriterionOption::Use::Plot, {}, "four values A,B,C,D", {}, {}}};
    entry.shearFit = ShearFit();
    return entry;
}

} // namespace

// Built once, on the first call, and kept for the program's life, so the registry may hold its
// address.
const CriterionEntry& PowerCurveCriterion()
{
    static const CriterionEntry entry = MakeEntry();
    return entry;
}

} // namespace tq
