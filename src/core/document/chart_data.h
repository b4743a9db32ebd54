#pragma once
// The chart as numbers for a spreadsheet, a report table or a numerical model: a CSV (RFC 4180,
// UTF-8) with one row per vertex of each remembered envelope, in MPa as the criterion gives it,
// and one row per point drawn. Each stress is written in full: the shortest text that reads back
// to the same double.

#include "core/document/chart_document.h"
#include "core/document/shear_view.h"

#include <string>
#include <vector>

namespace tq {

inline constexpr const char* kChartDataHeader = "plot,criterion,parameters,sigma3,sigma1";

// The criterion column's word for a plot: mohr-coulomb, hoek-brown, generalized-hoek-brown, points,
// or a fit's band limit, mohr-coulomb-confidence-low ... hoek-brown-prediction-high.
std::string CriterionName(const RememberedPlot& plot);

// What a plot was drawn from, as `name=value` words: "R=100 K=4 T=0", "UCS=100 m=10 s=1 T=0",
// "sigci=100 mi=10 GSI=50 D=0 mb=… s=… a=… T=none"; a band's fit, "R=128.2122 K=4.6698"; a point's
// type code.
std::string PlotParameters(const RememberedPlot& plot);

// The header and the rows of every plot, oldest first, numbered from 1; each line ends in CR LF.
std::string ChartDataCsv(const std::vector<RememberedPlot>& plots);

inline constexpr const char* kShearDataHeader = "plot,criterion,parameters,sigma_n,tau";

// The shear view as numbers, in the same form: a row per vertex of each envelope as the view
// draws it (from its tensile end, along the cutoff's arc and the curve, as far as the frame
// shows it), and a row per test: the top of its Mohr circle, whose sigma_n is the circle's centre
// and whose tau is its radius.
std::string ShearDataCsv(const std::vector<RememberedPlot>& plots, const ShearChart& chart);

} // namespace tq
