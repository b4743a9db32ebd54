#pragma once
// The scale of the shear view: shear stress tau up, normal stress sigma_n right, both in MPa and
// both at the same number of chart units per MPa, so that a Mohr circle stays round. The frame
// takes at most ten ticks of sigma_n, some of them on the tensile side left of the tau axis, and
// six ticks of tau; one tick step serves both axes.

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
inline constexpr int kDrawableHeight = -kOriginY + 750;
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
};

} // namespace tq
