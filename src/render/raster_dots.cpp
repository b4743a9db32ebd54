#include "render/raster_dots.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tq {

namespace {

// Room around a dot in the picture it is rendered into, so that none of its smoothed edge is cut.
constexpr int kMargin = 2;

// Past this many pixels from the origin a dot cannot touch any image Qt can hold; such dots are
// dropped before their places overflow an int.
constexpr double kFarAway = 1 << 24;

// x * a / 255 for each byte of x, rounded exactly as Qt's raster engine rounds it: blended with
// this, a stamped dot leaves the bytes Qt's own fill of the same coverage would leave.
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// Asks for a pixel to be brought near the processor ahead of being written.
inline void PrefetchForWriting(const std::uint32_t* pixel)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(pixel, 1);
#else
    (void)pixel;
#endif
}

bool NearWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-4;
}

// The part of `image` the painter may paint, when that is one rectangle of whole pixels. Other
// clips (a path, several rectangles, fractional edges) are left to Qt's own blending.
std::optional<QRect> RectangularClip(QPainter& painter, const QImage& image)
{
    QRegion region(image.rect());
    // The region a widget's paint event may touch, in device pixels.
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        region &= system;
    if (painter.hasClipping()) {
        const QPainterPath clip = painter.deviceTransform().map(painter.clipPath());
        const QRectF box = clip.boundingRect();
        if (!clip.isEmpty()) {
            if (clip.elementCount() < 4 || clip.elementCount() > 5)
                return std::nullopt;
            for (int i = 0; i < clip.elementCount(); ++i) {
                const QPainterPath::Element corner = clip.elementAt(i);
                const QPainterPath::Element previous = clip.elementAt(i == 0 ? clip.elementCount() - 1 : i - 1);
                const bool onBox = (corner.x == box.left() || corner.x == box.right())
                                   && (corner.y == box.top() || corner.y == box.bottom());
                // Each side level or upright: four corners of the box in any other order would
                // make two triangles.
                if (!onBox || (corner.x != previous.x && corner.y != previous.y))
                    return std::nullopt;
            }
            if (!NearWhole(box.left()) || !NearWhole(box.top()) || !NearWhole(box.right()) || !NearWhole(box.bottom()))
                return std::nullopt;
        }
        region &= box.toRect();
    }
    if (region.rectCount() > 1)
        return std::nullopt;
    return region.boundingRect();
}

} // namespace

// A dot's coverage at one sub-pixel position: 0 outside, 255 fully inside, in between along a
// smoothed edge. Places are relative to the pixel holding the top-left corner of the dot's box.
struct RasterDots::Mask {
    struct Row {
        int begin = 0, end = 0;         // the covered pixels
        int fullBegin = 0, fullEnd = 0; // within them, the fully covered ones
    };
    bool rendered = false;
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> coverage; // width * height
    std::vector<Row> rows;
    // The mask in each colour used so far, premultiplied.
    std::vector<std::pair<std::uint32_t, QImage>> stamps;
};

// The mask in `argb`, premultiplied; made on the first dot of each colour.
const QImage& RasterDots::stampIn(Mask& mask, std::uint32_t argb)
{
    for (const auto& [colour, stamp] : mask.stamps)
        if (colour == argb)
            return stamp;
    QImage stamp(mask.width, mask.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(stamp.scanLine(y));
        for (int x = 0; x < mask.width; ++x)
            line[x] = ByteMul(argb, mask.coverage[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)]);
    }
    return mask.stamps.emplace_back(argb, std::move(stamp)).second;
}

struct RasterDots::Shape {
    double diameter = 0; // chart units
    QSizeF size;         // device pixels
    QImage scratch;      // what each mask is rendered into
    std::vector<Mask> masks = std::vector<Mask>(kSubPixelSteps * kSubPixelSteps);
};

