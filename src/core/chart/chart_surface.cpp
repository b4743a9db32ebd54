/*
 * Records the chart's drawing. Each line or dot passes through add, which counts it, keeps it in
 * the primitive list unless keepNothing was called, and then tells the listener. The unstyled line
 * call takes the current pen colour, and every primitive takes the current pen width. Clear and
 * truncate both raise the clear count, so a painter caching pixels redraws from scratch.
 */
#include "core/chart/chart_surface.h"

#include <algorithm>

namespace tq {

void ChartSurface::clear()
{
    primitives_.clear();
    drawnCount_ = 0;
    ++clearCount_;
    if (listener_)
        listener_();
}

void ChartSurface::truncate(std::size_t count)
{
    primitives_.truncate(count);
    // A cut at or beyond what was drawn leaves the count as it was.
    drawnCount_ = std::min(drawnCount_, count);
    ++clearCount_;
    if (listener_)
        listener_();
}

void ChartSurface::line(float x1, float y1, float x2, float y2)
{
    line(x1, y1, x2, y2, penColour_);
}

void ChartSurface::line(float x1, float y1, float x2, float y2, Rgb colour)
{
    add(Primitive{Primitive::Kind::Line, x1, y1, x2, y2, colour, penWidth_});
}

void ChartSurface::dot(float x, float y, Rgb colour)
{
    add(Primitive{Primitive::Kind::Dot, x, y, x, y, colour, penWidth_});
}

void ChartSurface::reserve(std::size_t more)
{
    if (keeps_)
        primitives_.reserveDots(more);
}

void ChartSurface::keepNothing()
{
    keeps_ = false;
    // Assigning a fresh list rather than calling clear drops the room the old one held.
    primitives_ = PrimitiveList();
}

void ChartSurface::add(const Primitive& primitive)
{
    ++drawnCount_;
    if (keeps_)
        primitives_.push_back(primitive);
    if (listener_)
        listener_();
}

} // namespace tq
