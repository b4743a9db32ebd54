/*
 * Builds the shear (tau against sigma_n) view from the remembered plots and the document's shear
 * tests: each criterion plot gives an envelope or a joint curve, each points plot gives Mohr
 * circles, and each fit band gives its own line. FitShearView sizes the maxima from these, and
 * DrawShearChart turns the maxima into a scale and draws everything in plot-number order. Plots
 * are numbered from 1 by their place in the list, so envelopes, circles, legend entries and
 * instantaneous values can be matched back to plots[number - 1].
 */
#include "core/document/shear_view.h"

#include "core/criteria/band_lines.h"
#include "core/document/plot_legend.h"
#include "core/points/plot_points.h"
#include "core/points/shear_points.h"
#include "core/text/numeric_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tq {

namespace {

std::optional<PrincipalEnvelope> EnvelopeOf(const RememberedPlot& plot)
{
    // Points and a band, a line of numbers drawn from its own vertices, have no criterion's values.
    if (plot.kind != RememberedPlot::Kind::Criterion || !plot.criterion->shearEnvelope)
        return std::nullopt;
    // A criterion whose boxes no longer read as numbers throws here; the plot is then left out of
    // the view instead of failing the whole chart.
    try {
        return plot.criterion->shearEnvelope(plot);
    } catch (const NumericError&) {
        // A box that is no number now drew nothing then either.
    }
    return std::nullopt;
}

void DrawLines(ChartSurface& surface, const std::vector<ShearPolyline>& lines)
{
    // Each polyline is drawn as separate segments between neighbouring points, so a polyline with
    // fewer than two points draws nothing.
    for (const ShearPolyline& line : lines)
        for (std::size_t i = 1; i < line.points.size(); ++i)
            surface.line(float(line.points[i - 1].x), float(line.points[i - 1].y), float(line.points[i].x),
                         float(line.points[i].y));
}

// How far along the envelope the view looks with no circle to go by: where the principal chart
// drew it to.
double DrawnReach(const RememberedPlot& plot)
{
    // Starting at minus infinity means a plot with no vertices gives no reach, and the caller's
    // reach > start test then adds nothing for it.
    double reach = -std::numeric_limits<double>::infinity();
    for (const StressPoint& vertex : plot.vertices)
        reach = std::max(reach, vertex.sig3);
    return reach;
}

// The curve of a plot whose criterion is written in tau(sigma_n) itself.
std::optional<JointCurve> JointCurveOf(const RememberedPlot& plot)
{
    if (plot.kind != RememberedPlot::Kind::Criterion || !plot.criterion->shearCurve)
        return std::nullopt;
    return plot.criterion->shearCurve(plot);
}

// Each shear test inside the frame.
template <typename Visit>
void VisitShearTests(const ShearData& data, const ShearScale& scale, Visit visit)
{
    // With no tests loaded there is nothing to visit, which gives a count of zero in the legend.
    if (!data.tests)
        return;
    for (const ParsedPoint& point : data.tests->points) {
        const ShearTest test = ShearTestOf(point);
        // The frame's bounds are inclusive on both ends and tau must be at least 0, so only the
        // upper half-plane is used; a NaN fails every comparison and is skipped.
        if (test.sigmaN >= scale.sigmaNMin && test.sigmaN <= scale.sigmaNMax && test.tau >= 0 && test.tau <= scale.tauMax)
            visit(test);
    }
}

} // namespace

ShearData ShearDataOf(const ChartDocument& document)
{
    // The dots for shear tests use the same width as the principal chart's points.
    return {document.shearPoints(), document.pen().pointWidth};
}

std::vector<PlotEnvelope> PlotEnvelopes(const std::vector<RememberedPlot>& plots)
{
    std::vector<PlotEnvelope> envelopes;
    // The stored number is i + 1, and entries come out in rising plot order; DrawShearChart
    // depends on that order to walk them alongside the plots.
    for (std::size_t i = 0; i < plots.size(); ++i)
        if (auto envelope = EnvelopeOf(plots[i]))
            envelopes.push_back({i + 1, std::move(*envelope)});
    return envelopes;
}

