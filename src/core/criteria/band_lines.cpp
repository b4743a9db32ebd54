/*
 * Draws a band curve dashed, either on the principal chart clipped in sigma3 and sigma1, or on the
 * shear view after each vertex is carried over to sigma_n and tau through the band's slope there.
 * Both paths clip one segment at a time with SegmentInside. Where the drawn line breaks, they
 * restart the dash pattern. They return what they drew in stresses. ShearVertices feeds
 * DrawShearBandLine, and Clipped serves DrawBandLine.
 */
#include "core/criteria/band_lines.h"

#include "core/chart/dashed_line.h"
#include "core/chart/segment_clip.h"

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
    // sigma3 plays x and sigma1 plays y, so left and right bound sigma3 and bottom and top bound
    // sigma1.
    const std::optional<std::pair<double, double>> inside =
        SegmentInside(a.sig3, a.sig1, b.sig3, b.sig1, left, right, bottom, top);
    if (!inside)
        return std::nullopt;
    const auto [enter, leave] = *inside;
    const double d3 = b.sig3 - a.sig3;
    const double d1 = b.sig1 - a.sig1;
    const auto at = [&](double u) { return StressPoint{a.sig3 + u * d3, a.sig1 + u * d1}; };
    // An end the box does not cut is returned as given, so a vertex shared by two segments
    // compares equal and the caller can join them.
    return std::pair{enter > 0 ? at(enter) : a, leave < 1 ? at(leave) : b};
}

// d sigma1 / d sigma3 at `sig3` of the parabola through three vertices: exact for a parabola, so
// that a band sampled finely follows its curve's slope to the second order, at its ends too.
double ParabolaSlope(const StressPoint& a, const StressPoint& b, const StressPoint& c, double sig3)
{
    // This is the derivative of the Lagrange form, which needs three distinct sigma3 values. For
    // vertices (0, 0), (1, 1) and (2, 4) on sigma1 = sigma3 squared at sigma3 = 1, the terms are
    // 0, 0 and 4 * 1 / 2, which gives a slope of 2.
    return a.sig1 * ((sig3 - b.sig3) + (sig3 - c.sig3)) / ((a.sig3 - b.sig3) * (a.sig3 - c.sig3)) +
           b.sig1 * ((sig3 - a.sig3) + (sig3 - c.sig3)) / ((b.sig3 - a.sig3) * (b.sig3 - c.sig3)) +
           c.sig1 * ((sig3 - a.sig3) + (sig3 - b.sig3)) / ((c.sig3 - a.sig3) * (c.sig3 - b.sig3));
}

// The band's vertices in tau(sigma_n); none where its slope gives no point.
std::vector<std::optional<ShearPoint>> ShearVertices(const std::vector<StressPoint>& curve)
{
    std::vector<std::optional<ShearPoint>> vertices(curve.size());
    // With fewer than two vertices no slope can be taken, and every entry stays empty.
    for (std::size_t i = 0; i < curve.size() && curve.size() >= 2; ++i) {
        double k = 0;
        if (curve.size() == 2) {
            k = (curve[1].sig1 - curve[0].sig1) / (curve[1].sig3 - curve[0].sig3);
        } else {
            // The three vertices are centred on i and moved inward at the ends. With five
            // vertices, i = 0 and i = 1 both use vertices 0 to 2, and i = 4 uses 2 to 4.
            const std::size_t first = std::clamp<std::size_t>(i, 1, curve.size() - 2) - 1;
            k = ParabolaSlope(curve[first], curve[first + 1], curve[first + 2], curve[i].sig3);
        }
        // A slope of zero or less leaves the vertex empty. So does one that is infinite or NaN
        // because two sigma3 values coincide.
        if (k > 0 && std::isfinite(k))
            vertices[i] = BalmerPoint(curve[i].sig3, curve[i].sig1, k);
    }
    return vertices;
}

} // namespace

std::vector<ShearPolyline> DrawShearBandLine(const std::vector<StressPoint>& curve, const ShearScale& scale,
                                             const PenSettings& pen, ChartSurface& surface)
{
    surface.setPenWidth(pen.lineWidth);
    surface.setPenColour(LineColourValue(pen.lineColour));
    DashedLine dasher(surface);
    std::vector<ShearPolyline> drawn;
    const std::vector<std::optional<ShearPoint>> vertices = ShearVertices(curve);
    bool joined = false; // whether the next part carries on the last line drawn
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        // An empty vertex at either end drops the segment and ends the current polyline.
        if (!vertices[i - 1] || !vertices[i]) {
            joined = false;
            continue;
        }
        const ShearPoint a = *vertices[i - 1];
        const ShearPoint b = *vertices[i];
        const auto inside = SegmentInside(a.sigmaN, a.tau, b.sigmaN, b.tau, scale.sigmaNMin, scale.sigmaNMax, 0,
                                          scale.tauMax);
        if (!inside) {
            joined = false;
            continue;
        }
        const auto at = [&](double u) { return ShearPoint{a.sigmaN + u * (b.sigmaN - a.sigmaN), a.tau + u * (b.tau - a.tau)}; };
        const ShearPoint from = inside->first > 0 ? at(inside->first) : a;
        const ShearPoint to = inside->second < 1 ? at(inside->second) : b;
        const ChartPointD fromPoint{scale.x(from.sigmaN), scale.y(from.tau)};
        const ChartPointD toPoint{scale.x(to.sigmaN), scale.y(to.tau)};
        // A new polyline starts unless the last segment ran to its end inside the frame and that
        // end is this segment's start. Since joined is set only after a push, drawn is never empty
        // here.
        if (!joined || !(drawn.back().stresses.back() == from)) {
            dasher.restart();
            drawn.push_back({{fromPoint}, {from}});
        }
        drawn.back().points.push_back(toPoint);
        drawn.back().stresses.push_back(to);
        dasher.segment(fromPoint.x, fromPoint.y, toPoint.x, toPoint.y);
        // Only a segment kept up to its own end vertex lets the next one carry on.
        joined = inside->second >= 1;
    }
    return drawn;
}

std::vector<StressPoint> DrawBandLine(const std::vector<StressPoint>& curve, const ChartScale& scale,
                                      const PenSettings& pen, ChartSurface& surface)
{
    // The left edge in sigma3 is the drawable area's left border measured from the sigma-1 axis at
    // the current shift and divided by the scale's t.
    const double left = (chart::kOriginX - chart::AxisX(scale.shift)) / scale.t;
    const double right = scale.sig3Max;
    const double top = scale.sig1Max;
    surface.setPenWidth(pen.lineWidth);
    surface.setPenColour(LineColourValue(pen.lineColour));
    DashedLine dasher(surface);
    std::vector<StressPoint> drawn;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const auto part = Clipped(curve[i - 1], curve[i], left, right, 0, top);
        if (!part)
            continue;
        // Consecutive parts share a vertex unless one was cut there. A gap restarts the dash
        // pattern and adds its start to the list, which stays one flat list with no marks between
        // runs.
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
