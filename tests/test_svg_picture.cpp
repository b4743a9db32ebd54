// The chart's own SVG writer, a paint device whose file is written while it is painted: its files
// are valid XML that holds every dot and text of the chart, and look as the chart did through Qt's
// SVG generator.

#include "render/svg_picture.h"

#include "document_fixture.h"
#include "picture_difference.h"
#include "render/chart_export.h"
#include "render/chart_painter.h"
#include "svg_chart_reader.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace tq;

namespace {

// The legend and the grid shown, under a title.
const ChartLook kLook{true, LegendPosition::Auto, true, "Triaxial tests & <envelopes>"};

// Points of every type in two sizes, both envelopes in two colours, the axis moved one tick and
// the legend shown: every kind of element the chart painter writes.
void DrawEverything(DocumentFixture& f, const QTemporaryDir& dir)
{
    std::string points;
    const char* types[] = {"i", "b", "f", "x"};
    for (int i = 0; i < 400; ++i)
        points += std::to_string((i * 37) % 200) + "." + std::to_string(i % 10) + "\t" + std::to_string((i * 53) % 120 - 20) +
                  ".5\t" + types[i % 4] + "\r\n";
    f.doc.openFile(WritePointsFile(dir, "points.txt", points));
    f.doc.moveAxisRight();
    f.doc.choosePointSize("2");
    f.doc.plotPoints();
    f.set(ParameterBox::RockmassStrength, "100");
    f.set(ParameterBox::StrengthFactor, "4");
    f.doc.plotMohrCoulomb();
    f.doc.setLineColourText("255");
    f.doc.choosePointSize("5");
    f.doc.plotPoints();
    f.set(ParameterBox::Ucs, "60");
    f.set(ParameterBox::HoekBrownM, "10");
    f.set(ParameterBox::HoekBrownS, "1");
    f.doc.plotHoekBrown();
    f.doc.setLegendShown(true);
}

QByteArray OurSvg(const ChartDocument& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (const auto error = WriteChart(document, ExportFormat::Svg, buffer, "chart.svg", kDefaultPngDpi, kLook))
        qWarning() << *error;
    return buffer.data();
}

// The chart as the export wrote it through Qt's SVG generator.
QByteArray QtSvg(const ChartDocument& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QSize size = FigurePixelSize(kLook);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(96);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter(&svg);
    PaintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), document, kLook);
    painter.end();
    return buffer.data();
}

QImage Rendered(const QByteArray& svg, int dpi)
{
    QSvgRenderer renderer(svg);
    QImage image((QSizeF(FigurePixelSize(kLook)) * (dpi / 96.0)).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(image.rect()));
    return image;
}

// Every text element's text, one after the other as written, without blanks: a text QPainter
// splits where its script changes (a σ among Latin letters) comes as several elements in a row,
// and a legend entry too long for its line is wrapped at a blank.
QString AllText(const QByteArray& svg)
{
    QString all;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            all += xml.readElementText();
    }
    return all.remove(' ');
}

// Whether the whole text reads as XML.
QString XmlError(const QByteArray& svg)
{
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        xml.readNext();
    return xml.hasError() ? xml.errorString() : QString();
}

} // namespace

class SvgPictureTest : public QObject {
    Q_OBJECT
private slots:
    // The whole chart, through our writer and through Qt's generator, rendered by Qt's SVG
    // renderer: within the tolerances of the stamped dots, the same picture.
    void looksAsQtSvgDid()
    {
        DocumentFixture f;
        QTemporaryDir dir;
        DrawEverything(f, dir);
        const QImage ours = Rendered(OurSvg(f.doc), 300);
        const QImage qt = Rendered(QtSvg(f.doc), 300);
        const Difference difference = Compare(ours, qt);
        qInfo("%d of %d painted pixels differ, %d by more than 8, by at most %d", difference.differing, difference.painted,
              difference.clearly, difference.largest);
        QVERIFY(difference.painted > 50000);
        QVERIFY2(difference.largest <= 17, qPrintable(QString::number(difference.largest)));
        QVERIFY2(double(difference.clearly) / difference.painted <= 0.02, qPrintable(QString::number(difference.clearly)));
    }

