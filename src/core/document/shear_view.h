#pragma once
// The shear view of a document's chart: every plot since the last clear carried over into shear
// stress tau against normal stress sigma_n. The points plotted become the upper halves of their
// Mohr circles, in their types' colours; each envelope follows Balmer's relations from its
// tensile end, its cutoff as an arc of the cutoff's own circle, in its plot's pen; a fit's bands
// follow from their own vertices, dashed, as the principal chart draws them. The view is
// drawn afresh from the plots onto a surface of its own, so that the one painter paints it on
// the screen, in files and on paper alike.

#include "core/chart/shear_scale.h"
#include "core/criteria/shear_envelope.h"
#include "core/document/chart_document.h"
#include "core/document/plot_legend.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tq {

struct ShearViewSettings {
    bool circles = true;   // the Mohr circles of the points plotted
    int circleWidthPx = 1; // their line width: the pen's line width now
    StressUnit unit = StressUnit::MPa; // the chart's, which the plots are in (PlotsInUnit)
};

// What the view shows besides the plots: the document's shear data, in the chart's unit, drawn
// as dots of the pen's point size in their types' colours.
struct ShearData {
    std::shared_ptr<const ParsedPoints> tests;
    int pointWidthPx = 1;
};
ShearData ShearDataOf(const ChartDocument& document);

// The envelope of each plot that has one in tau-sigma_n, with the plot's number (from 1, as the
// chart data numbers the plots).
struct PlotEnvelope {
    std::size_t plot = 0;
    PrincipalEnvelope envelope;
};
std::vector<PlotEnvelope> PlotEnvelopes(const std::vector<RememberedPlot>& plots);

// The Mohr circle of each point plotted (sigma1 >= sigma3), with its plot's number and type code.
struct TestCircle {
    std::size_t plot = 0;
    std::string type; // as the points text holds it
    PointType pointType = PointType::Other;
    MohrCircle circle;
};
std::vector<TestCircle> TestCircles(const std::vector<RememberedPlot>& plots);

// The maxima that fit what the view shows: the circles, when shown, and every envelope from its
// tensile end up to the circles' right ends or, with no circle, up to where the principal chart
// drew it. kEmptyShearMaxima when there is nothing to show.
ShearMaxima FitShearView(const std::vector<RememberedPlot>& plots, const ShearViewSettings& settings,
                         const ShearData& data = {});

struct ShearChart {
    StressUnit unit = StressUnit::MPa;
    ShearScale scale;
    ChartSurface surface;
    std::vector<ShearLabel> labels;
    // What each envelope and each band drew, in the order of the plots.
    struct Envelope {
        std::size_t plot = 0;
        std::vector<ShearPolyline> lines;
    };
    std::vector<Envelope> envelopes;
    // Every test's circle, drawn or, with the circles hidden, not.
    std::vector<TestCircle> circles;
};

ShearChart DrawShearChart(const std::vector<RememberedPlot>& plots, const ShearMaxima& maxima,
                          const ShearViewSettings& settings, const ShearData& data = {});

// The legend of the shear view: the entries of the plots it draws, the points, every envelope and
// the bands, the stresses in the chart's `unit`.
std::vector<LegendEntry> ShearLegendEntries(const std::vector<RememberedPlot>& plots, StressUnit unit = StressUnit::MPa);
// Then the shear data's dots, counting those inside the chart's `scale`.
std::vector<LegendEntry> ShearLegendEntries(const std::vector<RememberedPlot>& plots, StressUnit unit,
                                            const ShearData& data, const ShearScale& scale);

// The instantaneous values of every envelope that reaches `sigmaN`, in the order of the plots.
struct PlotInstantaneous {
    std::size_t plot = 0;
    InstantaneousShear values;
};
std::vector<PlotInstantaneous> InstantaneousValuesAt(const std::vector<RememberedPlot>& plots, double sigmaN);

} // namespace tq