std::vector<TestCircle> TestCircles(const std::vector<RememberedPlot>& plots)
{
    std::vector<TestCircle> circles;
    for (std::size_t i = 0; i < plots.size(); ++i) {
        const RememberedPlot& plot = plots[i];
        if (plot.kind != RememberedPlot::Kind::Points)
            continue;
        // The file's own numbers, as the chart data writes them.
        const ParsedPoints points = plot.parsedPoints ? ParsedPoints() : ReadPoints(*plot.pointsText);
        const ParsedPoints& read = plot.parsedPoints ? *plot.parsedPoints : points;
        // Only points inside the plot's own scale and above its minSig3 become circles, so the
        // view shows the same tests the principal chart drew.
        VisitPointsInside(read, plot.scale, plot.minSig3, [&](const ParsedPoint& point, float, float) {
            if (const auto circle = MohrCircleOf(point.sig1, point.sig3))
                circles.push_back({i + 1, std::string(point.typeIn(*plot.pointsText)), point.type, *circle});
        });
    }
    return circles;
}

ShearMaxima FitShearView(const std::vector<RememberedPlot>& plots, const ShearViewSettings& settings,
                         const ShearData& data)
{
    ShearExtent extent;
    double circlesReach = -std::numeric_limits<double>::infinity();
    // Each circle adds its two ends on the axis and its top at (centre, radius); circlesReach is
    // the furthest right end, e.g. centre 30 and radius 20 give 50.
    if (settings.circles)
        for (const TestCircle& test : TestCircles(plots)) {
            const MohrCircle& c = test.circle;
            extent.add(c.centre - c.radius, 0);
            extent.add(c.centre + c.radius, 0);
            extent.add(c.centre, c.radius);
            circlesReach = std::max(circlesReach, c.centre + c.radius);
        }
    for (const PlotEnvelope& plot : PlotEnvelopes(plots)) {
        const PrincipalEnvelope& envelope = plot.envelope;
        extent.add(envelope.start, 0);
        extent.add(ShearPointAt(envelope, envelope.start).sigmaN, ShearPointAt(envelope, envelope.start).tau);
        // With circles shown, the envelope is followed out to the furthest circle; if it has no
        // value there, its finite end is used at tau 0 instead.
        if (std::isfinite(circlesReach)) {
            if (const auto at = InstantaneousAt(envelope, circlesReach))
                extent.add(at->sigmaN, at->tau);
            else if (std::isfinite(envelope.end))
                extent.add(ShearPointAt(envelope, envelope.end).sigmaN, 0);
            continue;
        }
        // plot.plot is 1-based, so subtracting 1 finds the plot the envelope came from; the reach
        // is capped at the envelope's end.
        const double reach = std::min(DrawnReach(plots[plot.plot - 1]), envelope.end);
        if (reach > envelope.start) {
            const ShearPoint end = ShearPointAt(envelope, reach);
            extent.add(end.sigmaN, end.tau);
        }
    }
    // The shear data, and the joint criteria up to its largest sigma_n (or, without any, from
    // their start: a joint's curve has no end of interest of its own).
    double testsReach = -std::numeric_limits<double>::infinity();
    if (data.tests)
        for (const ParsedPoint& point : data.tests->points) {
            const ShearTest test = ShearTestOf(point);
            // Tests with a non-finite value or a negative tau are left out of the fit, matching
            // what VisitShearTests would never draw.
            if (std::isfinite(test.sigmaN) && std::isfinite(test.tau) && test.tau >= 0) {
                extent.add(test.sigmaN, test.tau);
                testsReach = std::max(testsReach, test.sigmaN);
            }
        }
    const double reach = std::max(testsReach, circlesReach);
    for (const RememberedPlot& plot : plots)
        if (const auto curve = JointCurveOf(plot)) {
            extent.add(curve->start, 0);
            if (std::isfinite(reach))
                if (const auto at = InstantaneousAt(*curve, std::min(reach, curve->end)))
                    extent.add(at->sigmaN, std::max(0.0, at->tau));
        }
    // An extent with nothing in it fits no maxima, and the view then falls back to
    // kEmptyShearMaxima.
    return FitShearMaxima(extent).value_or(kEmptyShearMaxima);
}

