#include "core/chart/shear_scale.h"

#include "core/chart/scale_fit.h"
#include "core/text/numeric_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tq {

using namespace shear_chart;

namespace {

// A multiple of the step that should be the maximum but falls short of it in the last bits.
constexpr double kTolerance = 1e-9;

// The ticks of an axis from `first` steps (0 or below) up to the last whole step at or below
// `maximum`.
int LastTick(double maximum, double step)
{
    return int(std::floor(maximum / step * (1 + kTolerance)));
}

// Tick labels stand this far from their axis, in chart units; the titles beyond them.
constexpr double kSigmaNLabelDrop = 60;
constexpr double kTauLabelLead = 80;
constexpr double kSigmaNTitleDrop = 430;
constexpr double kTauTitleLead = 750;

} // namespace

ShearScale ShearScaleOf(const ShearMaxima& maxima)
{
    ShearScale scale;
    scale.sigmaNMax = maxima.sigmaNMax;
    scale.tauMax = maxima.tauMax;
    const int tensile = std::clamp(maxima.tensileTicks, 0, kMaxTensileTicks);
    scale.step = RoundStepAtLeast(std::max(maxima.sigmaNMax / (kSigmaNTicks - tensile), maxima.tauMax / kTauTicks));
    scale.sigmaNMin = -tensile * scale.step;
    scale.unitsPerMpa = std::min(kAxisWidth / (scale.sigmaNMax - scale.sigmaNMin), kAxisHeight / scale.tauMax);
    return scale;
}

bool ShearScale::drawable() const
{
    return std::isfinite(sigmaNMin) && std::isfinite(sigmaNMax) && std::isfinite(tauMax) && step > 0 &&
           std::isfinite(step) && unitsPerMpa > 0 && std::isfinite(unitsPerMpa);
}

void ShearExtent::add(double sigmaN, double tauValue)
{
    if (!std::isfinite(sigmaN) || !std::isfinite(tauValue))
        return;
    tensile = std::max(tensile, -sigmaN);
    compressive = std::max(compressive, sigmaN);
    tau = std::max(tau, tauValue);
}

std::optional<ShearMaxima> FitShearMaxima(const ShearExtent& extent)
{
    if (!(extent.compressive > 0) && !(extent.tensile > 0) && !(extent.tau > 0))
        return std::nullopt;
    // Of the splits of the sigma_n axis, the one that needs the shortest round step shows the
    // most; the fewest tensile ticks win a tie.
    ShearMaxima best;
    double bestStep = std::numeric_limits<double>::infinity();
    for (int tensile = 0; tensile <= kMaxTensileTicks; ++tensile) {
        if (tensile == 0 && extent.tensile > 0)
            continue;
        const double least = std::max({extent.compressive / (kSigmaNTicks - tensile),
                                       tensile > 0 ? extent.tensile / tensile : 0.0, extent.tau / kTauTicks});
        const double step = RoundStepAtLeast(least);
        if (step < bestStep * (1 - kTolerance)) {
            bestStep = step;
            best = {(kSigmaNTicks - tensile) * step, kTauTicks * step, tensile};
        }
    }
    if (!(best.tauMax > 0) || !ShearScaleOf(best).drawable())
        return std::nullopt;
    return best;
}

void DrawShearFrame(ChartSurface& surface, const ShearScale& scale)
{
    surface.setPenColour(colours::kBlack);
    surface.setPenWidth(2);
    const float right = float(scale.x(scale.sigmaNMax));
    const float axis = float(scale.x(0));
    const float top = float(scale.y(scale.tauMax));
    surface.line(0, 0, right, 0);
    surface.line(axis, 0, axis, top);
    const int first = -int(std::lround(-scale.sigmaNMin / scale.step));
    for (int i = first; i <= LastTick(scale.sigmaNMax, scale.step); ++i) {
        const float x = float(scale.x(i * scale.step));
        surface.line(x, -10, x, 20);
    }
    for (int i = 1; i <= LastTick(scale.tauMax, scale.step); ++i) {
        const float y = float(scale.y(i * scale.step));
        surface.line(axis - 20, y, axis + 20, y);
    }
}

std::vector<ShearLabel> ShearLabels(const ShearScale& scale)
{
    std::vector<ShearLabel> labels;
    // A tick too near the maximum's own label gives way to it.
    auto addTicks = [&](ShearLabel::Kind kind, int first, double maximum) {
        for (int i = first; i <= LastTick(maximum, scale.step); ++i) {
            const double value = i * scale.step;
            if (value > maximum - scale.step / 2)
                break;
            if (kind == ShearLabel::Kind::SigmaNTick)
                labels.push_back({kind, scale.x(value), kSigmaNLabelDrop, NumberText(value)});
            else if (i > 0)
                labels.push_back({kind, scale.x(0) - kTauLabelLead, scale.y(value), NumberText(value)});
        }
        if (kind == ShearLabel::Kind::SigmaNTick)
            labels.push_back({kind, scale.x(maximum), kSigmaNLabelDrop, NumberText(maximum)});
        else
            labels.push_back({kind, scale.x(0) - kTauLabelLead, scale.y(maximum), NumberText(maximum)});
    };
    addTicks(ShearLabel::Kind::SigmaNTick, -int(std::lround(-scale.sigmaNMin / scale.step)), scale.sigmaNMax);
    addTicks(ShearLabel::Kind::TauTick, 0, scale.tauMax);
    labels.push_back({ShearLabel::Kind::SigmaNTitle, scale.x(scale.sigmaNMax) / 2, kSigmaNTitleDrop, "σn (MPa)"});
    labels.push_back({ShearLabel::Kind::TauTitle, scale.x(0) - kTauTitleLead, scale.y(scale.tauMax) / 2, "τ (MPa)"});
    return labels;
}

} // namespace tq
