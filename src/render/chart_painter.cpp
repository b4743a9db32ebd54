#include "render/chart_painter.h"

#include "core/criteria/band_lines.h"

#include "core/chart/chart.h"
#include "core/criteria/mogi.h"
#include "core/document/chart_document.h"
#include "core/points/plot_points.h"
#include "render/chart_assets.h"
#include "render/raster_dots.h"

#include <QFont>
#include <QFile>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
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

// An axis title names the chart's unit; its picture names MPa, the unit it was drawn for.
void PaintTitle(QPainter& painter, const QString& picture, StressUnit unit, ChartPoint topLeft, int width, int height)
{
    QSvgRenderer renderer;
    if (unit == StressUnit::MPa) {
        renderer.load(picture);
    } else {
        QFile file(picture);
        file.open(QIODevice::ReadOnly);
        const std::string_view name = StressUnitName(unit);
        renderer.load(file.readAll().replace("(MPa)", "(" + QByteArray(name.data(), qsizetype(name.size())) + ")"));
    }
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
// `whiteLines` are the places of the white lines among the primitives, in order: a chart's few
// erasing lines, looked through instead of the million dots that may follow an axis.
std::vector<std::pair<float, float>> VisibleParts(const PrimitiveList& primitives,
                                                  const std::vector<std::size_t>& whiteLines, std::size_t index)
{
    const Primitive p = primitives[index];
    const bool upright = p.x1 == p.x2;
    const bool level = p.y1 == p.y2;
    auto along = [upright](float x, float y) { return upright ? y : x; };
    const float from = std::min(along(p.x1, p.y1), along(p.x2, p.y2));
    const float to = std::max(along(p.x1, p.y1), along(p.x2, p.y2));
    std::vector<std::pair<float, float>> parts{{from, to}};
    if (upright == level || p.kind != Primitive::Kind::Line || p.colour == colours::kWhite)
        return parts;
    for (auto j = std::upper_bound(whiteLines.begin(), whiteLines.end(), index);
         j != whiteLines.end() && !parts.empty(); ++j) {
        const Primitive q = primitives[*j];
        const bool sameLine = upright ? (q.x1 == p.x1 && q.x2 == p.x1) : (q.y1 == p.y1 && q.y2 == p.y1);
        if (q.widthPx < p.widthPx || !sameLine)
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

void PaintVisibleParts(QPainter& painter, const PrimitiveList& primitives,
                       const std::vector<std::size_t>& whiteLines, std::size_t index, bool smooth)
{
    const Primitive p = primitives[index];
    const bool upright = p.x1 == p.x2;
    // Each part runs the way the line ran.
    const bool backwards = upright ? p.y1 > p.y2 : p.x1 > p.x2;
    for (auto [from, to] : VisibleParts(primitives, whiteLines, index)) {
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

// The dots between two lines, for vector devices: each dot a stroke of no length with a round cap
// as wide as the dot, which every vector format draws as the disc it stands for, in a fraction of
// the bytes of a four-curve ellipse (PDF writes a move and a line, SVG one reference to a shared
// disc). The dots are gathered by colour and size, so that a file of many points changes its pen
// a few times rather than at each point. Within one run a later dot of another colour may lie
// under an earlier one where they overlap; lines still paint over the dots before them and under
// the dots after them. A long run is written in parts of kLongestRun dots, so that what is held
// stays small whatever the number of points.
class DotStrokes {
public:
    static constexpr int kLongestRun = 10000;

    DotStrokes(QPainter& painter, bool smooth) : painter_(painter), smooth_(smooth) {}

    void add(const Primitive& p)
    {
        auto group = std::find_if(groups_.begin(), groups_.end(), [&p](const Group& g) {
            return g.colour == p.colour && g.widthPx == p.widthPx;
        });
        if (group == groups_.end()) {
            groups_.push_back(Group{p.colour, p.widthPx, {}});
            group = groups_.end() - 1;
        }
        group->centres.emplace_back(p.x1, p.y1);
        if (++count_ == kLongestRun)
            paint();
    }

    void paint()
    {
        for (const Group& group : groups_) {
            painter_.setRenderHint(QPainter::Antialiasing, smooth_);
            painter_.setPen(QPen(ColourOf(group.colour), double(group.widthPx) * chart::kUnitsPerPixel, Qt::SolidLine,
                                 Qt::RoundCap, Qt::RoundJoin));
            painter_.setBrush(Qt::NoBrush);
            painter_.drawPoints(group.centres.data(), int(group.centres.size()));
        }
        groups_.clear();
        count_ = 0;
    }

private:
    struct Group {
        Rgb colour;
        int widthPx;
        std::vector<QPointF> centres;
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

ChartLook DocumentLook(const ChartDocument& document)
{
    ChartLook look;
    look.mogi = document.mogiLineShown();
    look.legend = document.legendShown();
    look.legendPosition = document.legendPosition();
    look.grid = document.gridShown();
    const QString heading = QString::fromStdString(document.heading());
    if (!heading.trimmed().isEmpty())
        look.title = heading;
    return look;
}

namespace {

QTransform AreaToDevice(const QRectF& target, double originX, double originY, double width, double height)
{
    QTransform transform;
    transform.translate(target.left(), target.top());
    transform.scale(target.width() / width, target.height() / height);
    transform.translate(-originX, -originY);
    return transform;
}

} // namespace

QTransform ChartToDevice(const QRectF& target)
{
    return AreaToDevice(target, chart::kOriginX, chart::kOriginY, chart::kDrawableWidth, chart::kDrawableHeight);
}

QTransform ShearToDevice(const QRectF& target)
{
    using namespace shear_chart;
    return AreaToDevice(target, kOriginX, kOriginY, kDrawableWidth, kDrawableHeight);
}

void PaintPrimitives(QPainter& painter, const PrimitiveList& primitives, std::size_t from)
{
    painter.save();
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    const QPaintEngine* engine = painter.paintEngine();
    const bool raster = engine && engine->type() == QPaintEngine::Raster;
    // Dots are stamped where the raster engine allows it, drawn one by one where its transform
    // turns or shears or a dot is too large to stamp, and stroked in runs on other devices.
    std::unique_ptr<RasterDots> stamps = raster ? RasterDots::For(painter) : nullptr;
    // Dots that later dots cover whole are not painted at all: the pixels come out the same.
    const PrimitiveList::Iterator end = primitives.end();
    std::vector<std::uint8_t> hidden;
    if (stamps && stamps->writesPixelsDirectly() && from < primitives.size()) {
        hidden.assign(primitives.size() - from, 0);
        const PrimitiveList::Iterator first = primitives.iteratorAt(from);
        for (PrimitiveList::Iterator i = end; i != first;) {
            const Primitive p = *--i;
            if (PointLike(p))
                hidden[i.index() - from] = stamps->coveredByLater(p.x1, p.y1, PenWidth(p));
        }
    }
    std::vector<std::size_t> whiteLines;
    if (!raster) {
        for (PrimitiveList::Iterator i = primitives.iteratorAt(from); i != end; ++i) {
            const Primitive p = *i;
            if (p.kind == Primitive::Kind::Line && p.colour == colours::kWhite)
                whiteLines.push_back(i.index());
        }
    }
    DotStrokes strokes(painter, smooth);
    for (PrimitiveList::Iterator i = primitives.iteratorAt(from); i != end; ++i) {
        const Primitive p = *i;
        if (!hidden.empty() && hidden[i.index() - from] != 0)
            continue;
        if (!PointLike(p)) {
            if (stamps)
                stamps->pause();
            strokes.paint();
            if (raster)
                PaintLine(painter, p, smooth);
            else
                PaintVisibleParts(painter, primitives, whiteLines, i.index(), smooth);
            continue;
        }
        if (stamps && stamps->paint(p.x1, p.y1, PenWidth(p), p.colour))
            continue;
        if (raster)
            PaintDot(painter, p, smooth);
        else
            strokes.add(p);
    }
    strokes.paint();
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
    decorations.shift = document.yAxisShift();
    decorations.unit = document.stressUnit();
    return decorations;
}

namespace {

// The maxima take the places of their boxes: one tick above the top sigma-1 label, and at the
// right end of the sigma-3 axis in the row of the other sigma-3 labels.
ChartPoint Sig1MaxLabelPlace(const ChartControlPlaces& places)
{
    return {places.sig1MaxBox.x, chart::kSig1AxisTop - kSig1LabelRise};
}

ChartPoint Sig3MaxLabelPlace(const ChartControlPlaces& places)
{
    return {chart::kSig3AxisRight - kSig3LabelLead, places.sig3Labels[0].y};
}

} // namespace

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
    if (decorations.sig1MaxLabel)
        PaintLabel(painter, Sig1MaxLabelPlace(places), *decorations.sig1MaxLabel, false);
    if (decorations.sig3MaxLabel)
        PaintLabel(painter, Sig3MaxLabelPlace(places), *decorations.sig3MaxLabel, true);
    PaintTitle(painter, asset::kSigma1Title, decorations.unit, places.sig1Title, chart::kSig1TitleWidth,
               chart::kSig1TitleHeight);
    PaintTitle(painter, asset::kSigma3Title, decorations.unit, places.sig3Title, chart::kSig3TitleWidth,
               chart::kSig3TitleHeight);
    painter.restore();
}

namespace {

constexpr qreal kLegendFontUnits = 135;

// The dash and gap of the bands and of Mogi's line, in units of a pen `width` chart units wide as
// Qt counts them.
QList<qreal> Dashes(qreal width)
{
    return {kBandDash / width, kBandGap / width};
}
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
            pen.setDashPattern(Dashes(width));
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

namespace {

QFont LegendFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(int(kLegendFontUnits));
    return font;
}

qreal LegendRow(const QFontMetricsF& metrics)
{
    return metrics.height() * 1.25;
}

// The legend's rows: each entry's words wrapped where the text would be wider than the room,
// and each row as high as its lines.
struct LegendLayout {
    qreal textWidth = 0;
    std::vector<qreal> rows;

    QSizeF size() const
    {
        qreal height = 2 * kLegendMargin;
        for (const qreal row : rows)
            height += row;
        return {kLegendSampleWidth + textWidth + 3 * kLegendMargin, height};
    }
};

LegendLayout LayOutLegend(const std::vector<LegendEntry>& entries, qreal room)
{
    const QFontMetricsF metrics(LegendFont());
    LegendLayout layout;
    for (const LegendEntry& entry : entries)
        layout.textWidth = std::max(layout.textWidth, metrics.horizontalAdvance(QString::fromStdString(entry.text)));
    layout.textWidth = std::min(layout.textWidth, room);
    const qreal spacing = LegendRow(metrics) - metrics.height();
    for (const LegendEntry& entry : entries) {
        const QRectF lines = metrics.boundingRect(QRectF(0, 0, layout.textWidth, 1e6), Qt::AlignLeft | Qt::TextWordWrap,
                                                  QString::fromStdString(entry.text));
        layout.rows.push_back(std::max(LegendRow(metrics), lines.height() + spacing));
    }
    return layout;
}

// The text's room in a legend `width` wide.
qreal TextRoom(qreal width)
{
    return width - kLegendSampleWidth - 3 * kLegendMargin;
}

ChartBox BoxOf(const QRectF& rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// The tick labels and the maxima, boxes and labels alike, in chart units.
std::vector<ChartBox> LabelBoxes(const ChartDecorations& decorations)
{
    const ChartControlPlaces& places = decorations.places;
    std::vector<ChartBox> boxes;
    auto add = [&](ChartPoint place, const std::string& text) {
        boxes.push_back(BoxOf(LabelBox(place, text)));
    };
    for (std::size_t k = 0; k < decorations.labels.sig1.size(); ++k)
        add(places.sig1Labels[k], decorations.labels.sig1[k]);
    for (std::size_t i = 0; i < decorations.labels.sig3.size(); ++i)
        add(places.sig3Labels[i], decorations.labels.sig3[i]);
    if (decorations.sig1MaxLabel)
        add(Sig1MaxLabelPlace(places), *decorations.sig1MaxLabel);
    if (decorations.sig3MaxLabel)
        add(Sig3MaxLabelPlace(places), *decorations.sig3MaxLabel);
    for (const ChartPoint box : {places.sig1MaxBox, places.sig3MaxBox})
        boxes.push_back({double(box.x), double(box.y), chart::kMaxBoxWidth, chart::kMaxBoxHeight});
    return boxes;
}

} // namespace

ChartBox LegendBox(const std::vector<LegendEntry>& entries, const ChartDecorations& decorations,
                   const PrimitiveList& primitives, LegendPosition position)
{
    // The sigma-1 axis with its ticks: better beside the legend than under it.
    const double axis = chart::AxisX(decorations.shift);
    const ChartBox sig1Axis{axis - 20, double(chart::kSig1AxisTop), 40, double(-chart::kSig1AxisTop)};
    // Long entries are wrapped so that the legend fits beside the sigma-1 axis, on its wider side,
    // where it covers no label.
    const double right = chart::kOriginX + chart::kDrawableWidth - kLegendMargin;
    const double left = chart::kOriginX + kLegendMargin;
    const double room = std::max(right - (sig1Axis.right() + kLegendMargin),
                                 decorations.places.sig1Labels[0].x - kLegendMargin - left);
    const QSizeF size = LayOutLegend(entries, TextRoom(room - kLegendMargin)).size();
    return PlaceLegend(position, size.width(), size.height(), {LabelBoxes(decorations), {sig1Axis}}, primitives);
}

void PaintLegend(QPainter& painter, const std::vector<LegendEntry>& entries, const ChartBox& box)
{
    if (entries.empty())
        return;
    painter.save();
    const QFont font = LegendFont();
    painter.setFont(font);
    const QRectF frame(box.left, box.top, box.width, box.height);
    const LegendLayout layout = LayOutLegend(entries, TextRoom(frame.width()));
    painter.setPen(QPen(Qt::black, chart::kUnitsPerPixel));
    painter.setBrush(Qt::white);
    painter.drawRect(frame);
    qreal top = frame.top() + kLegendMargin;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const qreal row = layout.rows[i];
        PaintLegendSample(painter, entries[i], QRectF(frame.left() + kLegendMargin, top, kLegendSampleWidth, row));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(frame.left() + 2 * kLegendMargin + kLegendSampleWidth, top, layout.textWidth, row),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, QString::fromStdString(entries[i].text));
        top += row;
    }
    painter.restore();
}

namespace {

// Grid lines upright at each of `xs` and level at each of `ys`, across the frame from `left` to
// `right` and from y = 0 up to `top`.
void PaintGridLines(QPainter& painter, const std::vector<double>& xs, const std::vector<double>& ys, double left,
                    double right, double top)
{
    painter.save();
    QPen pen(QColor(220, 220, 220), chart::kUnitsPerPixel);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // Level and upright: sharp without smoothing, as the axes are.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const double x : xs)
        painter.drawLine(QPointF(x, 0), QPointF(x, top));
    for (const double y : ys)
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    painter.restore();
}

} // namespace

void PaintGrid(QPainter& painter)
{
    std::vector<double> xs;
    std::vector<double> ys;
    for (int x = chart::kSig3AxisLeft; x <= chart::kSig3AxisRight; x += chart::kTick)
        xs.push_back(x);
    for (int y = 0; y >= chart::kSig1AxisTop; y -= chart::kTick)
        ys.push_back(y);
    PaintGridLines(painter, xs, ys, chart::kSig3AxisLeft, chart::kSig3AxisRight, chart::kSig1AxisTop);
}

void PaintMogiLine(QPainter& painter, const AxisLabels& labels, int shift)
{
    const auto segment = MogiSegment(labels.sig1Max, labels.sig3Max);
    if (!segment)
        return;
    ChartScale scale;
    scale.shift = shift;
    scale.w = chart::kSig1AxisTop / labels.sig1Max;
    scale.t = (chart::kSig3AxisRight - chart::AxisX(shift)) / labels.sig3Max;
    painter.save();
    QPen pen(ColourOf(kMogiGrey), chart::kUnitsPerPixel);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern(Dashes(chart::kUnitsPerPixel));
    painter.setPen(pen);
    painter.drawLine(QPointF(scale.x(segment->first.sig3), scale.y(segment->first.sig1)),
                     QPointF(scale.x(segment->second.sig3), scale.y(segment->second.sig1)));
    painter.restore();
}

void PaintScaleNote(QPainter& painter, const QRectF& area, double scale)
{
    painter.save();
    painter.resetTransform();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, int(std::lround(11 * scale))));
    painter.setFont(font);
    const QString note = QString::fromUtf8(kScaleChangedNote);
    const QFontMetricsF metrics(font);
    const qreal margin = 3 * scale;
    QRectF box(QPointF(0, 0), QSizeF(metrics.horizontalAdvance(note) + 2 * margin, metrics.height() + 2 * margin));
    box.moveBottomRight(area.bottomRight() - QPointF(margin, margin));
    // On white, so that no envelope beneath makes it unreadable.
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(160, 0, 0));
    painter.drawText(box, Qt::AlignCenter, note);
    painter.restore();
}

namespace {

// The title's band above the chart, and its font: the heading box's Arial 12 pt bold (240 units).
constexpr double kTitleBandUnits = 480;
constexpr int kTitleFontUnits = 240;

// The heading in the band above a drawable area (chart units) whose top-left corner is
// (originX, originY) and which is `width` wide.
void PaintHeading(QPainter& painter, const QString& title, double originX, double originY, double width)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kTitleFontUnits);
    font.setBold(true);
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF band(originX, originY - kTitleBandUnits, width, kTitleBandUnits);
    // A heading wider than the chart gives way at its end rather than running off the paper.
    const QString shown = QFontMetricsF(font).elidedText(title, Qt::ElideRight, band.width() - 2 * kLegendMargin);
    painter.drawText(band, Qt::AlignCenter, shown);
    painter.restore();
}

double WithTitleBand(double chartHeight, const ChartLook& look, double drawableHeight)
{
    if (look.title.isEmpty())
        return chartHeight;
    return chartHeight * (1 + kTitleBandUnits / drawableHeight);
}

// What every figure starts with: white paper, smooth painting, the title in its band; the
// painter is left mapping the chart's drawable area onto the rest of `target`.
template <typename ToDevice>
void BeginFigure(QPainter& painter, const QRectF& target, const ChartLook& look, double drawableHeight,
                 ToDevice toDevice)
{
    painter.fillRect(target, Qt::white);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF chartArea = target;
    chartArea.setTop(target.bottom() - target.height() / WithTitleBand(1, look, drawableHeight));
    painter.setTransform(toDevice(chartArea), true);
}

} // namespace