ShearChart DrawShearChart(const std::vector<RememberedPlot>& plots, const ShearMaxima& maxima,
                          const ShearViewSettings& settings, const ShearData& data)
{
    ShearChart chart;
    chart.scale = ShearScaleOf(maxima);
    chart.unit = settings.unit;
    chart.labels = ShearLabels(chart.scale, settings.unit);
    // The frame is drawn first so every line, circle and dot lands on top of it.
    DrawShearFrame(chart.surface, chart.scale);
    const std::vector<PlotEnvelope> envelopes = PlotEnvelopes(plots);
    chart.circles = TestCircles(plots);
    auto envelope = envelopes.begin();
    auto circle = chart.circles.begin();
    // Both iterators move forward only, which works because PlotEnvelopes and TestCircles both
    // list their items in rising plot number; a plot gets its band, then its envelope, then its
    // joint curve, then its circles.
    for (std::size_t number = 1; number <= plots.size(); ++number) {
        const RememberedPlot& plot = plots[number - 1];
        if (plot.kind == RememberedPlot::Kind::FitBand) {
            // The band line is drawn with the plot's pen passed in, so no pen is set here, unlike
            // the envelope and curve branches below.
            std::vector<ShearPolyline> lines = DrawShearBandLine(plot.band->curve, chart.scale, plot.pen, chart.surface);
            if (!lines.empty())
                chart.envelopes.push_back({number, std::move(lines)});
        }
        if (envelope != envelopes.end() && envelope->plot == number) {
            std::vector<ShearPolyline> lines = DrawShearEnvelope(envelope->envelope, chart.scale);
            chart.surface.setPenWidth(plot.pen.lineWidth);
            chart.surface.setPenColour(LineColourValue(plot.pen.lineColour));
            DrawLines(chart.surface, lines);
            chart.envelopes.push_back({number, std::move(lines)});
            ++envelope;
        }
        if (const auto curve = JointCurveOf(plot)) {
            std::vector<ShearPolyline> lines = DrawJointCurve(*curve, chart.scale);
            chart.surface.setPenWidth(plot.pen.lineWidth);
            chart.surface.setPenColour(LineColourValue(plot.pen.lineColour));
            DrawLines(chart.surface, lines);
            chart.envelopes.push_back({number, std::move(lines)});
        }
        // The loop still steps past circles when they are hidden, so the iterator stays in step
        // with the plot numbers while chart.circles keeps every circle.
        for (; circle != chart.circles.end() && circle->plot == number; ++circle) {
            if (!settings.circles)
                continue;
            chart.surface.setPenWidth(settings.circleWidthPx);
            chart.surface.setPenColour(PointTypeColour(circle->pointType));
            DrawLines(chart.surface, DrawMohrArc(circle->circle, 0, std::numbers::pi, chart.scale));
        }
    }
    // The tests are drawn last, so their dots sit above every envelope and circle.
    chart.surface.setPenWidth(data.pointWidthPx);
    VisitShearTests(data, chart.scale, [&](const ShearTest& test) {
        chart.surface.dot(float(chart.scale.x(test.sigmaN)), float(chart.scale.y(test.tau)), PointTypeColour(test.type));
    });
    return chart;
}

std::vector<LegendEntry> ShearLegendEntries(const std::vector<RememberedPlot>& plots, StressUnit unit)
{
    std::vector<LegendEntry> entries;
    for (const RememberedPlot& plot : plots)
        if (plot.kind == RememberedPlot::Kind::Points || plot.kind == RememberedPlot::Kind::FitBand || EnvelopeOf(plot) || JointCurveOf(plot))
            if (auto entry = LegendEntryOf(plot, unit))
                entries.push_back(std::move(*entry));
    return entries;
}

std::vector<LegendEntry> ShearLegendEntries(const std::vector<RememberedPlot>& plots, StressUnit unit,
                                            const ShearData& data, const ShearScale& scale)
{
    std::vector<LegendEntry> entries = ShearLegendEntries(plots, unit);
    // The count uses the same visitor as the drawing, so with the chart's scale it matches the
    // number of dots actually drawn, e.g. "3 of 5 inside the chart".
    if (data.tests && !data.tests->points.empty()) {
        std::size_t inside = 0;
        VisitShearTests(data, scale, [&inside](const ShearTest&) { ++inside; });
        entries.push_back({LegendEntry::Sample::Dots, colours::kBlack, data.pointWidthPx,
                           "Shear tests: " + std::to_string(inside) + " of " + std::to_string(data.tests->points.size()) +
                               " inside the chart; i blue, b red, f green, other black"});
    }
    return entries;
}

std::vector<PlotInstantaneous> InstantaneousValuesAt(const std::vector<RememberedPlot>& plots, double sigmaN)
{
    std::vector<PlotInstantaneous> values;
    for (std::size_t i = 0; i < plots.size(); ++i) {
        std::optional<InstantaneousShear> at;
        // A plot's envelope is tried before its joint curve; plots giving neither, or no value at
        // this sigma_n, are left out, so the result may be shorter than plots.
        if (const auto envelope = EnvelopeOf(plots[i]))
            at = InstantaneousAt(*envelope, sigmaN);
        else if (const auto curve = JointCurveOf(plots[i]))
            at = InstantaneousAt(*curve, sigmaN);
        if (at)
            values.push_back({i + 1, *at});
    }
    return values;
}

} // namespace tq
