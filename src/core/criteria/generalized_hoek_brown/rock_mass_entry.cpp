/*
 * Registers the generalized Hoek-Brown rock mass as a chart criterion. The entry is built once,
 * and every callback reads the plot's stored RockMass and optional cutoff. Drawing draws the
 * clipped curve and cutoff, then keeps their stress vertices on the plot, or shows a message when
 * nothing lies inside. The σ1 function and shear envelope come from the same RockMass, and the
 * legend and parameter texts describe it.
 */
#include "core/criteria/generalized_hoek_brown/rock_mass_entry.h"

#include "core/criteria/generalized_hoek_brown.h"
#include "core/criteria/registry/plot_texts.h"
#include "core/text/numeric_text.h"

namespace tq {

namespace {

const char* const kNoRockMassCurve = "No part of the rock mass curve lies inside the chart";

void DrawRockMassOn(ChartSurface& surface, const RockMassDrawing& drawing, const PenSettings& pen)
{
    surface.setPenWidth(pen.lineWidth);
    surface.setPenColour(LineColourValue(pen.lineColour));
    auto line = [&surface](const ChartPointD& from, const ChartPointD& to) {
        surface.line(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x),
                     static_cast<float>(to.y));
    };
    if (drawing.cutoff)
        line(drawing.cutoff->first, drawing.cutoff->second);
    // Joins consecutive chart points; a curve with fewer than two points draws no segment.
    for (std::size_t i = 1; i < drawing.curve.size(); ++i)
        line(drawing.curve[i - 1], drawing.curve[i]);
}

std::string LegendText(const RememberedPlot& plot, StressUnit unit)
{
    // Each callback dereferences plot.rockMass, so the plot must hold a rock mass before the entry
    // is used.
    const RockMass& rock = *plot.rockMass;
    // The inputs only: mb, s and a follow from them, and the line must fit the chart's width.
    std::string text = "Generalized Hoek-Brown \u03c3ci " + Shown(StressText(plot, rock.input.sigci, unit)) + ", mi " +
                       Shown(rock.input.mi) + ", GSI " + Shown(rock.input.gsi) + ", D " + Shown(rock.input.disturbance);
    if (plot.rockMassCutoff)
        text += ", T " + Shown(StressText(plot, *plot.rockMassCutoff, unit));
    return text;
}

std::string Parameters(const RememberedPlot& plot)
{
    const RockMass& rock = *plot.rockMass;
    // Inputs are printed as stored, while mb, s and a are rounded to five significant digits; a
    // missing cutoff prints as "none".
    return "sigci=" + NumberText(rock.input.sigci) + " mi=" + NumberText(rock.input.mi) +
           " GSI=" + NumberText(rock.input.gsi) + " D=" + NumberText(rock.input.disturbance) +
           " mb=" + FiveDigits(rock.mb) + " s=" + FiveDigits(rock.s) + " a=" + FiveDigits(rock.a) +
           " T=" + (plot.rockMassCutoff ? NumberText(*plot.rockMassCutoff) : std::string("none"));
}

CriterionEntry MakeEntry()
{
    CriterionEntry entry;
    entry.name = "rock-mass";
    entry.dataName = "generalized-hoek-brown";
    entry.title = kRockMassTitle;
    entry.plotCommand = "Plot rock mass";
    entry.store = CriterionStore::RockMass;
    entry.legendText = LegendText;
    entry.parameters = Parameters;
    entry.drawPrincipal = [](RememberedPlot& plot, ParameterBoxes&, ChartSurface& surface, MessageSink& messages) {
        // The drawing's vertices are moved into the plot only after they are drawn; with nothing
        // inside, the plot's vertices are left as they were.
        if (auto drawing = DrawRockMass(*plot.rockMass, plot.rockMassCutoff, plot.scale)) {
            DrawRockMassOn(surface, *drawing, plot.pen);
            plot.vertices = std::move(drawing->vertices);
        } else {
            messages.show({kNoRockMassCurve, kRockMassTitle});
        }
    };
    entry.sigma1Along = [](const RememberedPlot& plot) -> std::function<double(double)> {
        // Captures a copy of the rock mass, so the returned function does not depend on the plot
        // staying alive.
        return [rockMass = *plot.rockMass](double sig3) { return rockMass.sigma1(sig3); };
    };
    entry.shearEnvelope = [](const RememberedPlot& plot) -> std::optional<PrincipalEnvelope> {
        return RockMassEnvelope(*plot.rockMass, plot.rockMassCutoff);
    };
    return entry;
}

} // namespace

const CriterionEntry& RockMassCriterion()
{
    // A function-local static, so MakeEntry runs on the first call only.
    static const CriterionEntry entry = MakeEntry();
    return entry;
}

} // namespace tq
