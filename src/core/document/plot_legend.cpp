#include "core/document/plot_legend.h"

#include "core/criteria/mohr_coulomb.h"
#include "core/text/numeric_text.h"

namespace tq {

namespace {

// Typed numbers as a reader expects them: a true minus sign.
std::string Shown(const std::string& text)
{
    if (!text.empty() && text.front() == '-')
        return "\u2212" + text.substr(1);
    return text;
}

std::string Shown(double value)
{
    return Shown(NumberText(value));
}

const std::string& Box(const RememberedPlot& plot, ParameterBox box)
{
    return plot.boxes[static_cast<std::size_t>(box)];
}

// A cutoff of zero is the criterion's own foot, not worth a word.
std::string CutoffText(const std::string& cutoff)
{
    if (cutoff.empty() || LeadingNumber(cutoff) == 0)
        return {};
    return ", T " + Shown(cutoff);
}

std::string MohrCoulombText(const RememberedPlot& plot)
{
    const std::string& strength = Box(plot, ParameterBox::RockmassStrength);
    const std::string& factor = Box(plot, ParameterBox::StrengthFactor);
    std::string text = "Mohr-Coulomb \u03c3c " + Shown(strength) + ", q " + Shown(factor);
    try {
        const MohrCoulombAngles angles = AnglesOf(StrictNumber(strength), StrictNumber(factor));
        text += " (c " + Shown(angles.cohesion) + " MPa, \u03c6 " + Shown(angles.frictionAngle) + "\u00b0)";
    } catch (const NumericError&) {
        // Drawn from a Saai typed without a factor: the line stands without its angles.
    }
    return text + CutoffText(Box(plot, ParameterBox::TensionCutoffMc));
}

std::string HoekBrownText(const RememberedPlot& plot)
{
    return "Hoek-Brown \u03c3c " + Shown(Box(plot, ParameterBox::Ucs)) + ", m " +
           Shown(Box(plot, ParameterBox::HoekBrownM)) + ", s " + Shown(Box(plot, ParameterBox::HoekBrownS)) +
           CutoffText(Box(plot, ParameterBox::TensionCutoffHb));
}

std::string RockMassText(const RememberedPlot& plot)
{
    const RockMass& rock = *plot.rockMass;
    // The inputs only: mb, s and a follow from them, and the line must fit the chart's width.
    std::string text = "Generalized Hoek-Brown \u03c3ci " + Shown(rock.input.sigci) + ", mi " + Shown(rock.input.mi) +
                       ", GSI " + Shown(rock.input.gsi) + ", D " + Shown(rock.input.disturbance);
    if (plot.rockMassCutoff)
        text += ", T " + Shown(*plot.rockMassCutoff);
    return text;
}

std::string BandText(const FitBandLine& band)
{
    const bool confidence = band.limit == FitBandLine::Limit::ConfidenceLow;
    return std::string(confidence ? "95 % confidence band" : "95 % prediction band") + " of the " +
           (band.criterion == FitCriterion::MohrCoulomb ? "Mohr-Coulomb" : "Hoek-Brown") + " fit";
}

std::string PointsText(const RememberedPlot& plot)
{
    return "Points: " + std::to_string(plot.points.drawn) + " of " + std::to_string(plot.points.total) +
           " inside the chart; i blue, b red, f green, other black";
}

} // namespace

std::optional<LegendEntry> LegendEntryOf(const RememberedPlot& plot)
{
    LegendEntry entry{LegendEntry::Sample::Line, LineColourValue(plot.pen.lineColour), plot.pen.lineWidth, {}};
    switch (plot.kind) {
    case RememberedPlot::Kind::MohrCoulomb:
        entry.text = MohrCoulombText(plot);
        break;
    case RememberedPlot::Kind::HoekBrown:
        entry.text = HoekBrownText(plot);
        break;
    case RememberedPlot::Kind::RockMass:
        entry.text = RockMassText(plot);
        break;
    case RememberedPlot::Kind::FitBand:
        if (plot.band->limit == FitBandLine::Limit::ConfidenceHigh ||
            plot.band->limit == FitBandLine::Limit::PredictionHigh)
            return std::nullopt;
        entry.sample = LegendEntry::Sample::Dashes;
        entry.text = BandText(*plot.band);
        break;
    case RememberedPlot::Kind::Points:
        entry.sample = LegendEntry::Sample::Dots;
        entry.colour = colours::kBlack;
        entry.widthPx = plot.pen.pointWidth;
        entry.text = PointsText(plot);
        break;
    }
    return entry;
}

std::vector<LegendEntry> LegendEntries(const std::vector<RememberedPlot>& plots)
{
    std::vector<LegendEntry> entries;
    entries.reserve(plots.size());
    for (const RememberedPlot& plot : plots)
        if (auto entry = LegendEntryOf(plot))
            entries.push_back(std::move(*entry));
    return entries;
}

LegendEntry MogiLegendEntry()
{
    return {LegendEntry::Sample::Dashes, kMogiGrey, 1, "Mogi line \u03c31 = 3.4 \u03c33, brittle above, ductile below"};
}

std::vector<LegendEntry> ChartLegendEntries(const std::vector<RememberedPlot>& plots, bool mogiLine)
{
    std::vector<LegendEntry> entries = LegendEntries(plots);
    if (mogiLine)
        entries.push_back(MogiLegendEntry());
    return entries;
}

} // namespace tq
