#include "core/document/chart_data.h"

#include "core/criteria/mohr_coulomb.h"
#include "core/points/plot_points.h"
#include "core/text/numeric_text.h"

namespace tq {

namespace {

constexpr std::string_view kCsvLineBreak = "\r\n";

// A field as RFC 4180 writes it: in double quotes, with its quotes doubled, when it holds a
// comma, a quote or a line break.
std::string CsvField(std::string_view text)
{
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

std::string FiveDigits(double value)
{
    return NumberText(RoundToSignificant(value, 5));
}

// A box's number as the program writes numbers ("4.0", "-0" and "1e2" as 4, 0 and 100); a text
// that is no number as it stands.
std::string Box(const RememberedPlot& plot, ParameterBox box)
{
    const std::string& text = plot.boxes[static_cast<std::size_t>(box)];
    try {
        return NumberText(StrictNumber(text));
    } catch (const NumericError&) {
        return text;
    }
}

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
    switch (plot.kind) {
    case RememberedPlot::Kind::MohrCoulomb:
        return "mohr-coulomb";
    case RememberedPlot::Kind::HoekBrown:
        return "hoek-brown";
    case RememberedPlot::Kind::RockMass:
        return "generalized-hoek-brown";
    case RememberedPlot::Kind::Points:
        return "points";
    case RememberedPlot::Kind::FitBand:
        return BandLineName(plot.band->criterion, plot.band->limit);
    }
    return "";
}

std::string PlotParameters(const RememberedPlot& plot)
{
    switch (plot.kind) {
    case RememberedPlot::Kind::MohrCoulomb: {
        // A line drawn from a Saai typed apart from the factor names its Saai instead.
        const auto& boxes = plot.boxes;
        const bool followsFactor = LineFollowsFactor(boxes[std::size_t(ParameterBox::Saai)],
                                                     boxes[std::size_t(ParameterBox::StrengthFactor)]);
        return "R=" + Box(plot, ParameterBox::RockmassStrength) +
               (followsFactor ? " K=" + Box(plot, ParameterBox::StrengthFactor) : " Saai=" + Box(plot, ParameterBox::Saai)) +
               " T=" + Box(plot, ParameterBox::TensionCutoffMc);
    }
    case RememberedPlot::Kind::HoekBrown:
        return "UCS=" + Box(plot, ParameterBox::Ucs) + " m=" + Box(plot, ParameterBox::HoekBrownM) +
               " s=" + Box(plot, ParameterBox::HoekBrownS) + " T=" + Box(plot, ParameterBox::TensionCutoffHb);
    case RememberedPlot::Kind::RockMass: {
        const RockMass& rock = *plot.rockMass;
        return "sigci=" + NumberText(rock.input.sigci) + " mi=" + NumberText(rock.input.mi) +
               " GSI=" + NumberText(rock.input.gsi) + " D=" + NumberText(rock.input.disturbance) +
               " mb=" + FiveDigits(rock.mb) + " s=" + FiveDigits(rock.s) + " a=" + FiveDigits(rock.a) +
               " T=" + (plot.rockMassCutoff ? NumberText(*plot.rockMassCutoff) : std::string("none"));
    }
    case RememberedPlot::Kind::FitBand:
        return plot.band->parameters;
    case RememberedPlot::Kind::Points:
        break;
    }
    return {};
}

std::string ChartDataCsv(const std::vector<RememberedPlot>& plots)
{
    std::string csv = kChartDataHeader;
    csv.append(kCsvLineBreak);
    for (std::size_t i = 0; i < plots.size(); ++i) {
        const RememberedPlot& plot = plots[i];
        const std::size_t number = i + 1;
        const std::string criterion = CriterionName(plot);
        if (plot.kind == RememberedPlot::Kind::Points) {
            // The file's own numbers, as the points text holds them, not the chart's single precision.
            // A plot never drawn (its scale could not be read) has not read its points yet.
            const ParsedPoints points = plot.parsedPoints ? ParsedPoints() : ReadPoints(*plot.pointsText);
            const ParsedPoints& read = plot.parsedPoints ? *plot.parsedPoints : points;
            VisitPointsInside(read, plot.scale, plot.minSig3, [&](const ParsedPoint& point, float, float) {
                AppendRow(csv, number, criterion, point.typeIn(*plot.pointsText), point.sig3, point.sig1);
            });
            continue;
        }
        const std::string parameters = PlotParameters(plot);
        for (const StressPoint& vertex : plot.vertices)
            AppendRow(csv, number, criterion, parameters, vertex.sig3, vertex.sig1);
    }
    return csv;
}

std::string ShearDataCsv(const std::vector<RememberedPlot>& plots, const ShearChart& chart)
{
    std::string csv = kShearDataHeader;
    csv.append(kCsvLineBreak);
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
