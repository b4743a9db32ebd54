#include "core/chart/chart_surface.h"

namespace tq {

void ChartSurface::clear()
{
    primitives_.clear();
    ++clearCount_;
    if (listener_)
        listener_();
}

void ChartSurface::truncate(std::size_t count)
{
    primitives_.truncate(count);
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
    primitives_.reserveDots(more);
}

void ChartSurface::add(const Primitive& primitive)
{
    primitives_.push_back(primitive);
    if (listener_)
        listener_();
}

} // namespace tq
