#include "core/chart/chart_surface.h"

#include "core/memory/large_pages.h"

namespace tq {

Rgb Rgb::FromPacked(std::uint32_t packed)
{
    return Rgb{static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>((packed >> 8) & 0xFF),
               static_cast<std::uint8_t>((packed >> 16) & 0xFF)};
}

std::uint32_t Rgb::packed() const
{
    return std::uint32_t(red) + 256u * green + 65536u * blue;
}

void ChartSurface::clear()
{
    primitives_.clear();
    ++clearCount_;
    if (listener_)
        listener_();
}

void ChartSurface::truncate(std::size_t count)
{
    if (count < primitives_.size())
        primitives_.resize(count);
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
    ReserveLarge(primitives_, primitives_.size() + more);
}

void ChartSurface::add(const Primitive& primitive)
{
    primitives_.push_back(primitive);
    if (listener_)
        listener_();
}

} // namespace tq
