#include "core/criteria/band_lines.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tq {

namespace {

// The part of the segment from `a` to `b` inside the box (Liang-Barsky); nothing outside it.
std::optional<std::pair<StressPoint, StressPoint>> Clipped(StressPoint a, StressPoint b, double left, double right,
                                                           double bottom, double top)
{
    double enter = 0;
    double leave = 1;
    const double d3 = b.sig3 - a.sig3;
    const double d1 = b.sig1 - a.sig1;
    const std::pair<double, double> sides[] = {
        {-d3, a.sig3 - left}, {d3, right - a.sig3}, {-d1, a.sig1 - bottom}, {d1, top - a.sig1}};
    for (const auto& [p, q] : sides) {
        if (p == 0) {
            if (q < 0)
                return std::nullopt;
            continue;
        }
        const double r = q / p;
        if (p < 0)
            enter = std::max(enter, r);
        else
            leave = std::min(leave, r);
    }
    if (enter > leave)
        return std::nullopt;
    const auto at = [&](double u) { return StressPoint{a.sig3 + u * d3, a.sig1 + u * d1}; };
    return std::pair{enter > 0 ? at(enter) : a, leave < 1 ? at(leave) : b};
}

// Lays the dash pattern along chart-unit segments, carrying its phase from one to the next.
class Dasher {
public:
    explicit Dasher(ChartSurface& surface) : surface_(surface) {}

    void segment(double x1, double y1, double x2, double y2)
    {
        const double length = std::hypot(x2 - x1, y2 - y1);
        double done = 0;
        while (done < length) {
            const double step = std::min(length - done, (dash_ ? kBandDash : kBandGap) - phase_);
            if (dash_) {
                const double from = done / length;
                const double to = (done + step) / length;
                surface_.line(float(x1 + (x2 - x1) * from), float(y1 + (y2 - y1) * from), float(x1 + (x2 - x1) * to),
                              float(y1 + (y2 - y1) * to));
            }
            done += step;
            phase_ += step;
            if (phase_ >= (dash_ ? kBandDash : kBandGap)) {
                phase_ = 0;
                dash_ = !dash_;
            }
        }
    }

    // A part of the curve after a stretch outside the chart starts a new pattern.
    void restart()
    {
        phase_ = 0;
        dash_ = true;
    }

private:
    ChartSurface& surface_;
    double phase_ = 0;
    bool dash_ = true;
};

} // namespace

std::vector<StressPoint> DrawBandLine(const std::vector<StressPoint>& curve, const ChartScale& scale,
                                      const PenSettings& pen, ChartSurface& surface)
{
    const double left = (chart::kOriginX - chart::AxisX(scale.shift)) / scale.t;
    const double right = scale.sig3Max;
    const double top = scale.sig1Max;
    surface.setPenWidth(pen.lineWidth);
    surface.setPenColour(LineColourValue(pen.lineColour));
    Dasher dasher(surface);
    std::vector<StressPoint> drawn;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const auto part = Clipped(curve[i - 1], curve[i], left, right, 0, top);
        if (!part)
            continue;
        if (drawn.empty() || !(drawn.back() == part->first)) {
            dasher.restart();
            drawn.push_back(part->first);
        }
        drawn.push_back(part->second);
        dasher.segment(scale.x(part->first.sig3), scale.y(part->first.sig1), scale.x(part->second.sig3),
                       scale.y(part->second.sig1));
    }
    return drawn;
}

} // namespace tq
