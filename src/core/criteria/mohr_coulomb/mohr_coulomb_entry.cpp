#include "core/criteria/mohr_coulomb/mohr_coulomb_entry.h"

#include "core/criteria/mohr_coulomb.h"
#include "core/criteria/registry/plot_texts.h"
#include "core/text/numeric_text.h"

namespace tq {

namespace {

std::string LegendText(const RememberedPlot& plot, StressUnit unit)
{
    const std::string strength = StressText(plot, ParameterBox::RockmassStrength, unit);
    const std::string& factor = BoxOf(plot, ParameterBox::StrengthFactor);
    std::string text = "Mohr-Coulomb \u03c3c " + Shown(strength) + ", q " + Shown(factor);
    try {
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
    for (auto vertex = vertices.rbegin() + 1; vertex != vertices.rend(); ++vertex)
        if (vertex->sig3 != end.sig3) {
            const double slope = (end.sig1 - vertex->sig1) / (end.sig3 - vertex->sig3);
            return [end, slope](double sig3) { return end.sig1 + slope * (sig3 - end.sig3); };
        }
    return {};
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
    return entry;
}

} // namespace

const CriterionEntry& MohrCoulombCriterion()
{
    static const CriterionEntry entry = MakeEntry();
    return entry;
}

} // namespace tq
