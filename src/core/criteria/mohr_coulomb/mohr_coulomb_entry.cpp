/*
 * Registers the Mohr-Coulomb criterion: its entry links the panel's strength, factor, Saai and
 * cutoff boxes to the plot command, legend, parameter text, drawing and envelope, and adds a shear
 * fit whose c and phi are turned into the R and K that the same plot draws. The sigma1 function is
 * rebuilt from the vertices a drawing stored in the plot, not from the boxes, so it follows the
 * line as drawn.
 */
#include "core/criteria/mohr_coulomb/mohr_coulomb_entry.h"

#include "core/criteria/mohr_coulomb.h"
#include "core/criteria/registry/plot_texts.h"
#include "core/criteria/shear_fit.h"
#include "core/text/numeric_text.h"

#include <cmath>
#include <numbers>

namespace tq {

namespace {

std::string LegendText(const RememberedPlot& plot, StressUnit unit)
{
    // The strength is taken as shown in the chosen unit; the factor as typed in its box.
    const std::string strength = StressText(plot, ParameterBox::RockmassStrength, unit);
    const std::string& factor = BoxOf(plot, ParameterBox::StrengthFactor);
    std::string text = "Mohr-Coulomb \u03c3c " + Shown(strength) + ", q " + Shown(factor);
    try {
        // StrictNumber or AnglesOf throws on an empty or unusable box, and the catch leaves the
        // legend without angles. Example: factor 3 gives sin phi = 2/4, so phi 30°, and strength
        // 100 gives c = 100/(2√3) ≈ 28.8675.
        const MohrCoulombAngles angles = AnglesOf(StrictNumber(strength), StrictNumber(factor));
        text += " (c " + Shown(angles.cohesion) + " " + std::string(StressUnitName(unit)) + ", \u03c6 " +
                Shown(angles.frictionAngle) + "\u00b0)";
    } catch (const NumericError&) {
        // Drawn from a Saai typed without a factor: the line stands without its angles.
    }
    return text + CutoffText(StressText(plot, ParameterBox::TensionCutoffMc, unit));
}

std::string Parameters(const RememberedPlot& plot)
{
    const auto box = [&plot](ParameterBox which) { return BoxNumberText(plot, which); };
    // A line drawn from a Saai typed apart from the factor names its Saai instead.
    const bool followsFactor =
        LineFollowsFactor(BoxOf(plot, ParameterBox::Saai), BoxOf(plot, ParameterBox::StrengthFactor));
    return "R=" + box(ParameterBox::RockmassStrength) +
           (followsFactor ? " K=" + box(ParameterBox::StrengthFactor) : " Saai=" + box(ParameterBox::Saai)) +
           " T=" + box(ParameterBox::TensionCutoffMc);
}

// The line is straight: the line through its last two vertices of different sigma-3.
std::function<double(double)> StraightLine(const std::vector<StressPoint>& vertices)
{
    const StressPoint end = vertices.back();
    // Walks back from the second-to-last vertex; a vertex sharing the end's sigma3, such as the
    // cutoff's foot and top when the line ends at the cutoff, is passed over so the slope never
    // divides by zero.
    for (auto vertex = vertices.rbegin() + 1; vertex != vertices.rend(); ++vertex)
        if (vertex->sig3 != end.sig3) {
            const double slope = (end.sig1 - vertex->sig1) / (end.sig3 - vertex->sig3);
            return [end, slope](double sig3) { return end.sig1 + slope * (sig3 - end.sig3); };
        }
    // Every vertex shares the end's sigma3, so no line through them has a finite slope and an
    // empty function is returned.
    return {};
}

// c and phi of tau = c + sigma_n tan phi, plotted as the same line in principal stresses:
// sigma1 = R + K sigma3 with K = (1 + sin phi) / (1 - sin phi) and R = 2 c sqrt(K).
CriterionShearFit ShearFit()
{
    CriterionShearFit fit;
    fit.step = "fit-mohr-coulomb-shear";
    fit.option = "fit-mc-shear";
    fit.help = "fit Mohr-Coulomb τ = c + σn tan φ to the shear data: prints Tests,\n"
               "Cohesion, Friction angle (with their spread lines), r2,\n"
               "Standard error and Left out, then types R and K of the line\n"
               "and plots as --mc";
    fit.boxes = {{"Rockmass strength", ParameterBox::RockmassStrength},
                 {"Strengthening factor", ParameterBox::StrengthFactor}};
    // The second argument is not used by this fit.
    fit.fit = [](const ShearTests& tests, const std::vector<double>&) -> FitOutcome<FittedShear> {
        FitOutcome<ShearMohrCoulombFit> outcome = FitMohrCoulombShear(tests);
        // A refusal from the shear fit is passed on as the outcome's message unchanged.
        if (const Message* refusal = std::get_if<Message>(&outcome))
            return *refusal;
        const ShearMohrCoulombFit& fit = std::get<ShearMohrCoulombFit>(outcome);
        // Example: phi 30° gives sine 0.5 and K = 1.5/0.5 = 3; cohesion 10 then gives R = 2·10·√3
        // ≈ 34.64.
        const double sine = std::sin(fit.frictionAngle * std::numbers::pi / 180);
        const double factor = (1 + sine) / (1 - sine);
        // The last pair is R then K, in the same order as fit.boxes, so each lands in its own box.
        return FittedShear{{{"Cohesion", ShearFitValue::Unit::Stress, fit.cohesion, true, fit.cohesionSpread},
                            {"Friction angle", ShearFitValue::Unit::Degrees, fit.frictionAngle, true, fit.frictionAngleSpread}},
                           fit.quality,
                           {2 * fit.cohesion * std::sqrt(factor), factor}};
    };
    return fit;
}

CriterionEntry MakeEntry()
{
    CriterionEntry entry;
    entry.name = "mohr-coulomb";
    entry.dataName = "mohr-coulomb";
    entry.title = "Mohr-Coulomb";
    entry.plotCommand = "Plot MC";
    entry.store = CriterionStore::PanelBoxes;
    entry.legendText = LegendText;
    entry.parameters = Parameters;
    entry.drawPrincipal = [](RememberedPlot& plot, ParameterBoxes& boxes, ChartSurface& surface, MessageSink& messages) {
        // PlotMohrCoulomb returns its message instead of reporting it, so it is shown here; boxes
        // it completed before a failure stay written.
        if (const auto message = PlotMohrCoulomb(boxes, plot.scale, plot.pen, surface, &plot.vertices))
            messages.show(*message);
    };
    entry.sigma1Along = [](const RememberedPlot& plot) { return StraightLine(plot.vertices); };
    entry.shearEnvelope = [](const RememberedPlot& plot) { return MohrCoulombEnvelope(PlotBoxes(plot)); };
    CriterionOption plot;
    plot.name = "mc";
    plot.valueForm = "R,K";
    plot.help = "type rock-mass strength R and strengthening factor K, then Plot MC;\n"
                "prints the Saai, cohesion and friction angle boxes";
    // Only R and K are required; Saai, cohesion and friction angle are listed as derived because
    // Plot MC writes them itself.
    plot.boxes = {ParameterBox::RockmassStrength, ParameterBox::StrengthFactor};
    plot.valuesNeeded = "two values R,K";
    plot.inputs = {{"R", ParameterBox::RockmassStrength},
                   {"K", ParameterBox::StrengthFactor},
                   {"cutoff", ParameterBox::TensionCutoffMc}};
    plot.derived = {{"Saai", ParameterBox::Saai},
                    {"Cohesion", ParameterBox::Cohesion},
                    {"Friction angle", ParameterBox::FrictionAngle}};
    CriterionOption cutoff;
    cutoff.name = "mc-cutoff";
    cutoff.valueForm = "T";
    cutoff.help = "type T into the Mohr-Coulomb tension cutoff box (start: 0)";
    cutoff.use = CriterionOption::Use::TypeBox;
    cutoff.boxes = {ParameterBox::TensionCutoffMc};
    entry.options = {plot, cutoff};
    entry.shearFit = ShearFit();
    return entry;
}

} // namespace

const CriterionEntry& MohrCoulombCriterion()
{
    // Built on the first call and kept for the rest of the run, like the other criterion entries.
    static const CriterionEntry entry = MakeEntry();
    return entry;
}

} // namespace tq
