/*
 * Turns the remembered plots into CSV text for export, with one row per plotted stress pair.
 * ChartDataCsv converts each plot into the chosen unit. It then writes either the points read back
 * from the points text or the plot's drawn vertices. ShearDataCsv walks the plots in step with the
 * shear chart's envelopes and circles, matching them by plot number. Both write their rows through
 * AppendRow, which quotes only the parameters column and ends each line with CR LF.
 */
#include "core/document/chart_data.h"

#include "core/document/plots_in_unit.h"
#include "core/points/plot_points.h"
#include "core/text/numeric_text.h"

#include <algorithm>

namespace tq {

namespace {

constexpr std::string_view kCsvLineBreak = "\r\n";

// A field as RFC 4180 writes it: in double quotes, with its quotes doubled, when it holds a
// comma, a quote or a line break.
std::string CsvField(std::string_view text)
{
    // A field with none of these characters is returned as it is. Otherwise each quote is doubled
    // and the whole field is wrapped in quotes, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Only the parameters text goes through CsvField. The plot number, criterion word and both
// stresses are written bare, so they must hold no comma, quote or line break.
void AppendRow(std::string& csv, std::size_t plotNumber, std::string_view criterion, std::string_view parameters,
               double sig3, double sig1)
{
    csv.append(std::to_string(plotNumber)).append(",").append(criterion).append(",");
    csv.append(CsvField(parameters)).append(",").append(ShortestText(sig3)).append(",").append(ShortestText(sig1));
    csv.append(kCsvLineBreak);
}

} // namespace

std::string CriterionName(const RememberedPlot& plot)
{
    // An empty name is reached only for a kind outside the three handled here.
    switch (plot.kind) {
    case RememberedPlot::Kind::Criterion:
        return plot.criterion->dataName;
    case RememberedPlot::Kind::Points:
        return "points";
    case RememberedPlot::Kind::FitBand:
        return BandLineName(plot.band->criterion, plot.band->limit);
    }
    return "";
}

std::string PlotParameters(const RememberedPlot& shown, StressUnit unit)
{
    // The parameters are taken from the plot converted into `unit`, so their stresses share the
    // unit of the stress columns. Points plots have no parameter text and give an empty string.
    const RememberedPlot plot = PlotInUnit(shown, unit);
    switch (plot.kind) {
    case RememberedPlot::Kind::Criterion:
        return plot.criterion->parameters(plot);
    case RememberedPlot::Kind::FitBand:
        return plot.band->parameters;
    case RememberedPlot::Kind::Points:
        break;
    }
    return {};
}

std::string ChartDataCsv(const std::vector<RememberedPlot>& plots, StressUnit unit)
{
    std::string csv = kChartDataHeader;
    // Any unit other than MPa gets a header built here, with the unit's name appended to both
    // stress columns. MPa keeps the fixed header.
    if (unit != StressUnit::MPa) {
        const std::string name(StressUnitName(unit));
        csv = "plot,criterion,parameters,sigma3_" + name + ",sigma1_" + name;
    }
    csv.append(kCsvLineBreak);
    for (std::size_t i = 0; i < plots.size(); ++i) {
        // Every plot is converted before its rows are written, so the vertices and points below
        // are already in `unit`.
        const RememberedPlot plot = PlotInUnit(plots[i], unit);
        const std::size_t number = i + 1;
        const std::string criterion = CriterionName(plot);
        const auto row = [&](std::string_view parameters, double sig3, double sig1) {
            AppendRow(csv, number, criterion, parameters, sig3, sig1);
        };
        if (plot.kind == RememberedPlot::Kind::Points) {
            // The file's own numbers, as the points text holds them, not the chart's single precision.
            // A plot never drawn (its scale could not be read) has not read its points yet.
            const ParsedPoints points = plot.parsedPoints ? ParsedPoints() : ReadPoints(*plot.pointsText);
            const ParsedPoints& read = plot.parsedPoints ? *plot.parsedPoints : points;
            // Only the points inside the plot's scale above its minSig3 become rows. Each row
            // takes the point's double stresses, not the float chart positions passed alongside,
            // and its type code from the text as the parameters column.
            VisitPointsInside(read, plot.scale, plot.minSig3, [&](const ParsedPoint& point, float, float) {
                row(point.typeIn(*plot.pointsText), point.sig3, point.sig1);
            });
            continue;
        }
        const std::string parameters = PlotParameters(plot, unit);
        for (const StressPoint& vertex : plot.vertices)
            row(parameters, vertex.sig3, vertex.sig1);
    }
    return csv;
}

std::string ShearDataCsv(const std::vector<RememberedPlot>& plots, const ShearChart& chart)
{
    std::string csv = kShearDataHeader;
    if (chart.unit != StressUnit::MPa) {
        const std::string name(StressUnitName(chart.unit));
        csv = "plot,criterion,parameters,sigma_n_" + name + ",tau_" + name;
    }
    csv.append(kCsvLineBreak);
    // Both iterators move forward only as the plot number rises. The envelopes and circles must
    // therefore be ordered by plot number, with at most one envelope per plot.
    auto envelope = chart.envelopes.begin();
    auto circle = chart.circles.begin();
    for (std::size_t number = 1; number <= plots.size(); ++number) {
        const RememberedPlot& plot = plots[number - 1];
        const std::string criterion = CriterionName(plot);
        if (envelope != chart.envelopes.end() && envelope->plot == number) {
            const std::string parameters = PlotParameters(plot);
            for (const ShearPolyline& line : envelope->lines)
                for (const ShearPoint& vertex : line.stresses)
                    AppendRow(csv, number, criterion, parameters, vertex.sigmaN, vertex.tau);
            ++envelope;
        }
        for (; circle != chart.circles.end() && circle->plot == number; ++circle)
            AppendRow(csv, number, criterion, circle->type, circle->circle.centre, circle->circle.radius);
    }
    return csv;
}

} // namespace tq
