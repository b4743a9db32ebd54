#pragma once
// How well a fit's points pin it down. A fitted curve keeps, besides its parameters, (JᵀJ)⁻¹ of
// its Jacobian at the solution and the residual sum of squares, in the space where the fit made
// those residuals small: sigma1 for Mohr-Coulomb and the least-squares Hoek-Brown fit, (sigma1 -
// sigma3)^2 for the linear Hoek-Brown regression. From them follow the parameters' covariance
// s²(JᵀJ)⁻¹ with s² = SSR / (n - p), the 95 % intervals with Student's t for n - p degrees of
// freedom, the confidence band of the mean sigma1 and the prediction band of a new test at any
// sigma3 (by the delta method where the curve is not linear in its parameters), and the
// externally studentized residuals that flag outliers.

#include "core/points/point_selection.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace tq {

inline constexpr double kConfidenceLevel = 0.95;
// A test whose externally studentized residual is larger than this in size is flagged.
inline constexpr double kOutlierLimit = 3;

// A parameter's standard error and its 95 % confidence interval.
struct Spread {
    double standardError = 0;
    double low = 0;
    double high = 0;
};

// value -/+ t * standardError.
Spread SpreadOf(double value, double standardError, double t);

// The fitted sigma1 at one sigma3 and the limits of the two 95 % bands there.
struct BandPoint {
    double sig3 = 0;
    double sig1 = 0;
    double confidenceLow = 0;
    double confidenceHigh = 0;
    double predictionLow = 0;
    double predictionHigh = 0;
};

// d mean / d theta at one sigma3: at most three parameters, held without the heap since the
// residuals take one at every test fitted.
struct CurveGradient {
    std::array<double, 3> values{};
    std::size_t size = 0;
    operator std::span<const double>() const { return {values.data(), size}; }
};

struct FitCurve {
    enum class Form {
        Line,      // theta[0] + theta[1] * sigma3
        Slope,     // offset + theta[0] * sigma3
        HoekBrown, // sigma3 + sqrt(m * ucs * sigma3 + s * ucs^2), over the free ones of ucs, m, s
    };
    enum class Space { Sigma1, SquaredDifference };

    Form form = Form::Line;
    Space space = Space::Sigma1;
    std::vector<double> theta; // the fitted parameters, in the order of the form
    double offset = 0;
    // The Hoek-Brown form: ucs, m and s, and which of them theta holds, in that order.
    std::array<double, 3> hoekBrown{};
    std::array<bool, 3> hoekBrownFree{};
    std::vector<double> unscaledCovariance; // (JᵀJ)⁻¹, p x p by rows; empty when JᵀJ is singular
    std::size_t count = 0;
    double residualSquares = 0;
    // The sigma3 range of the points fitted.
    double sig3Low = 0;
    double sig3High = 0;

    std::size_t parameters() const { return theta.size(); }
    std::size_t degreesOfFreedom() const { return count > parameters() ? count - parameters() : 0; }
    // Whether the points leave degrees of freedom and a covariance: the spreads and bands need both.
    bool hasSpread() const { return degreesOfFreedom() > 0 && !unscaledCovariance.empty(); }
    double residualVariance() const;
    // The two-sided 95 % quantile of t for the degrees of freedom; NaN without any.
    double t() const;
    // s² (JᵀJ)⁻¹.
    std::vector<double> covariance() const;

    // The curve in its own space, its gradient over theta, and the way back to sigma1.
    double mean(double sig3) const;
    CurveGradient gradient(double sig3) const;
    double toSigma1(double sig3, double value) const;
    // What a test's sigma1 is in the curve's own space.
    double observed(double sig1, double sig3) const;
    double sig1(double sig3) const { return toSigma1(sig3, mean(sig3)); }
    // gᵀ (JᵀJ)⁻¹ g.
    double quadraticForm(std::span<const double> g) const;

    // The bands at sigma3; nothing without spread.
    std::optional<BandPoint> bandAt(double sig3) const;
};

// The bands at `steps` + 1 sigma3 evenly spread from `from` to `to`; empty without spread.
std::vector<BandPoint> DeltaBands(const FitCurve& curve, double from, double to, int steps);

// A test's residual: sigma1 less the fitted sigma1, for the plot, and in the fit's own space
// externally studentized, t_i = e_i / (s_(i) sqrt(1 - h_ii)), s_(i) from the fit without it.
// A fit may keep one for each of its tests, so it holds what the plot and the outlier lines show of
// the test (its line, sigma3 and type) rather than the whole test, in 32 bytes: the line, the type
// and the flags share a word.
struct Residual {
    double sig3 = 0;
    double sig1Residual = 0;
    double studentizedValue = 0;            // what studentized() gives, where it gives one
    std::uint64_t line : 48 = 0;            // of the test in the points text, from 1
    PointType type : 8 = PointType::Other;
    bool flagged : 1 = false;               // |studentized| > kOutlierLimit
    bool leftOutByChoice : 1 = false;       // not fitted; its residual is from the curve all the same
    bool studentizedKnown : 1 = false;

    // None without two degrees of freedom, or where h_ii = 1.
    std::optional<double> studentized() const
    {
        return studentizedKnown ? std::optional<double>(studentizedValue) : std::nullopt;
    }
};
static_assert(sizeof(Residual) == 32);

// Which residuals a fit keeps: every test's, for a window that shows them all, or only those
// flagged as outliers, for a report that names no others and need not hold a million of them.
enum class ResidualsKept { All, Outliers };

// Every fitted point's residual, then those left out by choice; or only the outliers.
std::vector<Residual> ResidualsOf(const FitCurve& curve, const SelectedPoints& points,
                                  ResidualsKept kept = ResidualsKept::All);

} // namespace tq
