#include "render/raster_dots.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <bit>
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

// The rows of a strip: some hundred kilobytes of a chart picture, so that a strip stays in the
// processor's nearer caches while its dots are blended.
constexpr int kStripRows = 32;
// How many dots are gathered before they are blended: two megabytes of them at most, whatever the
// number of points.
constexpr std::size_t kGathered = 1 << 16;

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
    blendGathered();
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

std::optional<RasterDots::Place> RasterDots::place(float x, float y, double diameter)
{
    Shape& shape = shapeFor(diameter);
    if (std::max(shape.size.width(), shape.size.height()) > kLargestStamp)
        return std::nullopt;
    const double radius = diameter / 2;
    // The box drawEllipse would fill, mapped as the raster engine maps it (QTransform::mapRect
    // of a transform that only scales and moves, step by step).
    double boxLeft = (double(x) - radius) * toDevice_.m11() + toDevice_.dx();
    double boxTop = (double(y) - radius) * toDevice_.m22() + toDevice_.dy();
    if (const double width = diameter * toDevice_.m11(); width < 0)
        boxLeft += width;
    if (const double height = diameter * toDevice_.m22(); height < 0)
        boxTop += height;
    if (!(std::abs(boxLeft) < kFarAway && std::abs(boxTop) < kFarAway))
        return Place{};
    double left = std::floor(boxLeft);
    double top = std::floor(boxTop);
    // The fractions are not negative, so adding a half and truncating rounds them.
    int stepX = int((boxLeft - left) * kSubPixelSteps + 0.5);
    int stepY = int((boxTop - top) * kSubPixelSteps + 0.5);
    if (stepX == kSubPixelSteps) {
        stepX = 0;
        left += 1;
    }
    if (stepY == kSubPixelSteps) {
        stepY = 0;
        top += 1;
    }
    Mask& mask = maskFor(shape, stepX, stepY);
    return Place{&mask, int(left) + mask.left, int(top) + mask.top};
}

bool RasterDots::paint(float x, float y, double diameter, Rgb colour)
{
    const std::optional<Place> placed = place(x, y, diameter);
    if (!placed) {
        pause();
        return false;
    }
    if (!placed->mask || placed->mask->width == 0)
        return true;
    Mask& mask = *placed->mask;
    const std::uint32_t argb = 0xff000000u | std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 | colour.blue;
    const QImage& stamp = stampIn(mask, argb);
    if (!target_) {
        if (!stamping_) {
            painter_.setWorldTransform(stampWorld_);
            stamping_ = true;
        }
        painter_.drawImage(QPoint(placed->left, placed->top), stamp);
        return true;
    }
    const Placed dot{&mask, reinterpret_cast<const std::uint32_t*>(stamp.constBits()), placed->left, placed->top, argb};
    gathered_.push_back(dot);
    if (gathered_.size() == kGathered)
        blendGathered();
    return true;
}

namespace {

// The bits [begin, end) of a row of 64-bit words, a word at a time: `visit(word, mask)` for each
// word the range touches, until it returns false.
template <typename Visit>
bool EachWord(std::uint64_t* row, int begin, int end, Visit visit)
{
    while (begin < end) {
        const int offset = begin & 63;
        const int count = std::min(64 - offset, end - begin);
        const std::uint64_t mask = (count == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1) << offset;
        if (!visit(row[begin >> 6], mask))
            return false;
        begin += count;
    }
    return true;
}

} // namespace

