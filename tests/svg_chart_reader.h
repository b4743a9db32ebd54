#pragma once
// Reads an exported chart SVG back: its lines and dots in chart units (through every group's
// transform, the view box and the chart's own mapping onto the picture), and its texts with
// their places. Dots come as circles or ellipses, as paths made only of ellipses (one path for all
// the dots of one colour that were drawn together), or as uses of a shared disc (one group for
// all the dots of one colour drawn together); what <defs> define is not drawn where it stands.

#include "render/chart_painter.h"

#include <QLineF>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTransform>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>

struct SvgChart {
    QSizeF viewBox;
    QList<QLineF> lines;    // chart units, in document order
    QList<QPointF> circles; // centres of the dots, chart units
    QStringList dotFills;   // fill colour of each path or group of dots
    QStringList texts;
    QList<QPointF> textPlaces; // start of each text's baseline, chart units
    QStringList strokes;    // stroke colour of each line
};

inline QTransform SvgMatrix(const QString& attribute)
{
    static const QRegularExpression matrix(R"(matrix\(([^,]+),([^,]+),([^,]+),([^,]+),([^,]+),([^)]+)\))");
    const QRegularExpressionMatch m = matrix.match(attribute);
    if (!m.hasMatch())
        return QTransform();
    return QTransform(m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(),
                      m.captured(5).toDouble(), m.captured(6).toDouble());
}

// The centres of the ellipses a path's data draws, as QSvgGenerator writes a path of ellipses: each
// subpath "M x,y" and four "C x,y x,y x,y" around back to its start, which is the ellipse's
// rightmost point. Nothing when any subpath is another shape.
inline std::optional<QList<QPointF>> SvgEllipseCentres(const QString& data)
{
    QList<QList<QPointF>> subpaths;
    QList<int> curves;
    for (const QString& token : data.split(' ', Qt::SkipEmptyParts)) {
        QString pair = token;
        if (token.front().isLetter()) {
            if (token.front() == 'M') {
                subpaths.append(QList<QPointF>());
                curves.append(0);
            } else if (token.front() == 'C' && !subpaths.isEmpty()) {
                ++curves.last();
            } else {
                return std::nullopt;
            }
            pair = token.mid(1);
        }
        const QStringList xy = pair.split(',');
        if (subpaths.isEmpty() || xy.size() != 2)
            return std::nullopt;
        subpaths.last().append(QPointF(xy[0].toDouble(), xy[1].toDouble()));
    }
    QList<QPointF> centres;
    for (qsizetype i = 0; i < subpaths.size(); ++i) {
        const QList<QPointF>& points = subpaths[i];
        if (curves[i] != 4 || points.size() != 13)
            return std::nullopt;
        double left = points.first().x(), right = left, top = points.first().y(), bottom = top;
        for (const QPointF& point : points) {
            left = std::min(left, point.x());
            right = std::max(right, point.x());
            top = std::min(top, point.y());
            bottom = std::max(bottom, point.y());
        }
        const QRectF box(QPointF(left, top), QPointF(right, bottom));
        const double slack = 1e-3 * std::max(1.0, box.width());
        if (QLineF(points.first(), points.last()).length() > slack
            || QLineF(points.first(), QPointF(box.right(), box.center().y())).length() > slack)
            return std::nullopt;
        centres.append(box.center());
    }
    if (centres.isEmpty())
        return std::nullopt;
    return centres;
}

// Which units the reader gives its places in: the principal chart's, the shear chart's, or the
// picture's own (SVG user units, before any mapping back).
enum class SvgUnits { Chart, Shear, Picture };

// `look` tells where in the picture the chart stands: below the band of its title, if any.
inline SvgChart ReadSvgChart(const QByteArray& svg, const tq::ChartLook& look = {}, SvgUnits units = SvgUnits::Chart)
{
    SvgChart chart;
    QXmlStreamReader xml(svg);
    QList<QTransform> transforms{QTransform()};
    QList<QString> strokes{QString()};
    QList<QString> fills{QString()};
    QTransform toChart;
    bool groupHasDots = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            transforms.removeLast();
            strokes.removeLast();
            fills.removeLast();
        }
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            const QStringList box = attributes.value("viewBox").toString().split(' ');
            chart.viewBox = QSizeF(box.value(2).toDouble(), box.value(3).toDouble());
            const bool shear = units == SvgUnits::Shear;
            const double chartHeight =
                chart.viewBox.height() / (shear ? tq::ShearFigureHeight(1, look) : tq::FigureHeight(1, look));
            const QRectF area(0, chart.viewBox.height() - chartHeight, chart.viewBox.width(), chartHeight);
            if (units != SvgUnits::Picture)
                toChart = (shear ? tq::ShearToDevice(area) : tq::ChartToDevice(area)).inverted();
        } else if (xml.name() == QLatin1String("defs")) {
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("g")) {
            groupHasDots = false;
            transforms.append(attributes.hasAttribute("transform") ? SvgMatrix(attributes.value("transform").toString())
                                                                   : transforms.last());
            strokes.append(attributes.hasAttribute("stroke") ? attributes.value("stroke").toString() : strokes.last());
            fills.append(attributes.hasAttribute("fill") ? attributes.value("fill").toString() : fills.last());
        } else if (xml.name() == QLatin1String("polyline")) {
            QList<QPointF> points;
            for (const QString& pair : attributes.value("points").toString().split(' ', Qt::SkipEmptyParts)) {
                const QStringList xy = pair.split(',');
                points.append(toChart.map(transforms.last().map(QPointF(xy.value(0).toDouble(), xy.value(1).toDouble()))));
            }
            for (qsizetype i = 1; i < points.size(); ++i) {
                chart.lines.append(QLineF(points[i - 1], points[i]));
                chart.strokes.append(strokes.last());
            }
        } else if (xml.name() == QLatin1String("ellipse") || xml.name() == QLatin1String("circle")) {
            const QPointF centre(attributes.value("cx").toDouble(), attributes.value("cy").toDouble());
            chart.circles.append(toChart.map(transforms.last().map(centre)));
        } else if (xml.name() == QLatin1String("use")) {
            const QPointF centre(attributes.value("x").toDouble(), attributes.value("y").toDouble());
            chart.circles.append(toChart.map(transforms.last().map(centre)));
            if (!groupHasDots)
                chart.dotFills.append(fills.last());
            groupHasDots = true;
        } else if (xml.name() == QLatin1String("path")) {
            if (const auto centres = SvgEllipseCentres(attributes.value("d").toString())) {
                for (const QPointF& centre : *centres)
                    chart.circles.append(toChart.map(transforms.last().map(centre)));
                chart.dotFills.append(attributes.hasAttribute("fill") ? attributes.value("fill").toString() : fills.last());
            }
        } else if (xml.name() == QLatin1String("text")) {
            const QPointF start(attributes.value("x").toDouble(), attributes.value("y").toDouble());
            chart.textPlaces.append(toChart.map(transforms.last().map(start)));
            chart.texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
        }
    }
    return chart;
}

// Whether two points are the same chart place, within the rounding of the SVG's numbers.
inline bool SamePlace(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 0.5 && std::abs(a.y() - b.y()) < 0.5;
}

inline bool SameLine(const QLineF& a, const QLineF& b)
{
    return SamePlace(a.p1(), b.p1()) && SamePlace(a.p2(), b.p2());
}

inline bool ContainsLine(const SvgChart& chart, const QLineF& line)
{
    for (const QLineF& drawn : chart.lines)
        if (SameLine(drawn, line))
            return true;
    return false;
}
