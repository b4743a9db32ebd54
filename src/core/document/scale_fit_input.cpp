#include "core/document/scale_fit_input.h"

#include "core/document/plots_in_unit.h"
#include "core/points/point_selection.h"
#include "core/text/numeric_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tq {

namespace {

// Where the drawn envelope starts: its vertices at the smallest sigma-3, a cutoff's foot and top.
std::vector<StressPoint> TensileEnd(const std::vector<StressPoint>& vertices)
{
    const auto leftmost = std::min_element(vertices.begin(), vertices.end(),
                                           [](const StressPoint& a, const StressPoint& b) { return a.sig3 < b.sig3; });
    std::vector<StressPoint> end;
    std::copy_if(vertices.begin(), vertices.end(), std::back_inserter(end),
                 [&leftmost](const StressPoint& vertex) { return vertex.sig3 == leftmost->sig3; });
    return end;
}

std::function<double(double)> Sigma1Along(const RememberedPlot& plot)
{
    if (plot.kind != RememberedPlot::Kind::Criterion || !plot.criterion->sigma1Along)
        return {};
    return plot.criterion->sigma1Along(plot);
}

void AddPoints(std::vector<StressPoint>& points, const RememberedPlot& plot)
{
    // A plot on the chart was drawn from its reading of the text.
    const std::vector<StressPoint> more =
        NumberPoints(plot.parsedPoints ? *plot.parsedPoints : ReadPoints(*plot.pointsText));
    points.insert(points.end(), more.begin(), more.end());
}

} // namespace

ScaleFitInput ScaleFitInputOf(const ChartDocument& document)
{
    ScaleFitInput input;
    input.shift = document.yAxisShift();
    input.sig3Reach = document.axisLabels().sig3Max;
    input.points = NumberPoints(*document.points());
    for (const ParameterBox cutoff : {ParameterBox::TensionCutoffMc, ParameterBox::TensionCutoffHb})
        input.cutoffs.push_back(LeadingNumber(document.parameterText(cutoff)));
    const std::string* lastText = &document.pointsText();
    StressUnit lastUnit = document.stressUnit();
    for (const RememberedPlot& drawn : document.plots()) {
        if (drawn.kind == RememberedPlot::Kind::Points) {
            // Points plotted from another text than the main one, or in another unit, are on the
            // chart as well.
            if (*drawn.pointsText != *lastText || drawn.unit != lastUnit) {
                AddPoints(input.points, PlotInUnit(drawn, document.stressUnit()));
                lastText = drawn.pointsText.get();
                lastUnit = drawn.unit;
            }
            continue;
        }
        // A fit's bands run only across its tests, which the scale takes in already.
        if (drawn.vertices.empty() || drawn.kind == RememberedPlot::Kind::FitBand)
            continue;
        const RememberedPlot plot = PlotInUnit(drawn, document.stressUnit());
        input.envelopes.push_back({TensileEnd(plot.vertices), Sigma1Along(plot)});
    }
    return input;
}

} // namespace tq
