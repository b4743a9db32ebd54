#include "render/chart_painter.h"

#include "core/chart/chart.h"
#include "core/document/chart_document.h"
#include "render/chart_assets.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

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
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QRectF box(topLeft.x, topLeft.y, metrics.horizontalAdvance(label), metrics.height());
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

} // namespace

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
    for (std::size_t i = from; i < primitives.size(); ++i) {
        const Primitive& p = primitives[i];
        const QColor colour(p.colour.red, p.colour.green, p.colour.blue);
        const double width = double(p.widthPx) * chart::kUnitsPerPixel;
        // A line of no length shows as the round end of its pen; vector devices would drop it.
        const bool pointLike = p.kind == Primitive::Kind::Dot || (p.x1 == p.x2 && p.y1 == p.y2);
        if (!pointLike) {
            // Axes, ticks and the white lines that erase them are level or upright: drawn without
            // smoothing, an erasing line covers exactly the pixels of the line it erases.
            painter.setRenderHint(QPainter::Antialiasing, smooth && p.x1 != p.x2 && p.y1 != p.y2);
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawLine(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2));
        } else {
            painter.setRenderHint(QPainter::Antialiasing, smooth);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(p.x1, p.y1), width / 2, width / 2);
        }
    }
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

void PaintChart(QPainter& painter, const QRectF& target, const ChartDocument& document)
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
    painter.restore();
}

} // namespace tq
