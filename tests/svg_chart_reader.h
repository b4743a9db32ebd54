#pragma once
// Reads an exported chart SVG back: its lines and circles in chart units (through every group's
// transform, the view box and the chart's own mapping onto the picture), and its texts with
// their places.

#include "render/chart_painter.h"

#include <QLineF>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTransform>
#include <QXmlStreamReader>

#include <cmath>

struct SvgChart {
    QSizeF viewBox;
    QList<QLineF> lines;    // chart units, in document order
    QList<QPointF> circles; // centres, chart units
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

inline SvgChart ReadSvgChart(const QByteArray& svg)
{
    SvgChart chart;
    QXmlStreamReader xml(svg);
    QList<QTransform> transforms{QTransform()};
    QList<QString> strokes{QString()};
    QTransform toChart;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            transforms.removeLast();
            strokes.removeLast();
        }
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            const QStringList box = attributes.value("viewBox").toString().split(' ');
            chart.viewBox = QSizeF(box.value(2).toDouble(), box.value(3).toDouble());
            toChart = tq::ChartToDevice(QRectF(QPointF(0, 0), chart.viewBox)).inverted();
        } else if (xml.name() == QLatin1String("g")) {
            transforms.append(attributes.hasAttribute("transform") ? SvgMatrix(attributes.value("transform").toString())
                                                                   : transforms.last());
            strokes.append(attributes.hasAttribute("stroke") ? attributes.value("stroke").toString() : strokes.last());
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