bool RasterDots::coveredByLater(float x, float y, double diameter)
{
    if (!target_ || clip_.isEmpty())
        return false;
    const std::optional<Place> placed = place(x, y, diameter);
    if (!placed)
        return false;
    if (!placed->mask || placed->mask->width == 0)
        return true;
    const Mask& mask = *placed->mask;
    // A bit for each pixel of the clip, and a count for each tile of 8 x 8 pixels: once the
    // dots have covered most of the chart, a dot is found hidden from the few tiles it lies on,
    // which stay near the processor while a million dots are strewn over the chart.
    const int words = (clip_.width() + 63) / 64;
    const int tilesAcross = words * 8;
    if (opaque_.empty()) {
        opaque_.assign(std::size_t(words) * std::size_t(clip_.height()), 0);
        tiles_.assign(std::size_t(tilesAcross) * std::size_t((clip_.height() + 7) / 8), 0);
    }
    const int shift = placed->left - clip_.left();
    const int firstRow = std::max(placed->top, clip_.top()) - clip_.top();
    const int endRow = std::min(placed->top + mask.height, clip_.bottom() + 1) - clip_.top();
    const int firstColumn = std::max(shift, 0);
    const int endColumn = std::min(shift + mask.width, clip_.width());
    if (firstRow >= endRow || firstColumn >= endColumn)
        return true;
    // A tile is full when every pixel of it inside the clip is covered.
    const auto tileFull = [&](int tileX, int tileY) {
        const int across = std::min(8, clip_.width() - tileX * 8);
        const int down = std::min(8, clip_.height() - tileY * 8);
        return tiles_[std::size_t(tileY) * std::size_t(tilesAcross) + std::size_t(tileX)] == across * down;
    };
    bool onFullTiles = true;
    for (int tileY = firstRow / 8; tileY <= (endRow - 1) / 8 && onFullTiles; ++tileY)
        for (int tileX = firstColumn / 8; tileX <= (endColumn - 1) / 8 && onFullTiles; ++tileX)
            onFullTiles = tileFull(tileX, tileY);
    if (onFullTiles)
        return true;

    const int rowOffset = placed->top - clip_.top();
    auto rowOf = [&](int row) { return opaque_.data() + std::ptrdiff_t(row) * words; };
    const auto covered = [](std::uint64_t& word, std::uint64_t bits) { return (word & bits) == bits; };
    bool hidden = true;
    for (int row = firstRow; row < endRow && hidden; ++row) {
        const Mask::Row& pixels = mask.rows[std::size_t(row - rowOffset)];
        hidden = EachWord(rowOf(row), std::max(pixels.begin + shift, 0), std::min(pixels.end + shift, clip_.width()), covered);
    }
    if (hidden)
        return true;
    for (int row = firstRow; row < endRow; ++row) {
        const Mask::Row& pixels = mask.rows[std::size_t(row - rowOffset)];
        std::uint64_t* words64 = rowOf(row);
        std::uint8_t* tileRow = tiles_.data() + std::ptrdiff_t(row / 8) * tilesAcross;
        const auto cover = [&](std::uint64_t& word, std::uint64_t bits) {
            const std::uint64_t fresh = bits & ~word;
            word |= bits;
            // Byte k of the word is tile 8 * (word's index) + k of the row: count what is new in each.
            const std::ptrdiff_t firstTile = (&word - words64) * 8;
            for (int k = 0; k < 8 && (fresh >> (8 * k)) != 0; ++k)
                tileRow[firstTile + k] = std::uint8_t(tileRow[firstTile + k] + std::popcount((fresh >> (8 * k)) & 0xff));
            return true;
        };
        EachWord(words64, std::max(pixels.fullBegin + shift, 0), std::min(pixels.fullEnd + shift, clip_.width()), cover);
    }
    return false;
}

void RasterDots::blendGathered()
{
    if (gathered_.empty())
        return;
    const int clipTop = clip_.top();
    const int strips = clip_.isEmpty() ? 0 : (clip_.height() + kStripRows - 1) / kStripRows;
    // The strips a dot's rows touch inside the clip; none for a dot beside it.
    const auto stripsOf = [this, clipTop](const Placed& dot) {
        const int first = std::max(dot.top, clipTop);
        const int last = std::min(dot.top + dot.mask->height, clip_.bottom() + 1) - 1;
        return first > last ? std::pair{0, -1} : std::pair{(first - clipTop) / kStripRows, (last - clipTop) / kStripRows};
    };
    // A counting sort by strip, stable, so that each strip holds its dots in the order given.
    stripStarts_.assign(std::size_t(strips) + 1, 0);
    for (const Placed& dot : gathered_) {
        const auto [first, last] = stripsOf(dot);
        for (int strip = first; strip <= last; ++strip)
            ++stripStarts_[std::size_t(strip) + 1];
    }
    for (std::size_t strip = 0; strip < std::size_t(strips); ++strip)
        stripStarts_[strip + 1] += stripStarts_[strip];
    stripDots_.resize(stripStarts_.back());
    std::vector<std::uint32_t> next(stripStarts_.begin(), stripStarts_.end() - 1);
    for (std::size_t i = 0; i < gathered_.size(); ++i) {
        const auto [first, last] = stripsOf(gathered_[i]);
        for (int strip = first; strip <= last; ++strip)
            stripDots_[next[std::size_t(strip)]++] = std::uint32_t(i);
    }
    for (int strip = 0; strip < strips; ++strip) {
        const int fromRow = clipTop + strip * kStripRows;
        for (std::uint32_t k = stripStarts_[std::size_t(strip)]; k < stripStarts_[std::size_t(strip) + 1]; ++k)
            blend(gathered_[stripDots_[k]], fromRow, fromRow + kStripRows);
    }
    gathered_.clear();
}

void RasterDots::blend(const Placed& dot, int fromRow, int toRow)
{
    const Mask& mask = *dot.mask;
    const int firstRow = std::max({dot.top, clip_.top(), fromRow});
    const int endRow = std::min({dot.top + mask.height, clip_.bottom() + 1, toRow});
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