std::unique_ptr<RasterDots> RasterDots::For(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return nullptr;
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() == 0 || toDevice.m22() == 0)
        return nullptr;
    std::unique_ptr<RasterDots> dots(
        new RasterDots(painter, toDevice, painter.testRenderHint(QPainter::Antialiasing)));

    // What lies between the world transform and the device (a widget's place in its window, the
    // device pixel ratio): drawImage stamps through its inverse so that they land on whole pixels.
    bool invertible = false;
    const QTransform beyondWorld = painter.worldTransform().inverted(&invertible) * toDevice;
    if (!invertible)
        return nullptr;
    dots->stampWorld_ = beyondWorld.inverted(&invertible);
    if (!invertible)
        return nullptr;

    // An opaque colour in source-over is what the stamps are blended as here; anything else, and
    // images Qt may share or that store pixels otherwise, are left to drawImage.
    QPaintDevice* device = engine->paintDevice();
    if (device && device->devType() == QInternal::Image && painter.compositionMode() == QPainter::CompositionMode_SourceOver
        && painter.opacity() == 1.0) {
        auto* image = static_cast<QImage*>(device);
        const bool format = image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied;
        if (format && image->isDetached()) {
            if (const auto clip = RectangularClip(painter, *image)) {
                dots->target_ = image;
                dots->clip_ = *clip;
            }
        }
    }
    return dots;
}

RasterDots::RasterDots(QPainter& painter, const QTransform& toDevice, bool smooth)
    : painter_(painter), toDevice_(toDevice), smooth_(smooth), ownWorld_(painter.worldTransform())
{
}

RasterDots::~RasterDots()
{
    pause();
}

void RasterDots::pause()
{
    if (pending_.mask) {
        blend(pending_);
        pending_.mask = nullptr;
    }
    if (stamping_)
        painter_.setWorldTransform(ownWorld_);
    stamping_ = false;
}

RasterDots::Shape& RasterDots::shapeFor(double diameter)
{
    // A chart has one or two dot sizes; the last one asked for is the likeliest.
    for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it)
        if ((*it)->diameter == diameter)
            return **it;
    auto shape = std::make_unique<Shape>();
    shape->diameter = diameter;
    shape->size = toDevice_.mapRect(QRectF(0, 0, diameter, diameter)).size();
    shapes_.push_back(std::move(shape));
    return *shapes_.back();
}

RasterDots::Mask& RasterDots::maskFor(Shape& shape, int stepX, int stepY)
{
    Mask& mask = shape.masks[std::size_t(stepY * kSubPixelSteps + stepX)];
    if (!mask.rendered)
        renderMask(shape, mask, stepX, stepY);
    return mask;
}

void RasterDots::renderMask(Shape& shape, Mask& mask, int stepX, int stepY)
{
    if (shape.scratch.isNull()) {
        const QSize pixels(int(std::ceil(shape.size.width())) + 1 + 2 * kMargin,
                           int(std::ceil(shape.size.height())) + 1 + 2 * kMargin);
        shape.scratch = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    QImage& scratch = shape.scratch;
    scratch.fill(Qt::transparent);
    {
        // White on transparent: each pixel's alpha is the coverage Qt's fill gives it.
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, smooth_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const QPointF corner(kMargin + double(stepX) / kSubPixelSteps, kMargin + double(stepY) / kSubPixelSteps);
        painter.drawEllipse(QRectF(corner, shape.size));
    }
    mask.rendered = true;

    int minX = scratch.width(), maxX = -1, minY = scratch.height(), maxY = -1;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = y;
            }
        }
    }
    if (maxX < 0)
        return;
    mask.left = minX - kMargin;
    mask.top = minY - kMargin;
    mask.width = maxX - minX + 1;
    mask.height = maxY - minY + 1;
    mask.coverage.resize(std::size_t(mask.width) * std::size_t(mask.height));
    mask.rows.resize(std::size_t(mask.height));
    for (int y = 0; y < mask.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(minY + y)) + minX;
        std::uint8_t* coverage = &mask.coverage[std::size_t(y) * std::size_t(mask.width)];
        Mask::Row& row = mask.rows[std::size_t(y)];
        row.begin = mask.width;
        row.fullBegin = mask.width;
        for (int x = 0; x < mask.width; ++x) {
            coverage[x] = std::uint8_t(qAlpha(line[x]));
            if (coverage[x] != 0) {
                row.begin = std::min(row.begin, x);
                row.end = x + 1;
            }
            if (coverage[x] == 255) {
                row.fullBegin = std::min(row.fullBegin, x);
                row.fullEnd = x + 1;
            }
        }
        const bool solid = row.fullBegin < row.fullEnd
                           && std::all_of(coverage + row.fullBegin, coverage + row.fullEnd, [](std::uint8_t c) { return c == 255; });
        if (!solid) {
            row.fullBegin = row.begin;
            row.fullEnd = row.begin;
        }
        if (row.begin > row.end)
            row.begin = row.end;
    }
}

