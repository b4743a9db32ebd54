#pragma once
// The chart's persistent drawing surface. It keeps what was drawn, in order, as primitives in
// chart units (1/1440 inch, y growing downwards). Later primitives paint over earlier ones and a
// clear drops everything before it, exactly like drawing on a bitmap; the widget, the printer and
// the exports all paint this one list.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tq {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    // Colours stored as numbers are packed as red + 256*green + 65536*blue.
    static Rgb FromPacked(std::uint32_t packed);
    std::uint32_t packed() const;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace colours {
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
} // namespace colours

struct Primitive {
    enum class Kind { Line, Dot };
    Kind kind = Kind::Line;
    float x1 = 0, y1 = 0; // a line's start, a dot's centre
    float x2 = 0, y2 = 0; // a line's end
    Rgb colour;
    int widthPx = 1;      // pen width, or a dot's diameter, in 96-dpi pixels
    friend bool operator==(const Primitive&, const Primitive&) = default;
};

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
    // Room for `more` primitives beyond those drawn, so that a million dots drawn one after
    // another are not copied as the list grows.
    void reserve(std::size_t more);

    // Everything drawn since the last clear, oldest first.
    const std::vector<Primitive>& primitives() const { return primitives_; }
    // Keeps only the first `count` primitives, as they were before the later ones were drawn.
    // It counts as a clear, so that a painter caching pixels starts afresh.
    void truncate(std::size_t count);

    // Grows by one at each clear, so a painter caching pixels knows to start afresh.
    std::uint64_t clearCount() const { return clearCount_; }

    // Called after every change; the chart widget uses it to schedule a repaint.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void add(const Primitive& primitive);

    std::vector<Primitive> primitives_;
    std::uint64_t clearCount_ = 0;
    int penWidth_ = 1;
    Rgb penColour_;
    std::function<void()> listener_;
};

} // namespace tq