    // Read back as XML: every dot of the surface at its place, the dots as uses of one disc per
    // size, every tick label, maximum and the title as a text of its own, and the legend's texts
    // in order.
    void readsBackEveryDotAndText()
    {
        DocumentFixture f;
        QTemporaryDir dir;
        DrawEverything(f, dir);
        const QByteArray svg = OurSvg(f.doc);
        QCOMPARE(XmlError(svg), QString());
        const SvgChart chart = ReadSvgChart(svg, kLook);
        QCOMPARE(chart.viewBox, QSizeF(FigurePixelSize(kLook)));
        QList<QPointF> dots;
        for (const Primitive& p : f.doc.surface().primitives())
            if (p.kind == Primitive::Kind::Dot)
                dots << QPointF(p.x1, p.y1);
        QCOMPARE(dots.size(), 800);
        // The dots come grouped by colour; the legend's sample dots follow them.
        QList<QPointF> read = chart.circles.mid(0, dots.size());
        for (const QPointF& dot : dots) {
            const auto found = std::find_if(read.begin(), read.end(), [&dot](QPointF centre) { return SamePlace(centre, dot); });
            QVERIFY2(found != read.end(), qPrintable(QString("dot %1,%2").arg(dot.x()).arg(dot.y())));
            read.erase(found);
        }
        QCOMPARE(svg.count("<circle "), 2);
        QStringList texts;
        for (const std::string& label : f.doc.axisLabels().sig1)
            texts << QString::fromStdString(label);
        for (const std::string& label : f.doc.axisLabels().sig3)
            texts << QString::fromStdString(label);
        texts << "200" << "100" << kLook.title;
        for (const QString& text : texts)
            QVERIFY2(chart.texts.contains(text), qPrintable(text + " among " + chart.texts.join('|')));
        QStringList legend;
        for (const LegendEntry& entry : LegendEntries(f.doc.plots()))
            legend << QString::fromStdString(entry.text);
        QCOMPARE(legend.size(), 4);
        QVERIFY2(AllText(svg).contains(legend.join("").remove(' ')), qPrintable(AllText(svg)));
    }

    // Texts with the characters XML reserves, controls it cannot hold and half a surrogate pair
    // stay valid XML and read back as the text less what XML cannot hold.
    void textsStayValidXml()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            SvgPicture svg(buffer, QSize(100, 100), "a <title> & \"more\"");
            QPainter painter(&svg);
            painter.drawText(QPointF(10, 50), QString("R < 5 & K > 'x' \"y\"") + QChar(1) + QChar(0xFFFE) + "z" + QChar(0xD800));
        }
        const QByteArray bytes = buffer.data();
        QCOMPARE(XmlError(bytes), QString());
        const SvgChart chart = ReadSvgChart(bytes);
        QCOMPARE(chart.texts.join(""), QString("R < 5 & K > 'x' \"y\"z") + QChar(QChar::ReplacementCharacter));
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd() && !(xml.isStartElement() && xml.name() == QLatin1String("title")))
            xml.readNext();
        QCOMPARE(xml.readElementText(), QString("a <title> & \"more\""));
    }

    // The file grows while the chart is painted, not all at once at the end.
    void writtenWhilePainted()
    {
        std::vector<Primitive> primitives;
        for (int i = 0; i < 20000; ++i)
            primitives.push_back(Dot(-1000 + float(i % 200) * 20, -7000 + float(i / 200) * 60, {0, 0, 255}, 3));
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        SvgPicture svg(device, ChartPixelSize(), "chart");
        QPainter painter(&svg);
        painter.setTransform(ChartToDevice(QRectF(QPointF(0, 0), QSizeF(ChartPixelSize()))));
        PaintPrimitives(painter, PrimitiveList(primitives));
        const qint64 before = device.size();
        QVERIFY(painter.end());
        QVERIFY(svg.written());
        QVERIFY2(before > device.size() / 2, qPrintable(QString("%1 of %2").arg(before).arg(device.size())));
        QCOMPARE(device.data().count("<use "), 20000);
    }

    // An output that refuses a write fails the picture.
    void refusedWriteFails()
    {
        QBuffer readOnly;
        readOnly.open(QIODevice::ReadOnly);
        SvgPicture svg(readOnly, QSize(10, 10), "chart");
        QPainter painter(&svg);
        painter.drawLine(0, 0, 5, 5);
        QVERIFY(!painter.end());
        QVERIFY(!svg.written());
    }
};

QTEST_MAIN(SvgPictureTest)
#include "test_svg_picture.moc"
