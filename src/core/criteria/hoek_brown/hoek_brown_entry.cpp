/*
 * Registers the Hoek-Brown criterion as a lazily built CriterionEntry that ties the plot command,
 * legend and parameter texts, drawing, sigma1 function and shear envelope to the panel's UCS, m, s
 * and cutoff boxes. Each callback reads those boxes through a RememberedPlot, so a redraw, a
 * legend and an envelope all work from the same remembered values. Two options are offered: one
 * for the three curve parameters and one for the cutoff alone.
 */
#include "core/criteria/hoek_brown/hoek_brown_entry.h"

#include "core/criteria/hoek_brown.h"
#include "core/criteria/registry/plot_texts.h"

namespace tq {

namespace {

std::string LegendText(const RememberedPlot& plot, StressUnit unit)
{
    // UCS and cutoff go through StressText in the chosen unit, while m and s are shown as typed,
    // since they carry no stress unit.
    return "Hoek-Brown \u03c3c " + Shown(StressText(plot, ParameterBox::Ucs, unit)) + ", m " +
           Shown(BoxOf(plot, ParameterBox::HoekBrownM)) + ", s " + Shown(BoxOf(plot, ParameterBox::HoekBrownS)) +
           CutoffText(StressText(plot, ParameterBox::TensionCutoffHb, unit));
}

std::string Parameters(const RememberedPlot& plot)
{
    const auto box = [&plot](ParameterBox which) { return BoxNumberText(plot, which); };
    return "UCS=" + box(ParameterBox::Ucs) + " m=" + box(ParameterBox::HoekBrownM) + " s=" + box(ParameterBox::HoekBrownS) +
           " T=" + box(ParameterBox::TensionCutoffHb);
}

CriterionEntry MakeEntry()
{
    CriterionEntry entry;
    entry.name = "hoek-brown";
    entry.dataName = "hoek-brown";
    entry.title = "Hoek-Brown";
    entry.plotCommand = "Plot HB";
    entry.store = CriterionStore::PanelBoxes;
    entry.legendText = LegendText;
    entry.parameters = Parameters;
    entry.drawPrincipal = [](RememberedPlot& plot, ParameterBoxes& boxes, ChartSurface& surface, MessageSink& messages) {
        // The result is dropped: PlotHoekBrown reports any message itself through `messages`, and
        // plot.vertices receives what was drawn.
        PlotHoekBrown(boxes, plot.scale, plot.pen, surface, messages, &plot.vertices);
    };
    entry.sigma1Along = [](const RememberedPlot& plot) -> std::function<double(double)> {
        // The three numbers are read once and captured by value, so the returned function keeps
        // them without holding the plot.
        const double ucs = BoxNumber(plot, ParameterBox::Ucs);
        const double m = BoxNumber(plot, ParameterBox::HoekBrownM);
        const double s = BoxNumber(plot, ParameterBox::HoekBrownS);
        return [ucs, m, s](double sig3) { return HoekBrownSigma1(ucs, m, s, sig3); };
    };
    entry.shearEnvelope = [](const RememberedPlot& plot) { return HoekBrownEnvelope(PlotBoxes(plot)); };
    CriterionOption plot;
    plot.name = "hb";
    plot.valueForm = "U,m,s";
    plot.help = "type UCS U, m and s, then Plot HB";
    // Only U, m and s are the option's boxes and its needed values; the cutoff is listed among the
    // inputs but is not required.
    plot.boxes = {ParameterBox::Ucs, ParameterBox::HoekBrownM, ParameterBox::HoekBrownS};
    plot.valuesNeeded = "three values U,m,s";
    plot.inputs = {{"UCS", ParameterBox::Ucs},
                   {"m", ParameterBox::HoekBrownM},
                   {"s", ParameterBox::HoekBrownS},
                   {"cutoff", ParameterBox::TensionCutoffHb}};
    CriterionOption cutoff;
    cutoff.name = "hb-cutoff";
    cutoff.valueForm = "T";
    cutoff.help = "type T into the Hoek-Brown tension cutoff box (start: 0)";
    cutoff.use = CriterionOption::Use::TypeBox;
    cutoff.boxes = {ParameterBox::TensionCutoffHb};
    entry.options = {plot, cutoff};
    return entry;
}

} // namespace

const CriterionEntry& HoekBrownCriterion()
{
    // Built on the first call and kept for the rest of the run; initialisation of a function-local
    // static is thread-safe.
    static const CriterionEntry entry = MakeEntry();
    return entry;
}

} // namespace tq