double FigureHeight(double chartHeight, const ChartLook& look)
{
    return WithTitleBand(chartHeight, look, chart::kDrawableHeight);
}

double ShearFigureHeight(double chartHeight, const ChartLook& look)
{
    return WithTitleBand(chartHeight, look, shear_chart::kDrawableHeight);
}

void PaintChart(QPainter& painter, const QRectF& target, const ChartDocument& document, const ChartLook& look)
{
    painter.save();
    BeginFigure(painter, target, look, chart::kDrawableHeight, ChartToDevice);
    if (!look.title.isEmpty())
        PaintHeading(painter, look.title, chart::kOriginX, chart::kOriginY, chart::kDrawableWidth);
    if (look.grid)
        PaintGrid(painter);
    const PrimitiveList& primitives = document.surface().primitives();
    PaintPrimitives(painter, primitives);
    if (look.mogi)
        PaintMogiLine(painter, document.axisLabels(), document.yAxisShift());
    const ChartDecorations decorations = FileDecorations(document);
    PaintDecorations(painter, decorations);
    if (look.legend) {
        const std::vector<LegendEntry> entries = ChartLegendEntries(document.plots(), look.mogi, document.stressUnit());
        if (!entries.empty())
            PaintLegend(painter, entries, LegendBox(entries, decorations, primitives, look.legendPosition));
    }
    painter.restore();
}

