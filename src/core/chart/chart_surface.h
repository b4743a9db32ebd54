#pragma once
// The chart's persistent drawing surface. It keeps what was drawn, in order, as primitives in
// chart units (1/1440 inch, y growing downwards). Later primitives paint over earlier ones and a
// clear drops everything before it, exactly like drawing on a bitmap; the widget, the printer and
// the exports all paint this one list. A run that never paints the chart may have the surface
// count what is drawn without keeping it.

#include "core/chart/primitive_list.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tq {

class ChartSurface {
public:
    void clear();
    void setPenWidth(int pixels) { penWidth_ = pixels; }
    void setPenColour(Rgb colour) { penColour_ = colour; }
    int penWidth() const { return penWidth_; }
    Rgb penColour() const { return penColour_; }

    void line(float x1, float y1, float x2, float y2);
    void line(float x1, float y1, float x2, float y2, Rgb colour);
    void dot(float x, float y, Rgb colour);
    // Room for `more` dots beyond those drawn, so that a million dots drawn one after another are
    // not copied as the list grows.
    void reserve(std::size_t more);

    // Everything drawn since the last clear, oldest first; nothing once the surface keeps nothing.
    const PrimitiveList& primitives() const { return primitives_; }
    // How many primitives were drawn since the last clear, kept or not.
    std::size_t drawnCount() const { return drawnCount_; }
    // From now on what is drawn is counted but not kept: for a run that neither shows nor writes
    // the chart, so that a million points plotted on the way to a fit are not held for nothing.
    void keepNothing();
    // Keeps only the first `count` primitives, as they were before the later ones were drawn.
    // It counts as a clear, so that a painter caching pixels starts afresh.
    void truncate(std::size_t count);

    // Grows by one at each clear, so a painter caching pixels knows to start afresh.
    std::uint64_t clearCount() const { return clearCount_; }

    // Called after every change; the chart widget uses it to schedule a repaint.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void add(const Primitive& primitive);

    PrimitiveList primitives_;
    std::size_t drawnCount_ = 0;
    bool keeps_ = true;
    std::uint64_t clearCount_ = 0;
    int penWidth_ = 1;
    Rgb penColour_;
    std::function<void()> listener_;
};

} // namespace tq
