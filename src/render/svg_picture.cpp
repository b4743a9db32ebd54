#include "render/svg_picture.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace tq {

namespace {

constexpr int kScreenDpi = 96;
// What is gathered before it goes to the output.
constexpr std::size_t kPart = 64 * 1024;

// Everything the chart painter needs. Brushes that fill are plain colours, or else QPainter paints
// their patterns and gradients into a picture of their own and hands that over; pens are taken as
// their colour (the stroke feature is claimed, since without it QPainter would hand over the axis
// titles' letters as pictures too).
constexpr QPaintEngine::PaintEngineFeatures kFeatures =
    QPaintEngine::PrimitiveTransform | QPaintEngine::PixmapTransform | QPaintEngine::AlphaBlend |
    QPaintEngine::PainterPaths | QPaintEngine::Antialiasing | QPaintEngine::ConstantOpacity | QPaintEngine::BrushStroke;

// The longest shortest text of a single, "-1.17549435e-38", with room to spare.
constexpr std::size_t kNumberRoom = 24;

// Writes `value` at `at`, which has kNumberRoom bytes, and returns the end of what it wrote. The
// chart is drawn in single precision; its shortest text is short and reads back exactly.
char* WriteNumber(char* at, double value)
{
    float single = float(value);
    if (!std::isfinite(single))
        single = 0;
    return std::to_chars(at, at + kNumberRoom, single).ptr;
}

void AppendNumber(std::string& out, double value)
{
    char buffer[kNumberRoom];
    out.append(buffer, WriteNumber(buffer, value));
}

// Copies the literal `text` (without its NUL) to `at`; returns where it ended.
template <std::size_t N>
char* WriteText(char* at, const char (&text)[N])
{
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

void AppendColour(std::string& out, const QColor& colour)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const int parts[] = {colour.red(), colour.green(), colour.blue()};
    out += '#';
    for (int part : parts) {
        out += kHex[part >> 4];
        out += kHex[part & 15];
    }
}

// `text` as XML character data or an attribute value: the five markup characters as entities,
// and the characters XML 1.0 cannot hold (controls other than TAB, LF and CR, U+FFFE, U+FFFF)
// left out; half a surrogate pair becomes U+FFFD.
void AppendEscaped(std::string& out, const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            kept += c;
            kept += text[++i];
        } else if (c.isSurrogate()) {
            kept += QChar::ReplacementCharacter;
        } else if ((c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && c.unicode() != 0xFFFE
                   && c.unicode() != 0xFFFF) {
            kept += c;
        }
    }
    for (const char byte : kept.toUtf8()) {
        switch (byte) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += byte;
        }
    }
}

void AppendPathData(std::string& out, const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: out += 'M'; break;
        case QPainterPath::LineToElement: out += 'L'; break;
        case QPainterPath::CurveToElement: out += 'C'; break;
        case QPainterPath::CurveToDataElement: out += ' '; break;
        }
        AppendNumber(out, e.x);
        out += ' ';
        AppendNumber(out, e.y);
    }
}

const char* CapName(Qt::PenCapStyle cap)
{
    switch (cap) {
    case Qt::RoundCap: return "round";
    case Qt::SquareCap: return "square";
    default: return "butt";
    }
}

const char* JoinName(Qt::PenJoinStyle join)
{
    switch (join) {
    case Qt::RoundJoin: return "round";
    case Qt::BevelJoin: return "bevel";
    default: return "miter";
    }
}

} // namespace

class SvgPaintEngine : public QPaintEngine {
public:
    SvgPaintEngine(QIODevice& output, QSize size, const QString& title)
        : QPaintEngine(kFeatures), output_(output), size_(size), title_(title)
    {
    }

    bool written() const { return !failed_; }

    bool begin(QPaintDevice*) override
    {
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
               "version=\"1.1\" width=\"";
        out_ += std::to_string(size_.width()) + "\" height=\"" + std::to_string(size_.height());
        out_ += "\" viewBox=\"0 0 " + std::to_string(size_.width()) + ' ' + std::to_string(size_.height()) + "\">\n";
        out_ += "<title>";
        AppendEscaped(out_, title_);
        out_ += "</title>\n";
        return true;
    }