namespace {

// The axis titles' font: larger than the tick labels', as the principal chart's titles are.
constexpr int kShearTitleFontUnits = 180;

QFont ShearTitleFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kShearTitleFontUnits);
    return font;
}

// Where a tick label of the shear chart stands: its text's own box, placed by its anchor.
QRectF ShearLabelBox(const ShearLabel& label)
{
    const QFontMetricsF metrics(LabelFont());
    const QSizeF size(metrics.horizontalAdvance(QString::fromStdString(label.text)), metrics.height());
    if (label.kind == ShearLabel::Kind::TauTick)
        return QRectF(QPointF(label.x - size.width(), label.y - size.height() / 2), size);
    return QRectF(QPointF(label.x - size.width() / 2, label.y), size);
}

// "σn (MPa)" (the label's own text, in its unit) with its n set low and small, centred on (0, 0).
void PaintSigmaNTitle(QPainter& painter, const QString& title)
{
    const QFont font = ShearTitleFont();
    QFont low = font;
    low.setPixelSize(kShearTitleFontUnits * 2 / 3);
    const QFontMetricsF metrics(font);
    const QFontMetricsF lowMetrics(low);
    const QString sigma = QStringLiteral("σ");
    const QString n = QStringLiteral("n");
    const QString unit = title.mid(2); // after "σn"
    const double width = metrics.horizontalAdvance(sigma) + lowMetrics.horizontalAdvance(n) + metrics.horizontalAdvance(unit);
    const double baseline = (metrics.ascent() - metrics.descent()) / 2;
    double x = -width / 2;
    painter.setFont(font);
    painter.drawText(QPointF(x, baseline), sigma);
    x += metrics.horizontalAdvance(sigma);
    painter.setFont(low);
    painter.drawText(QPointF(x, baseline + metrics.descent()), n);
    x += lowMetrics.horizontalAdvance(n);
    painter.setFont(font);
    painter.drawText(QPointF(x, baseline), unit);
}

