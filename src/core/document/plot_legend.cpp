/*
 * Builds the chart legend from the remembered plots: each plot gives at most one entry, with a
 * sample kind, a colour, a width and a text, in plot order. An entry starts as a line in the
 * plot's pen and is then changed by the plot's kind. ChartLegendEntries adds Mogi's line after the
 * plots when it is shown. The stress unit is passed through to the criterion's own legend text.
 */
#include "core/document/plot_legend.h"

namespace tq {

namespace {

std::string BandText(const FitBandLine& band)
{
    // Only ConfidenceLow reads as confidence here; PredictionLow reads as prediction, and the
    // upper limits never reach this function.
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

std::optional<LegendEntry> LegendEntryOf(const RememberedPlot& plot, StressUnit unit)
{
    // The pen's line colour and width are the default; the dots case below replaces the colour,
    // the width and the sample.
    LegendEntry entry{LegendEntry::Sample::Line, LineColourValue(plot.pen.lineColour), plot.pen.lineWidth, {}};
    switch (plot.kind) {
    case RememberedPlot::Kind::Criterion:
        entry.text = plot.criterion->legendText(plot, unit);
        break;
    case RememberedPlot::Kind::FitBand:
        // An upper limit gives no entry, so the two lines of a band are described once, at their
        // lower limit.
        if (plot.band->limit == FitBandLine::Limit::ConfidenceHigh ||
            plot.band->limit == FitBandLine::Limit::PredictionHigh)
            return std::nullopt;
        entry.sample = LegendEntry::Sample::Dashes;
        entry.text = BandText(*plot.band);
        break;
    case RememberedPlot::Kind::Points:
        entry.sample = LegendEntry::Sample::Dots;
        // The dots sample is black because each point type has its own colour, which the text
        // lists.
        entry.colour = colours::kBlack;
        entry.widthPx = plot.pen.pointWidth;
        entry.text = PointsText(plot);
        break;
    }
    return entry;
}

std::vector<LegendEntry> LegendEntries(const std::vector<RememberedPlot>& plots, StressUnit unit)
{
    std::vector<LegendEntry> entries;
    // One entry per plot at most; band upper limits and criteria drawn in the shear view alone
    // make the list shorter.
    entries.reserve(plots.size());
    for (const RememberedPlot& plot : plots)
        // A joint's criterion is drawn in the shear view alone.
        if (plot.kind != RememberedPlot::Kind::Criterion || plot.criterion->drawPrincipal)
            if (auto entry = LegendEntryOf(plot, unit))
                entries.push_back(std::move(*entry));
    return entries;
}

LegendEntry MogiLegendEntry()
{
    // Drawn with kMogiGrey at width 1, the same grey and width as the dashed line on the chart.
    return {LegendEntry::Sample::Dashes, kMogiGrey, 1, "Mogi line \u03c31 = 3.4 \u03c33, brittle above, ductile below"};
}

std::vector<LegendEntry> ChartLegendEntries(const std::vector<RememberedPlot>& plots, bool mogiLine, StressUnit unit)
{
    // The plots come first, so Mogi's line is always the last entry when shown.
    std::vector<LegendEntry> entries = LegendEntries(plots, unit);
    if (mogiLine)
        entries.push_back(MogiLegendEntry());
    return entries;
}

} // namespace tq