    bool end() override
    {
        closeStyle();
        closeClip();
        out_ += "</svg>\n";
        flush();
        return !failed_;
    }

    Type type() const override { return QPaintEngine::SVG; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & (DirtyTransform | DirtyPen | DirtyBrush | DirtyOpacity))
            styleChanged_ = true;
        if (dirty & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
            updateClip();
    }

    void drawPath(const QPainterPath& path) override
    {
        useStyle(shapeStyle());
        out_ += "<path d=\"";
        AppendPathData(out_, path);
        out_ += path.fillRule() == Qt::OddEvenFill ? "\" fill-rule=\"evenodd\"/>\n" : "\" fill-rule=\"nonzero\"/>\n";
        flushSometimes();
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        useStyle(shapeStyle());
        out_ += mode == PolylineMode ? "<polyline fill=\"none\" points=\"" : "<polygon points=\"";
        for (int i = 0; i < count; ++i) {
            AppendNumber(out_, points[i].x());
            out_ += ',';
            AppendNumber(out_, points[i].y());
            out_ += ' ';
        }
        out_ += mode == OddEvenMode ? "\" fill-rule=\"evenodd\"/>\n" : "\"/>\n";
        flushSometimes();
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QPointF ends[] = {lines[i].p1(), lines[i].p2()};
            drawPolygon(ends, 2, PolylineMode);
        }
    }

    void drawRects(const QRectF* rects, int count) override
    {
        useStyle(shapeStyle());
        for (int i = 0; i < count; ++i) {
            out_ += "<rect x=\"";
            AppendNumber(out_, rects[i].x());
            out_ += "\" y=\"";
            AppendNumber(out_, rects[i].y());
            out_ += "\" width=\"";
            AppendNumber(out_, rects[i].width());
            out_ += "\" height=\"";
            AppendNumber(out_, rects[i].height());
            out_ += "\"/>\n";
        }
        flushSometimes();
    }

    void drawEllipse(const QRectF& box) override
    {
        useStyle(shapeStyle());
        out_ += "<ellipse cx=\"";
        AppendNumber(out_, box.center().x());
        out_ += "\" cy=\"";
        AppendNumber(out_, box.center().y());
        out_ += "\" rx=\"";
        AppendNumber(out_, box.width() / 2);
        out_ += "\" ry=\"";
        AppendNumber(out_, box.height() / 2);
        out_ += "\"/>\n";
        flushSometimes();
    }

    // Round-capped points are discs of the pen's width: one shared disc for each width, used at
    // each point. Other points are left to QPaintEngine, which draws them as shapes.
    void drawPoints(const QPointF* points, int count) override
    {
        const QPen pen = painter()->pen();
        if (pen.capStyle() != Qt::RoundCap || pen.style() == Qt::NoPen || pen.isCosmetic() || pen.widthF() <= 0) {
            QPaintEngine::drawPoints(points, count);
            return;
        }
        const std::string id = discFor(pen.widthF() / 2);
        std::string style = "<g";
        appendTransform(style);
        style += " fill=\"";
        AppendColour(style, pen.color());
        style += '"';
        appendOpacity(style, "fill-opacity", pen.color().alphaF());
        appendOpacity(style, "opacity", painter()->opacity());
        style += " stroke=\"none\">\n";
        useStyle(style);
        // Marks the shapes' style as needing to be written again.
        styleChanged_ = true;
        // A million dots are a million elements: each is written straight into the output's room
        // rather than in seven small appends, its start copied at a fixed size, which the compiler
        // moves in a few registers (a library copy of its length cost more than the numbers).
        // The ids are "dot" and a number, so the start (46 bytes at most) always fits.
        char head[64] = {};
        const std::string headText = "<use xlink:href=\"#" + id + "\" x=\"";
        const std::size_t headSize = std::min(headText.size(), sizeof head);
        std::copy(headText.begin(), headText.begin() + std::ptrdiff_t(headSize), head);
        for (int i = 0; i < count; ++i) {
            const std::size_t start = out_.size();
            out_.resize(start + sizeof head + 2 * kNumberRoom + 16);
            char* at = out_.data() + start;
            std::memcpy(at, head, sizeof head);
            at += headSize;
            at = WriteNumber(at, points[i].x());
            at = WriteText(at, "\" y=\"");
            at = WriteNumber(at, points[i].y());
            at = WriteText(at, "\"/>\n");
            out_.resize(std::size_t(at - out_.data()));
            flushSometimes();
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        useStyle(shapeStyle());
        const QFont font = item.font();
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kScreenDpi / 72;
        out_ += "<text x=\"";
        AppendNumber(out_, p.x());
        out_ += "\" y=\"";
        AppendNumber(out_, p.y());
        out_ += "\" font-family=\"";
        AppendEscaped(out_, font.family());
        out_ += "\" font-size=\"";
        AppendNumber(out_, size);
        out_ += "\" font-weight=\"" + std::to_string(font.weight()) + "\"";
        if (font.style() != QFont::StyleNormal)
            out_ += font.style() == QFont::StyleItalic ? " font-style=\"italic\"" : " font-style=\"oblique\"";
        out_ += " fill=\"";
        AppendColour(out_, painter()->pen().color());
        out_ += '"';
        appendOpacity(out_, "fill-opacity", painter()->pen().color().alphaF());
        out_ += " stroke=\"none\" xml:space=\"preserve\">";
        AppendEscaped(out_, item.text());
        out_ += "</text>\n";
        flushSometimes();
    }

    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override
    {
        drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& target, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override
    {
        useStyle(shapeStyle());
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        image.copy(source.toAlignedRect()).save(&png, "PNG");
        out_ += "<image x=\"";
        AppendNumber(out_, target.x());
        out_ += "\" y=\"";
        AppendNumber(out_, target.y());
        out_ += "\" width=\"";
        AppendNumber(out_, target.width());
        out_ += "\" height=\"";
        AppendNumber(out_, target.height());
        out_ += "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,";
        out_ += png.data().toBase64().toStdString();
        out_ += "\"/>\n";
        flushSometimes();
    }

private:
    void appendTransform(std::string& out) const
    {
        const QTransform t = painter()->transform();
        if (t.isIdentity())
            return;
        const double m[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
        out += " transform=\"matrix(";
        for (int i = 0; i < 6; ++i) {
            if (i > 0)
                out += ',';
            AppendNumber(out, m[i]);
        }
        out += ")\"";
    }

    static void appendOpacity(std::string& out, const char* name, double opacity)
    {
        if (opacity >= 1)
            return;
        out += ' ';
        out += name;
        out += "=\"";
        AppendNumber(out, opacity);
        out += '"';
    }

    // The group the shapes drawn now stand in: the painter's transform, its brush as the fill and
    // its pen as the stroke.
    const std::string& shapeStyle()
    {
        if (!styleChanged_)
            return shapeStyle_;
        styleChanged_ = false;
        const QPen pen = painter()->pen();
        const QBrush brush = painter()->brush();
        std::string& out = shapeStyle_;
        out = "<g";
        appendTransform(out);
        if (brush.style() == Qt::NoBrush) {
            out += " fill=\"none\"";
        } else {
            out += " fill=\"";
            AppendColour(out, brush.color());
            out += '"';
            appendOpacity(out, "fill-opacity", brush.color().alphaF());
        }
        if (pen.style() == Qt::NoPen) {
            out += " stroke=\"none\"";
        } else {
            const bool cosmetic = pen.isCosmetic();
            const double width = cosmetic && pen.widthF() == 0 ? 1 : pen.widthF();
            out += " stroke=\"";
            AppendColour(out, pen.color());
            out += "\" stroke-width=\"";
            AppendNumber(out, width);
            out += "\" stroke-linecap=\"";
            out += CapName(pen.capStyle());
            out += "\" stroke-linejoin=\"";
            out += JoinName(pen.joinStyle());
            out += '"';
            if (pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin) {
                out += " stroke-miterlimit=\"";
                AppendNumber(out, pen.miterLimit());
                out += '"';
            }
            appendOpacity(out, "stroke-opacity", pen.color().alphaF());
            if (pen.style() != Qt::SolidLine) {
                out += " stroke-dasharray=\"";
                const QList<qreal> dashes = pen.dashPattern();
                for (qsizetype i = 0; i < dashes.size(); ++i) {
                    if (i > 0)
                        out += ',';
                    AppendNumber(out, dashes[i] * width);
                }
                out += "\" stroke-dashoffset=\"";
                AppendNumber(out, pen.dashOffset() * width);
                out += '"';
            }
            if (cosmetic)
                out += " vector-effect=\"non-scaling-stroke\"";
        }
        appendOpacity(out, "opacity", painter()->opacity());
        out += ">\n";
        return out;
    }

    // Opens the group `style`, unless it is the one open.
    void useStyle(const std::string& style)
    {
        if (styleOpen_ && style == openStyle_)
            return;
        closeStyle();
        out_ += style;
        openStyle_ = style;
        styleOpen_ = true;
    }

    void closeStyle()
    {
        if (styleOpen_)
            out_ += "</g>\n";
        styleOpen_ = false;
    }

    void closeClip()
    {
        if (clipOpen_)
            out_ += "</g>\n";
        clipOpen_ = false;
    }

    // A clip is a group of its own around the style groups, in the picture's own units.
    void updateClip()
    {
        const bool clipped = painter()->hasClipping();
        const QPainterPath clip = clipped ? painter()->transform().map(painter()->clipPath()) : QPainterPath();
        if (clipped == clipOpen_ && clip == clip_)
            return;
        closeStyle();
        closeClip();
        clip_ = clip;
        if (!clipped)
            return;
        const std::string id = "clip" + std::to_string(clipCount_++);
        // Inside <defs>, so that a renderer that knows no clip paths draws nothing of it.
        out_ += "<defs><clipPath id=\"" + id + "\"><path d=\"";
        AppendPathData(out_, clip);
        out_ += clip.fillRule() == Qt::OddEvenFill ? "\" clip-rule=\"evenodd\"/></clipPath></defs>\n"
                                                   : "\" clip-rule=\"nonzero\"/></clipPath></defs>\n";
        out_ += "<g clip-path=\"url(#" + id + ")\">\n";
        clipOpen_ = true;
    }

    // The id of the disc of `radius`, defined where it is first used.
    std::string discFor(double radius)
    {
        for (std::size_t i = 0; i < discs_.size(); ++i)
            if (discs_[i] == radius)
                return "dot" + std::to_string(i);
        const std::string id = "dot" + std::to_string(discs_.size());
        discs_.push_back(radius);
        out_ += "<defs><circle id=\"" + id + "\" r=\"";
        AppendNumber(out_, radius);
        out_ += "\"/></defs>\n";
        return id;
    }

    void flushSometimes()
    {
        if (out_.size() >= kPart)
            flush();
    }

    void flush()
    {
        if (!failed_ && !out_.empty() && output_.write(out_.data(), qint64(out_.size())) != qint64(out_.size()))
            failed_ = true;
        out_.clear();
    }

    QIODevice& output_;
    QSize size_;
    QString title_;
    std::string out_;
    bool failed_ = false;

    bool styleChanged_ = true;
    std::string shapeStyle_;
    std::string openStyle_;
    bool styleOpen_ = false;

    QPainterPath clip_;
    bool clipOpen_ = false;
    int clipCount_ = 0;

    std::vector<double> discs_;
};

SvgPicture::SvgPicture(QIODevice& output, QSize size, const QString& title)
    : size_(size), engine_(std::make_unique<SvgPaintEngine>(output, size, title))
{
}

SvgPicture::~SvgPicture() = default;

QPaintEngine* SvgPicture::paintEngine() const
{
    return engine_.get();
}

bool SvgPicture::written() const
{
    return engine_->written();
}

int SvgPicture::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    case PdmWidthMM: return qRound(size_.width() * 25.4 / kScreenDpi);
    case PdmHeightMM: return qRound(size_.height() * 25.4 / kScreenDpi);
    case PdmNumColors: return 0xffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return kScreenDpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

} // namespace tq
