#pragma once
// What "Fit scale to data" fits the chart to, gathered from a document: the points of its points
// text and of every points plot, the tensile end of every envelope and its reach along sigma-3,
// the two tension cutoffs and the axis position.

#include "core/chart/scale_fit.h"
#include "core/document/chart_document.h"

namespace tq {

ScaleFitInput ScaleFitInputOf(const ChartDocument& document);

} // namespace tq
