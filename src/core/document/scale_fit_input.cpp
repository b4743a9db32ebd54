#include "core/document/scale_fit_input.h"

#include "core/criteria/hoek_brown.h"
#include "core/points/point_selection.h"
#include "core/text/numeric_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tq {

namespace {

const std::string& Box(const RememberedPlot& plot, ParameterBox box)
{
    return plot.boxes[static_cast<std::size_t>(box)];
}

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

// The Mohr-Coulomb line is straight: the line through its last two vertices of different sigma-3.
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

double BoxNumber(const RememberedPlot& plot, ParameterBox box)
{
    try {
        return StrictNumber(Box(plot, box));
    } catch (const NumericError&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

std::function<double(double)> Sigma1Along(const RememberedPlot& plot)
{
    switch (plot.kind) {
    case RememberedPlot::Kind::MohrCoulomb:
        return StraightLine(plot.vertices);
    case RememberedPlot::Kind::HoekBrown: {
        const double ucs = BoxNumber(plot, ParameterBox::Ucs);
        const double m = BoxNumber(plot, ParameterBox::HoekBrownM);
        const double s = BoxNumber(plot, ParameterBox::HoekBrownS);
        return [ucs, m, s](double sig3) { return HoekBrownSigma1(ucs, m, s, sig3); };
    }
    case RememberedPlot::Kind::RockMass:
        return [rockMass = *plot.rockMass](double sig3) { return rockMass.sigma1(sig3); };
    case RememberedPlot::Kind::Points:
    case RememberedPlot::Kind::FitBand:
        break;
    }
    return {};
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
    for (const RememberedPlot& plot : document.plots()) {
        if (plot.kind == RememberedPlot::Kind::Points) {
            // Points plotted from another text than the main one are on the chart as well.
            if (*plot.pointsText != *lastText) {
                AddPoints(input.points, plot);
                lastText = plot.pointsText.get();
            }
            continue;
        }
        // A fit's bands run only across its tests, which the scale takes in already.
        if (plot.vertices.empty() || plot.kind == RememberedPlot::Kind::FitBand)
            continue;
        input.envelopes.push_back({TensileEnd(plot.vertices), Sigma1Along(plot)});
    }
    return input;
}

} // namespace tq