bool RasterDots::paint(float x, float y, double diameter, Rgb colour)
{
    Shape& shape = shapeFor(diameter);
    if (std::max(shape.size.width(), shape.size.height()) > kLargestStamp) {
        pause();
        return false;
    }
    const double radius = diameter / 2;
    // The box drawEllipse would fill, mapped as the raster engine maps it.
    const QRectF box = toDevice_.mapRect(QRectF(double(x) - radius, double(y) - radius, diameter, diameter));
    if (!(std::abs(box.left()) < kFarAway && std::abs(box.top()) < kFarAway))
        return true;
    double left = std::floor(box.left());
    double top = std::floor(box.top());
    int stepX = int(std::lround((box.left() - left) * kSubPixelSteps));
    int stepY = int(std::lround((box.top() - top) * kSubPixelSteps));
    if (stepX == kSubPixelSteps) {
        stepX = 0;
        left += 1;
    }
    if (stepY == kSubPixelSteps) {
        stepY = 0;
        top += 1;
    }
    Mask& mask = maskFor(shape, stepX, stepY);
    if (mask.width == 0)
        return true;
    const std::uint32_t argb = 0xff000000u | std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 | colour.blue;
    const QImage& stamp = stampIn(mask, argb);
    const int stampLeft = int(left) + mask.left;
    const int stampTop = int(top) + mask.top;
    if (!target_) {
        if (!stamping_) {
            painter_.setWorldTransform(stampWorld_);
            stamping_ = true;
        }
        painter_.drawImage(QPoint(stampLeft, stampTop), stamp);
        return true;
    }
    const Placed dot{&mask, reinterpret_cast<const std::uint32_t*>(stamp.constBits()), stampLeft, stampTop, argb};
    prefetch(dot);
    if (pending_.mask)
        blend(pending_);
    pending_ = dot;
    return true;
}

void RasterDots::prefetch(const Placed& dot) const
{
    const int firstRow = std::max(dot.top, clip_.top());
    const int endRow = std::min(dot.top + dot.mask->height, clip_.bottom() + 1);
    if (firstRow >= endRow || clip_.isEmpty())
        return;
    const int first = std::clamp(dot.left, clip_.left(), clip_.right());
    const int last = std::clamp(dot.left + dot.mask->width - 1, clip_.left(), clip_.right());
    const uchar* const bits = target_->constBits();
    const qsizetype stride = target_->bytesPerLine();
    for (int y = firstRow; y < endRow; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(bits + y * stride);
        PrefetchForWriting(line + first);
        PrefetchForWriting(line + last);
    }
}

void RasterDots::blend(const Placed& dot)
{
    const Mask& mask = *dot.mask;
    const int firstRow = std::max(dot.top, clip_.top());
    const int endRow = std::min(dot.top + mask.height, clip_.bottom() + 1);
    const int clipBegin = clip_.left() - dot.left;
    const int clipEnd = clip_.right() + 1 - dot.left;
    if (firstRow >= endRow || clipBegin >= mask.width || clipEnd <= 0)
        return;
    uchar* const bits = target_->bits();
    const qsizetype stride = target_->bytesPerLine();
    // Source over with the stamp premultiplied: the colour's share plus what is left of the paper.
    const auto mix = [](std::uint32_t& pixel, std::uint32_t stamp) {
        const std::uint32_t coverage = stamp >> 24;
        if (coverage != 0)
            pixel = stamp + ByteMul(pixel, 255u - coverage);
    };
    for (int y = firstRow; y < endRow; ++y) {
        const Mask::Row& row = mask.rows[std::size_t(y - dot.top)];
        const std::uint32_t* stamp = dot.pixels + std::ptrdiff_t(y - dot.top) * mask.width;
        // Only pixels inside the clip are touched, so left + x never falls outside the row.
        std::uint32_t* line = reinterpret_cast<std::uint32_t*>(bits + y * stride) + std::max(dot.left, 0);
        const int shift = std::min(dot.left, 0);
        const int begin = std::max(row.begin, clipBegin);
        const int end = std::min(row.end, clipEnd);
        const int fullBegin = std::clamp(row.fullBegin, begin, std::max(begin, end));
        const int fullEnd = std::clamp(row.fullEnd, fullBegin, std::max(fullBegin, end));
        for (int x = begin; x < fullBegin; ++x)
            mix(line[x + shift], stamp[x]);
        std::fill(line + (fullBegin + shift), line + (fullEnd + shift), dot.argb);
        for (int x = fullEnd; x < end; ++x)
            mix(line[x + shift], stamp[x]);
    }
}

} // namespace tq
