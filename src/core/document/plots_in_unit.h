#pragma once
// A remembered plot keeps the stress unit it was drawn in; what shows it in the chart's unit (the
// chart data, the scale fit, the shear view) takes it converted here: its stress boxes as a change
// of unit converts them, its rock mass, cutoff, band, points, vertices and scale by the units'
// ratio.

#include "core/chart/chart.h"
#include "core/document/chart_document.h"
#include "core/units/stress_unit.h"

#include <string>
#include <vector>

namespace tq {

// The same scale for stresses in `to`: the same chart units for the same stresses.
ChartScale ScaleIn(ChartScale scale, StressUnit from, StressUnit to);

// A band's fitted values ("R=128.2122 K=4.6698", "UCS=121.2291 m=11.6796 s=1") with the
// strength in `to`.
std::string BandParametersIn(const std::string& parameters, StressUnit from, StressUnit to);

// The plot in `unit`; the plot itself when it is in it.
RememberedPlot PlotInUnit(RememberedPlot plot, StressUnit unit);
std::vector<RememberedPlot> PlotsInUnit(const std::vector<RememberedPlot>& plots, StressUnit unit);

} // namespace tq
