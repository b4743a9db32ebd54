#pragma once
// Fitting the chart's scale to what it should show: the smallest maxima whose tick steps are round
// numbers and that take in every stress asked for, with the sigma-1 axis where it stands or
// further right when the tensile side needs the room.

#include "core/chart/chart.h"

#include <functional>
#include <optional>
#include <vector>

namespace tq {

// The smallest round tick step at or above `least` (above zero): 1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8
// times a power of ten.
double RoundStepAtLeast(double least);

// An envelope as far as the fit cares for it: its tensile end (a cutoff's foot and top, or where
// the curve starts) and its sigma-1 along sigma-3 from there on.
struct EnvelopeReach {
    std::vector<StressPoint> tensileEnd;
    std::function<double(double sig3)> sig1At;
};

struct ScaleFitInput {
    std::vector<StressPoint> points;
    std::vector<EnvelopeReach> envelopes;
    // Tension cutoffs the tensile side must leave room for, plotted or not.
    std::vector<double> cutoffs;
    // The sigma-1 axis position now; the fit moves it right only.
    int shift = 0;
    // How far along sigma-3 an envelope is of interest: up to the points' largest sigma-3, or,
    // with no points, up to this (the sigma-3 maximum the chart shows now).
    double sig3Reach = 0;
};

struct FittedScale {
    double sig1Max = 0; // ten sigma-1 ticks
    double sig3Max = 0; // 5 - shift sigma-3 ticks right of the sigma-1 axis
    int shift = 0;
};

// Nothing when there is nothing to show: no stress above zero on either axis.
std::optional<FittedScale> FitScale(const ScaleFitInput& input);

} // namespace tq
