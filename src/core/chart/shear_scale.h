#pragma once
// The scale of the shear view: shear stress tau up, normal stress sigma_n right, both in MPa and
// both at the same number of chart units per MPa, so that a Mohr circle stays round. The frame
// takes at most ten ticks of sigma_n, some of them on the tensile side left of the tau axis, and
// six ticks of tau; one tick step serves both axes.

#include "core/chart/chart_surface.h"

#include <optional>
#include <string>
#include <vector>

namespace tq {

namespace shear_chart {
inline constexpr int kTick = 680;         // the longest a tick is drawn, in chart units
inline constexpr int kSigmaNTicks = 10;
inline constexpr int kTauTicks = 6;
inline constexpr int kMaxTensileTicks = 5;
inline constexpr int kAxisWidth = kTick * kSigmaNTicks; // the sigma_n axis from x = 0 at most this far
inline constexpr int kAxisHeight = kTick * kTauTicks;   // the tau axis from y = 0 at most this far up

// The drawable area in chart units: room for the tau labels and title left of x = 0, the sigma_n
// labels and title below y = 0, and the last label's overhang on the right.
inline constexpr int kOriginX = -1100;
inline constexpr int kOriginY = -kAxisHeight - 350;
inline constexpr int kDrawableWidth = kAxisWidth - kOriginX + 500;
inline constexpr int kDrawableHeight = -kOriginY + 700;
} // namespace shear_chart

// What the shear view's maxima say: sigma_n at the right end, tau at the top, and how many ticks
// of the sigma_n axis lie on the tensile side of the tau axis.
struct ShearMaxima {
    double sigmaNMax = 0;
    double tauMax = 0;
    int tensileTicks = 0;
    friend bool operator==(const ShearMaxima&, const ShearMaxima&) = default;
};

struct ShearScale {
    double sigmaNMin = 0; // the left end of the sigma_n axis, at x = 0
    double sigmaNMax = 0;
    double tauMax = 0;
    double step = 0;        // MPa from one tick to the next, on both axes
    double unitsPerMpa = 0; // chart units per MPa, on both axes

    double x(double sigmaN) const { return (sigmaN - sigmaNMin) * unitsPerMpa; }
    double y(double tau) const { return -tau * unitsPerMpa; }
    // Whether the frame can be drawn: its ends, its step and its units per MPa are finite numbers
    // above zero where they must be (maxima near a double's limits are not).
    bool drawable() const;
};

// The scale of these maxima (finite, above zero). The tick step is the smallest round step (as
// "Fit scale to data" rounds) that fits the sigma_n maximum into its ticks right of the tau
// axis and the tau maximum into six; both axes take as many chart units per MPa as the longer
// of them allows, so the frame is filled along one of them.
ShearScale ShearScaleOf(const ShearMaxima& maxima);

// How far what the view shows reaches: sigma_n on the tensile side (as a positive figure) and on
// the compressive side, and tau.
struct ShearExtent {
    double tensile = 0;
    double compressive = 0;
    double tau = 0;

    void add(double sigmaN, double tauValue);
};

// The smallest maxima with a round tick step that take in the extent: ten ticks of sigma_n, of
// them as few on the tensile side as it needs (at most five), and six of tau; nothing when there
// is nothing to show, or nothing that a drawable frame holds.
std::optional<ShearMaxima> FitShearMaxima(const ShearExtent& extent);

// What the view shows with nothing on it: sigma_n to 100, tau to 60, in ticks of 10.
inline constexpr ShearMaxima kEmptyShearMaxima{100, 60, 0};

// The frame: the sigma_n axis from end to end and the tau axis at sigma_n = 0, with a tick at
// every step, black and 2 pixels wide as the principal chart's.
void DrawShearFrame(ChartSurface& surface, const ShearScale& scale);

// A tick label or axis title of the shear chart, placed by its anchor: a sigma_n label stands
// centred under its anchor, a tau label ends at its anchor, centred on it upright; a title is
// centred on its anchor, the tau title turned to read upwards.
struct ShearLabel {
    enum class Kind { SigmaNTick, TauTick, SigmaNTitle, TauTitle };
    Kind kind = Kind::SigmaNTick;
    double x = 0;
    double y = 0;
    std::string text;
};

// The labels of every tick, each maximum at its axis's end as the last of them, and the two
// axis titles, "σn (MPa)" and "τ (MPa)".
std::vector<ShearLabel> ShearLabels(const ShearScale& scale);

} // namespace tq
