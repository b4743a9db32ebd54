#pragma once
// Dots on a raster painter, stamped instead of drawn. A points file of a million lines is a
// million small ellipses; each one filled through the path rasteriser costs far more than copying
// a ready-made picture of it. The stamps are rendered once per dot size and sub-pixel position
// through the same drawEllipse that would paint the dot directly, so a stamped chart matches a
// drawn one to within the sub-pixel step.

#include "core/chart/chart_surface.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace tq {

class RasterDots {
public:
    // Stamps are placed to 1/kSubPixelSteps of a pixel across and down: a stamped dot lies at
    // most half a step from where drawEllipse would have put it.
    static constexpr int kSubPixelSteps = 16;

    // Nothing unless `painter` paints through Qt's raster engine with a transform that only scales
    // and moves; on any other painter the caller draws the dots itself.
    static std::unique_ptr<RasterDots> For(QPainter& painter);
    ~RasterDots();
    RasterDots(const RasterDots&) = delete;
    RasterDots& operator=(const RasterDots&) = delete;

    // Dots wider or taller than this many device pixels are left to drawEllipse: their stamps
    // would take megabytes, and filling such a dot costs far more than setting up the fill.
    static constexpr double kLargestStamp = 64;

    // A disc of `diameter` chart units centred at (x, y), painted as drawEllipse with no pen and
    // a brush of `colour` would paint it with the painter's antialiasing hint as it was when the
    // stamper was made. False, with nothing painted, for a dot too large to stamp: the caller
    // draws it, after everything stamped before it.
    bool paint(float x, float y, double diameter, Rgb colour);

    // Finishes the dots given so far and gives the painter back its own transform; call before
    // painting anything else with it.
    void pause();

    // Asked of the dots from the last to be painted back to the first: whether the dots asked
    // about before (those painted after this one) cover every pixel this one would touch, each
    // fully. Painting it would then change no pixel, as a fully covered pixel takes the later
    // dot's colour whatever lay beneath; a million points on a screen-sized chart are mostly
    // such dots. Always false where the stamps are not written straight into the image.
    bool coveredByLater(float x, float y, double diameter);

    // Which way the stamps reach the pixels: written straight into the image, or through
    // QPainter::drawImage where the image's format or the painter's clip or composition asks
    // for Qt's own blending.
    bool writesPixelsDirectly() const { return target_ != nullptr; }

private:
    struct Mask;
    struct Shape;

    RasterDots(QPainter& painter, const QTransform& toDevice, bool smooth);
    Shape& shapeFor(double diameter);
    Mask& maskFor(Shape& shape, int stepX, int stepY);
    void renderMask(Shape& shape, Mask& mask, int stepX, int stepY);
    static const QImage& stampIn(Mask& mask, std::uint32_t argb);
    // A stamp at its place on the image: the pixel of the mask's top-left corner.
    struct Placed {
        const Mask* mask = nullptr;
        const std::uint32_t* pixels = nullptr; // the stamp, premultiplied, row after row
        int left = 0, top = 0;
        std::uint32_t argb = 0;
    };
    // Where a dot's stamp lands: its mask and the pixel of the mask's top-left corner. Nothing
    // for a dot too large to stamp; a mask of no width for one too far away to touch the image.
    struct Place {
        Mask* mask = nullptr;
        int left = 0, top = 0;
    };
    std::optional<Place> place(float x, float y, double diameter);
    // Blends the dots gathered so far, strip by strip of image rows.
    void blendGathered();
    // Blends the rows [fromRow, toRow) of `dot`.
    void blend(const Placed& dot, int fromRow, int toRow);

    QPainter& painter_;
    QTransform toDevice_;
    bool smooth_;
    // Set when the stamps are blended here: the image the painter paints on and the part of it
    // the painter may touch.
    QImage* target_ = nullptr;
    QRect clip_;
    // The dots placed and not yet blended. Dots strewn over a picture of megabytes, blended one
    // after another, spend most of their time waiting for their rows to come from memory; they
    // are gathered instead and blended strip by strip of rows, each strip's dots in the order
    // they were given, so that the strip stays in the processor's cache while its dots are
    // blended. Each pixel sees the same dots in the same order as when they are blended one
    // after another, so the pixels are the same.
    std::vector<Placed> gathered_;
    // For each strip, where its dots start in stripDots_; then, strip after strip, the indexes
    // into gathered_ of the dots that touch it.
    std::vector<std::uint32_t> stripStarts_;
    std::vector<std::uint32_t> stripDots_;
    // For drawImage: the world transform that makes the painter's device transform the identity,
    // and whether it is in force.
    QTransform stampWorld_;
    QTransform ownWorld_;
    bool stamping_ = false;
    std::vector<std::unique_ptr<Shape>> shapes_;
    // For coveredByLater: the pixels of the clip that a dot asked about covers fully, a bit each,
    // row by row.
    std::vector<std::uint64_t> opaque_;
    // And how many pixels of each tile of 8 x 8 are covered.
    std::vector<std::uint8_t> tiles_;
};

} // namespace tq
