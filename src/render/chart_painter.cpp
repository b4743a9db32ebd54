#include "render/chart_painter.h"

#include "core/criteria/band_lines.h"

#include "core/chart/chart.h"
#include "core/document/chart_document.h"
#include "core/points/plot_points.h"
#include "render/chart_assets.h"
#include "render/raster_dots.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <memory>

namespace tq {

namespace {

// Arial 6.75 pt, the chart's label font: 6.75/72 inch is 135 chart units of 1/1440 inch.
constexpr int kLabelFontUnits = 135;

// The sigma-3 labels stand this far left of their tick, the sigma-1 labels this far above theirs.
constexpr int kSig3LabelLead = 120;
constexpr int kSig1LabelRise = 80;

QFont LabelFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kLabelFontUnits);
    return font;
}

// A tick label as an auto-sized label shows it: a box of the text's own size with the text
// centred upright in it, on white where the label hides what is drawn beneath it.
void PaintLabel(QPainter& painter, ChartPoint topLeft, const std::string& text, bool whiteGround)
{
    const QString label = QString::fromStdString(text);
    const QRectF box = LabelBox(topLeft, text);
    if (whiteGround)
        painter.fillRect(box, Qt::white);
    // The box is exactly the text's size; were the text clipped to it, rounding could shave a
    // glyph's edge.
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, label);
}

void PaintTitle(QPainter& painter, const QString& picture, ChartPoint topLeft, int width, int height)
{
    QSvgRenderer renderer(picture);
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer.render(&painter, QRectF(topLeft.x, topLeft.y, width, height));
}

QColor ColourOf(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// A line's pen width or a dot's diameter, in chart units.
double PenWidth(const Primitive& p)
{
    return double(p.widthPx) * chart::kUnitsPerPixel;
}

// A line of no length shows as the round end of its pen, a dot of the pen's width; vector devices
// would drop it as a line.
bool PointLike(const Primitive& p)
{
    return p.kind == Primitive::Kind::Dot || (p.x1 == p.x2 && p.y1 == p.y2);
}

void PaintLine(QPainter& painter, const Primitive& p, bool smooth)
{
    // Axes, ticks and the white lines that erase them are level or upright: drawn without
    // smoothing, an erasing line covers exactly the pixels of the line it erases.
    painter.setRenderHint(QPainter::Antialiasing, smooth && p.x1 != p.x2 && p.y1 != p.y2);
    painter.setPen(QPen(ColourOf(p.colour), PenWidth(p), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2));
}

// The parts of a level or upright line that no later white line of at least its width paints
// over, as [from, to] along the line; the whole line when none does. On paper and in vector files
// each line is smoothed on its own, so a line painted over in white still shows as a faint trace
// at its edges (the ticks an axis move erased); drawing only the parts left visible leaves none.
std::vector<std::pair<float, float>> VisibleParts(const std::vector<Primitive>& primitives, std::size_t index)
{
    const Primitive& p = primitives[index];
    const bool upright = p.x1 == p.x2;
    const bool level = p.y1 == p.y2;
    auto along = [upright](float x, float y) { return upright ? y : x; };
    const float from = std::min(along(p.x1, p.y1), along(p.x2, p.y2));
    const float to = std::max(along(p.x1, p.y1), along(p.x2, p.y2));
    std::vector<std::pair<float, float>> parts{{from, to}};
    if (upright == level || p.kind != Primitive::Kind::Line || p.colour == colours::kWhite)
        return parts;
    for (std::size_t j = index + 1; j < primitives.size() && !parts.empty(); ++j) {
        const Primitive& q = primitives[j];
        const bool sameLine = upright ? (q.x1 == p.x1 && q.x2 == p.x1) : (q.y1 == p.y1 && q.y2 == p.y1);
        if (q.kind != Primitive::Kind::Line || q.colour != colours::kWhite || q.widthPx < p.widthPx || !sameLine)
            continue;
        const float coverFrom = std::min(along(q.x1, q.y1), along(q.x2, q.y2));
        const float coverTo = std::max(along(q.x1, q.y1), along(q.x2, q.y2));
        std::vector<std::pair<float, float>> left;
        for (const auto& [a, b] : parts) {
            if (a < coverFrom)
                left.emplace_back(a, std::min(b, coverFrom));
            if (b > coverTo)
                left.emplace_back(std::max(a, coverTo), b);
        }
        parts = std::move(left);
    }
    return parts;
}

void PaintVisibleParts(QPainter& painter, const std::vector<Primitive>& primitives, std::size_t index, bool smooth)
{
    const Primitive& p = primitives[index];
    const bool upright = p.x1 == p.x2;
    // Each part runs the way the line ran.
    const bool backwards = upright ? p.y1 > p.y2 : p.x1 > p.x2;
    for (auto [from, to] : VisibleParts(primitives, index)) {
        if (backwards)
            std::swap(from, to);
        Primitive part = p;
        (upright ? part.y1 : part.x1) = from;
        (upright ? part.y2 : part.x2) = to;
        PaintLine(painter, part, smooth);
    }
}

void PaintDot(QPainter& painter, const Primitive& p, bool smooth)
{
    const double radius = PenWidth(p) / 2;
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColourOf(p.colour));
    painter.drawEllipse(QPointF(p.x1, p.y1), radius, radius);
}