std::vector<ChartBox> ShearLabelBoxes(const std::vector<ShearLabel>& labels)
{
    std::vector<ChartBox> boxes;
    for (const ShearLabel& label : labels)
        if (label.kind == ShearLabel::Kind::SigmaNTick || label.kind == ShearLabel::Kind::TauTick)
            boxes.push_back(BoxOf(ShearLabelBox(label)));
    return boxes;
}

ChartBox ShearLegendBox(const std::vector<LegendEntry>& entries, const ShearChart& chart, LegendPosition position)
{
    using namespace shear_chart;
    const LegendArea area{double(kOriginX), double(kOriginY), double(kOriginX + kDrawableWidth)};
    const double axis = chart.scale.x(0);
    const ChartBox tauAxis{axis - 20, chart.scale.y(chart.scale.tauMax), 40, -chart.scale.y(chart.scale.tauMax)};
    const QSizeF size = LayOutLegend(entries, TextRoom(area.right - area.left - 3 * kLegendMargin)).size();
    return PlaceLegend(position, size.width(), size.height(), {ShearLabelBoxes(chart.labels), {tauAxis}},
                       chart.surface.primitives(), area);
}

} // namespace

void PaintShearLabels(QPainter& painter, const std::vector<ShearLabel>& labels)
{
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (const ShearLabel& label : labels) {
        switch (label.kind) {
        case ShearLabel::Kind::SigmaNTick:
        case ShearLabel::Kind::TauTick:
            painter.setFont(LabelFont());
            painter.drawText(ShearLabelBox(label), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                             QString::fromStdString(label.text));
            break;
        case ShearLabel::Kind::SigmaNTitle:
            painter.save();
            painter.translate(label.x, label.y);
            PaintSigmaNTitle(painter, QString::fromStdString(label.text));
            painter.restore();
            break;
        case ShearLabel::Kind::TauTitle: {
            painter.save();
            painter.translate(label.x, label.y);
            painter.rotate(-90);
            painter.setFont(ShearTitleFont());
            const QFontMetricsF metrics(ShearTitleFont());
            const QString text = QString::fromStdString(label.text);
            const double width = metrics.horizontalAdvance(text);
            painter.drawText(QPointF(-width / 2, (metrics.ascent() - metrics.descent()) / 2), text);
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

void PaintShearChart(QPainter& painter, const QRectF& target, const ShearChart& chart,
                     const std::vector<LegendEntry>& entries, const ChartLook& look)
{
    using namespace shear_chart;
    painter.save();
    BeginFigure(painter, target, look, kDrawableHeight, ShearToDevice);
    if (!look.title.isEmpty())
        PaintHeading(painter, look.title, kOriginX, kOriginY, kDrawableWidth);
    const ShearScale& scale = chart.scale;
    if (look.grid) {
        std::vector<double> xs;
        std::vector<double> ys;
        for (double value = scale.sigmaNMin; value <= scale.sigmaNMax * (1 + 1e-9); value += scale.step)
            xs.push_back(scale.x(value));
        for (double value = scale.step; value <= scale.tauMax * (1 + 1e-9); value += scale.step)
            ys.push_back(scale.y(value));
        PaintGridLines(painter, xs, ys, 0, scale.x(scale.sigmaNMax), scale.y(scale.tauMax));
    }
    PaintPrimitives(painter, chart.surface.primitives());
    PaintShearLabels(painter, chart.labels);
    if (look.legend && !entries.empty())
        PaintLegend(painter, entries, ShearLegendBox(entries, chart, look.legendPosition));
    painter.restore();
}

} // namespace tq
