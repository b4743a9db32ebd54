/*
 * Converts a remembered plot from the stress unit it was drawn in to another, member by member,
 * and leaves its non-stress values as they are. Plain numbers go through ConvertStress; box texts
 * and band parameter words go through ConvertedStressText, so they stay texts; the rock mass is
 * computed again from its converted sigci. The scale's maxima convert as stresses, while w and t
 * are divided by the factor. A plot already in the target unit is returned untouched.
 */
#include "core/document/plots_in_unit.h"

#include "core/points/parsed_points.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace tq {

ChartScale ScaleIn(ChartScale scale, StressUnit from, StressUnit to)
{
    if (from == to)
        return scale;
    const double factor = ConvertStress(1, from, to);
    scale.sig1Max = static_cast<float>(ConvertStress(scale.sig1Max, from, to));
    scale.sig3Max = static_cast<float>(ConvertStress(scale.sig3Max, from, to));
    // For MPa to kPa the factor is 1000: sig1Max 100 becomes 100000 while w is divided by 1000, so
    // a stress times w gives the same chart units as before.
    scale.w /= factor;
    scale.t /= factor;
    return scale;
}

std::string BandParametersIn(const std::string& parameters, StressUnit from, StressUnit to)
{
    std::string converted;
    std::string_view rest = parameters;
    while (!rest.empty()) {
        // find gives npos for the last word, which is clamped to the size; the prefix removal is
        // clamped too, so the last word empties `rest` and ends the loop.
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view word = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::size_t equals = word.find('=');
        // The name keeps its '=', so "UCS=121.2291" gives "UCS="; a word with no '=' gets an empty
        // name and is copied as it stands.
        const std::string_view name = word.substr(0, equals == std::string_view::npos ? 0 : equals + 1);
        if (!converted.empty())
            converted += ' ';
        // Only R and UCS carry a stress; in "R=128.2122 K=4.6698", only the R value is converted
        // and K=4.6698 is kept as written.
        if (name == "R=" || name == "UCS=")
            converted.append(name).append(ConvertedStressText(word.substr(name.size()), from, to));
        else
            converted.append(word);
    }
    return converted;
}

RememberedPlot PlotInUnit(RememberedPlot plot, StressUnit unit)
{
    const StressUnit from = plot.unit;
    if (from == unit)
        return plot;
    const auto stress = [from, unit](double value) { return ConvertStress(value, from, unit); };
    for (int i = 0; i < kParameterBoxCount; ++i)
        if (IsStressBox(static_cast<ParameterBox>(i)))
            plot.boxes[std::size_t(i)] = ConvertedStressText(plot.boxes[std::size_t(i)], from, unit);
    if (plot.rockMass) {
        RockMassInput input = plot.rockMass->input;
        // Only sigci carries a stress in the rock mass input; the curve is computed again from it,
        // not scaled.
        input.sigci = stress(input.sigci);
        try {
            plot.rockMass = ComputeRockMass(input);
        } catch (const NumericError&) {
            // Beyond the doubles in this unit: the curve stays as it was drawn.
        }
    }
    if (plot.rockMassCutoff)
        plot.rockMassCutoff = stress(*plot.rockMassCutoff);
    if (plot.criterion)
        ConvertCriterionValues(*plot.criterion, plot.values, from, unit);
    if (plot.band) {
        for (StressPoint& point : plot.band->curve)
            point = {stress(point.sig3), stress(point.sig1)};
        plot.band->parameters = BandParametersIn(plot.band->parameters, from, unit);
    }
    if (plot.kind == RememberedPlot::Kind::Points) {
        // The same lines and types, their stresses converted.
        ParsedPoints points = plot.parsedPoints ? *plot.parsedPoints : ReadPoints(*plot.pointsText);
        for (ParsedPoint& point : points.points) {
            point.sig1 = stress(point.sig1);
            point.sig3 = stress(point.sig3);
        }
        plot.parsedPoints = std::make_shared<const ParsedPoints>(std::move(points));
    }
    for (StressPoint& vertex : plot.vertices)
        vertex = {stress(vertex.sig3), stress(vertex.sig1)};
    plot.scale = ScaleIn(plot.scale, from, unit);
    // minSig3 is stored in float, the precision the tension cutoff check compares it in.
    plot.minSig3 = static_cast<float>(stress(plot.minSig3));
    // The unit is set last; a later call with the same unit returns at the early test.
    plot.unit = unit;
    return plot;
}

std::vector<RememberedPlot> PlotsInUnit(const std::vector<RememberedPlot>& plots, StressUnit unit)
{
    std::vector<RememberedPlot> converted;
    converted.reserve(plots.size());
    // Each plot is converted from its own unit, so a list that mixes units ends up in one.
    for (const RememberedPlot& plot : plots)
        converted.push_back(PlotInUnit(plot, unit));
    return converted;
}

} // namespace tq