// The dots between two lines, for vector devices: one path per colour and size instead of one
// element per dot, so that a file of many points holds a few large elements rather than an
// element, and a change of colour, for each point. Within one run a later dot of another colour
// may lie under an earlier one where they overlap; lines still paint over the dots before them
// and under the dots after them. A long run is written in parts of kLongestRun dots: a million
// dots held as paths at once would take over a gigabyte on the way into an SVG.
class DotPaths {
public:
    static constexpr int kLongestRun = 10000;

    DotPaths(QPainter& painter, bool smooth) : painter_(painter), smooth_(smooth) {}

    void add(const Primitive& p)
    {
        auto group = std::find_if(groups_.begin(), groups_.end(), [&p](const Group& g) {
            return g.colour == p.colour && g.widthPx == p.widthPx;
        });
        if (group == groups_.end()) {
            groups_.push_back(Group{p.colour, p.widthPx, QPainterPath()});
            // Overlapping dots of one colour must not cut holes in each other.
            groups_.back().path.setFillRule(Qt::WindingFill);
            group = groups_.end() - 1;
        }
        const double radius = PenWidth(p) / 2;
        group->path.addEllipse(QPointF(p.x1, p.y1), radius, radius);
        if (++count_ == kLongestRun)
            paint();
    }

    void paint()
    {
        for (const Group& group : groups_) {
            painter_.setRenderHint(QPainter::Antialiasing, smooth_);
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(ColourOf(group.colour));
            painter_.drawPath(group.path);
        }
        groups_.clear();
        count_ = 0;
    }

private:
    struct Group {
        Rgb colour;
        int widthPx;
        QPainterPath path;
    };
    QPainter& painter_;
    bool smooth_;
    std::vector<Group> groups_;
    int count_ = 0;
};

} // namespace

QRectF LabelBox(ChartPoint topLeft, const std::string& text)
{
    const QFontMetricsF metrics(LabelFont());
    return QRectF(topLeft.x, topLeft.y, metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height());
}

QTransform ChartToDevice(const QRectF& target)
{
    const double sx = target.width() / chart::kDrawableWidth;
    const double sy = target.height() / chart::kDrawableHeight;
    QTransform transform;
    transform.translate(target.left(), target.top());
    transform.scale(sx, sy);
    transform.translate(-chart::kOriginX, -chart::kOriginY);
    return transform;
}

void PaintPrimitives(QPainter& painter, const std::vector<Primitive>& primitives, std::size_t from)
{
    painter.save();
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    const QPaintEngine* engine = painter.paintEngine();
    const bool raster = engine && engine->type() == QPaintEngine::Raster;
    // Dots are stamped where the raster engine allows it, drawn one by one where its transform
    // turns or shears or a dot is too large to stamp, and gathered into paths on other devices.
    std::unique_ptr<RasterDots> stamps = raster ? RasterDots::For(painter) : nullptr;
    DotPaths paths(painter, smooth);
    for (std::size_t i = from; i < primitives.size(); ++i) {
        const Primitive& p = primitives[i];
        if (!PointLike(p)) {
            if (stamps)
                stamps->pause();
            paths.paint();
            if (raster)
                PaintLine(painter, p, smooth);
            else
                PaintVisibleParts(painter, primitives, i, smooth);
            continue;
        }
        if (stamps && stamps->paint(p.x1, p.y1, PenWidth(p), p.colour))
            continue;
        if (raster)
            PaintDot(painter, p, smooth);
        else
            paths.add(p);
    }
    paths.paint();
    stamps.reset();
    painter.restore();
}

ChartDecorations FileDecorations(const ChartDocument& document)
{
    ChartDecorations decorations;
    decorations.labels = document.axisLabels();
    decorations.places = ScreenPlaces(document.yAxisShift());
    decorations.sig1MaxLabel = document.maximumText(ChartMaximum::Sig1);
    decorations.sig3MaxLabel = document.maximumText(ChartMaximum::Sig3);
    return decorations;
}

