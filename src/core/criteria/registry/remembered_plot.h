#pragma once
// A plot on the chart since the last clear, with what it was drawn from, so that a redraw at
// another scale can run the same drawing again without touching the boxes or the points text.
// A criterion's plot names its registry entry, which knows how to draw, name and keep it.

#include "core/chart/chart.h"
#include "core/chart/pen_settings.h"
#include "core/criteria/fit_bands.h"
#include "core/criteria/generalized_hoek_brown.h"
#include "core/criteria/parameter_boxes.h"
#include "core/points/parsed_points.h"
#include "core/points/plot_points.h"
#include "core/units/stress_unit.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tq {

struct CriterionEntry;

struct RememberedPlot {
    // Points and the limits of a fit's bands are drawn from their own data; every other plot is
    // of a criterion of the registry.
    enum class Kind { Criterion, Points, FitBand };
    Kind kind = Kind::Criterion;
    const CriterionEntry* criterion = nullptr;
    PenSettings pen;
    // The chart's unit when it was plotted: its boxes, rock mass, cutoff, values and points, and
    // its scale, left tick value and vertices below, stay in it whatever the chart's unit becomes.
    StressUnit unit = StressUnit::MPa;
    // The parameter boxes as the plot found them: Mohr-Coulomb reads R, K, Saai and its cutoff,
    // Hoek-Brown UCS, m, s and its cutoff.
    std::array<std::string, kParameterBoxCount> boxes;
    std::optional<RockMass> rockMass;
    std::optional<double> rockMassCutoff;
    // A criterion's own values, in the order of its entry's inputs, for one that keeps no boxes.
    std::vector<double> values;
    // A limit of a fit's bands, drawn dashed.
    std::optional<FitBandLine> band;
    // Shared between the plots of one text; the main text may have changed since. Its points as
    // they were read for the plot, shared with the document while the text is its main text.
    std::shared_ptr<const std::string> pointsText;
    std::shared_ptr<const ParsedPoints> parsedPoints;
    // At the latest drawing: the points inside the chart, the scale and the left tick label's
    // value that chose them, and an envelope's vertices in stresses.
    PointsPlotted points;
    ChartScale scale;
    float minSig3 = 0;
    std::vector<StressPoint> vertices;
};

} // namespace tq
