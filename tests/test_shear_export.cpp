// The shear view and Mogi's line in files: the shear figure painted by the chart painter, round
// circles at equal scales, its labels as text, and the dashed grey line of the principal chart.

#include "core/document/plot_legend.h"
#include "core/document/shear_view.h"
#include "document_fixture.h"
#include "render/chart_export.h"
#include "render/chart_painter.h"
#include "svg_chart_reader.h"

#include <QImage>
#include <QTemporaryDir>

#include <cmath>

using namespace tq;
using Box = ParameterBox;

namespace {

void PlotMc(DocumentFixture& f, const char* strength, const char* factor)
{
    f.set(Box::RockmassStrength, strength);
    f.set(Box::StrengthFactor, factor);
    f.doc.plotMohrCoulomb();
}

// Tests on sigma1 = 100 + 4 sigma3: circles of centre 50, 75, 100 and radius 50, 65, 80.
void PlotTests(DocumentFixture& f)
{
    f.doc.importPoints("100\t0\ti\r\n140\t10\tb\r\n180\t20\tf\r\n", "lab.txt", ChartDocument::ImportMode::Replace);
    f.doc.plotPoints();
}

Figure ShearFigureOf(const ChartDocument& document, const ChartLook& look = {})
{
    const ShearChart chart = DrawShearChart(document.plots(), FitShearView(document.plots(), {}), {});
    return ShearFigure(chart, ShearLegendEntries(document.plots()), look);
}

// Whether the picture's texts hold `text`, which the generator may have written in pieces (where
// the font changes, or where a legend entry wraps); spaces are left out of the comparison.
bool HoldsText(const SvgChart& svg, const QString& text)
{
    QString all = svg.texts.join(QString());
    all.remove(' ');
    return all.contains(QString(text).remove(' '));
}

QList<QLineF> Stroked(const SvgChart& svg, const QString& colour)
{
    QList<QLineF> lines;
    for (qsizetype i = 0; i < svg.lines.size(); ++i)
        if (svg.strokes[i].compare(colour, Qt::CaseInsensitive) == 0)
            lines << svg.lines[i];
    return lines;
}

} // namespace

class ShearExportTest : public QObject {
    Q_OBJECT

private slots:
    // In the picture's own units, with nothing mapped back: the red circle's vertices lie as far
    // from its centre upwards as sideways, so the file keeps one scale on both axes.
    void svgCirclesAreRound()
    {
        DocumentFixture f;
        PlotMc(f, "100", "4");
        PlotTests(f);
        const Figure figure = ShearFigureOf(f.doc);
        const SvgChart svg = ReadSvgChart(FigureSvg(figure), {}, SvgUnits::Picture);
        QCOMPARE(svg.viewBox, QSizeF(560, 342));
        const QList<QLineF> red = Stroked(svg, "#ff0000");
        QVERIFY(red.size() > 10);
        // The circle's ends lie on the sigma_n axis; its centre halfway between them.
        const QPointF left = red.first().p1();
        const QPointF right = red.last().p2();
        QVERIFY(std::fabs(left.y() - right.y()) < 0.01);
        const QPointF centre = (left + right) / 2;
        const double radius = (right.x() - left.x()) / 2;
        double highest = 0;
        for (const QLineF& chord : red) {
            QVERIFY(std::fabs(QLineF(centre, chord.p2()).length() - radius) < 0.01);
            highest = std::max(highest, centre.y() - chord.p2().y());
        }
        QVERIFY(std::fabs(highest - radius) < 0.01);
        // 130 MPa across at the fitted scale: sigma_n to 300 over 6800 chart units of 15 to the pixel.
        QVERIFY(std::fabs(2 * radius - 130 * 6800.0 / 300 / 15) < 0.01);
    }

    // The envelope at its shear chart places, the labels and titles as text.
    void svgEnvelopeAndLabels()
    {
        DocumentFixture f;
        PlotMc(f, "100", "4");
        PlotTests(f);
        const ShearChart chart = DrawShearChart(f.doc.plots(), FitShearView(f.doc.plots(), {}), {});
        const SvgChart svg = ReadSvgChart(FigureSvg(ShearFigure(chart, {}, {})), {}, SvgUnits::Shear);
        const ShearPolyline& line = chart.envelopes.front().lines.front();
        const ChartPointD end = line.points.back();
        QVERIFY(ContainsLine(svg, QLineF(line.points[line.points.size() - 2].x, line.points[line.points.size() - 2].y,
                                         end.x, end.y)));
        for (const char* text : {"0", "30", "300", "180", "σ", "n"})
            QVERIFY2(svg.texts.contains(QString::fromUtf8(text)), text);
        QVERIFY(HoldsText(svg, "σn (MPa)"));
        QVERIFY(HoldsText(svg, "τ (MPa)"));
    }

    // A title and a legend dress the shear figure as they dress the principal chart.
    void titleAndLegend()
    {
        DocumentFixture f;
        PlotMc(f, "100", "4");
        PlotTests(f);
        ChartLook look;
        look.title = "Granite";
        look.legend = true;
        const Figure figure = ShearFigureOf(f.doc, look);
        QCOMPARE(figure.pixelSize.height(), int(std::lround(342 * ShearFigureHeight(1, look))));
        const SvgChart svg = ReadSvgChart(FigureSvg(figure), look, SvgUnits::Shear);
        QVERIFY(svg.texts.contains("Granite"));
        QVERIFY(HoldsText(svg, QString::fromStdString(LegendEntries(f.doc.plots()).front().text)));
        const QImage png = FigureImage(figure, 300);
        QCOMPARE(png.width(), 1750);
    }

    // sigma1 = 3.4 sigma3 on the default chart (200 and 100) leaves through the top at
    // sigma3 = 200/3.4: from the origin to x = 34 * 58.82 = 2000, y = -6800; dashed grey.
    void mogiLineDashedGreyWithItsLegend()
    {
        DocumentFixture f;
        f.doc.setMogiLineShown(true);
        f.doc.setLegendShown(true);
        const QByteArray bytes = ChartSvg(f.doc, DocumentLook(f.doc));
        const SvgChart svg = ReadSvgChart(bytes, DocumentLook(f.doc));
        const QList<QLineF> grey = Stroked(svg, "#808080");
        QVERIFY(!grey.isEmpty());
        QVERIFY(SameLine(grey.first(), QLineF(0, 0, 2000, -6800)));
        QVERIFY(bytes.contains("stroke-dasharray"));
        QVERIFY(HoldsText(svg, QString::fromStdString(MogiLegendEntry().text)));
        f.doc.setMogiLineShown(false);
        QVERIFY(Stroked(ReadSvgChart(ChartSvg(f.doc, DocumentLook(f.doc)), DocumentLook(f.doc)), "#808080").isEmpty());
    }
};

QTEST_MAIN(ShearExportTest)
#include "test_shear_export.moc"