void PaintDecorations(QPainter& painter, const ChartDecorations& decorations)
{
    EnsureChartAssetsLoaded();
    const ChartControlPlaces& places = decorations.places;
    painter.save();
    painter.setFont(LabelFont());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (std::size_t k = 0; k < decorations.labels.sig1.size(); ++k)
        PaintLabel(painter, places.sig1Labels[k], decorations.labels.sig1[k], false);
    // The sigma-3 labels hide the envelopes that run beneath them, as the labels on screen do.
    for (std::size_t i = 0; i < decorations.labels.sig3.size(); ++i)
        PaintLabel(painter, places.sig3Labels[i], decorations.labels.sig3[i], true);
    // The maxima take the places of their boxes: one tick above the top sigma-1 label, and at the
    // right end of the sigma-3 axis in the row of the other sigma-3 labels.
    if (decorations.sig1MaxLabel) {
        const ChartPoint place{places.sig1MaxBox.x, chart::kSig1AxisTop - kSig1LabelRise};
        PaintLabel(painter, place, *decorations.sig1MaxLabel, false);
    }
    if (decorations.sig3MaxLabel) {
        const ChartPoint place{chart::kSig3AxisRight - kSig3LabelLead, places.sig3Labels[0].y};
        PaintLabel(painter, place, *decorations.sig3MaxLabel, true);
    }
    PaintTitle(painter, asset::kSigma1Title, places.sig1Title, chart::kSig1TitleWidth, chart::kSig1TitleHeight);
    PaintTitle(painter, asset::kSigma3Title, places.sig3Title, chart::kSig3TitleWidth, chart::kSig3TitleHeight);
    painter.restore();
}

namespace {

constexpr qreal kLegendFontUnits = 135;
constexpr qreal kLegendMargin = 60;
constexpr qreal kLegendSampleWidth = 330;

void PaintLegendSample(QPainter& painter, const LegendEntry& entry, const QRectF& place)
{
    const qreal width = entry.widthPx * chart::kUnitsPerPixel;
    const QPointF middle(place.left(), place.center().y());
    if (entry.sample != LegendEntry::Sample::Dots) {
        QPen pen(QColor(entry.colour.red, entry.colour.green, entry.colour.blue), width);
        pen.setCapStyle(Qt::FlatCap);
        // The band's own dash and gap, in units of the pen's width as Qt counts them.
        if (entry.sample == LegendEntry::Sample::Dashes)
            pen.setDashPattern({kBandDash / width, kBandGap / width});
        painter.setPen(pen);
        painter.drawLine(middle, middle + QPointF(place.width(), 0));
        return;
    }
    // One dot of each type, in the order the legend names them.
    painter.setPen(Qt::NoPen);
    const Rgb colours[] = {points::kLightBlue, points::kLightRed, points::kLightGreen, colours::kBlack};
    const qreal step = place.width() / 4;
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(QColor(colours[i].red, colours[i].green, colours[i].blue));
        painter.drawEllipse(middle + QPointF(step * (i + 0.5), 0), width / 2, width / 2);
    }
}

} // namespace

void PaintLegend(QPainter& painter, const std::vector<LegendEntry>& entries)
{
    if (entries.empty())
        return;
    painter.save();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(int(kLegendFontUnits));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal row = metrics.height() * 1.25;
    qreal textWidth = 0;
    std::vector<QString> texts;
    for (const LegendEntry& entry : entries) {
        texts.push_back(QString::fromStdString(entry.text));
        textWidth = std::max(textWidth, metrics.horizontalAdvance(texts.back()));
    }
    const QPointF corner(chart::kOriginX + kLegendMargin, chart::kOriginY + kLegendMargin);
    const QRectF frame(corner, QSizeF(kLegendSampleWidth + textWidth + 3 * kLegendMargin,
                                      row * qreal(entries.size()) + 2 * kLegendMargin));
    painter.setPen(QPen(Qt::black, chart::kUnitsPerPixel));
    painter.setBrush(Qt::white);
    painter.drawRect(frame);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const qreal top = frame.top() + kLegendMargin + row * qreal(i);
        PaintLegendSample(painter, entries[i], QRectF(frame.left() + kLegendMargin, top, kLegendSampleWidth, row));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(frame.left() + 2 * kLegendMargin + kLegendSampleWidth, top, textWidth + kLegendMargin, row),
                         Qt::AlignLeft | Qt::AlignVCenter, texts[i]);
    }
    painter.restore();
}

void PaintScaleNote(QPainter& painter, const QRectF& area)
{
    painter.save();
    painter.resetTransform();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    painter.setFont(font);
    const QString note = QString::fromUtf8(kScaleChangedNote);
    const QFontMetricsF metrics(font);
    const qreal margin = 3;
    QRectF box(QPointF(0, 0), QSizeF(metrics.horizontalAdvance(note) + 2 * margin, metrics.height() + 2 * margin));
    box.moveBottomRight(area.bottomRight() - QPointF(margin, margin));
    // On white, so that no envelope beneath makes it unreadable.
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(160, 0, 0));
    painter.drawText(box, Qt::AlignCenter, note);
    painter.restore();
}

void PaintChart(QPainter& painter, const QRectF& target, const ChartDocument& document, bool legend)
{
    painter.save();
    painter.fillRect(target, Qt::white);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(ChartToDevice(target), true);
    PaintPrimitives(painter, document.surface().primitives());
    PaintDecorations(painter, FileDecorations(document));
    if (legend)
        PaintLegend(painter, LegendEntries(document.plots()));
    painter.restore();
}

} // namespace tq
