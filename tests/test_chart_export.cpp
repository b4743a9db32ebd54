// Chart files painted from the document alone: what the surface holds, at its chart coordinates,
// with the tick labels and maxima as text where the window shows them, and nothing of the window.

#include "render/chart_export.h"

#include "document_fixture.h"
#include "file_size_limit.h"
#include "picture_difference.h"
#include "core/document/plot_legend.h"
#include "render/chart_painter.h"
#include "svg_chart_reader.h"

#include <algorithm>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <cstring>

using namespace tq;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ExportSvgBytes(const ChartDocument& document)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.svg");
    if (const auto error = ExportChart(document, path))
        qWarning() << *error;
    return ReadAll(path);
}

QString FailureStart(const QString& path)
{
    return QString::fromStdString(FileWriteFailureText(path.toStdString(), ""));
}

// Every line and dot on the chart surface, in chart units and in the order drawn, is found in the
// same order among the SVG's lines and circles (which also hold the drawings of the titles).
void VerifySurfaceInSvg(const ChartDocument& document, const SvgChart& svg)
{
    qsizetype line = 0, circle = 0;
    const std::vector<Primitive> primitives = document.surface().primitives().toVector();
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        const Primitive& p = primitives[i];
        // What a later white line paints over is left out of vector files, whole or in part.
        const bool erased = std::any_of(primitives.begin() + qsizetype(i) + 1, primitives.end(), [&p](const Primitive& q) {
            return q.colour == colours::kWhite && p.colour != colours::kWhite &&
                   ((p.x1 == p.x2 && q.x1 == p.x1 && q.x2 == p.x1) || (p.y1 == p.y2 && q.y1 == p.y1 && q.y2 == p.y1));
        });
        if (erased)
            continue;
        // A line of no length is painted as the round end of its pen.
        if (p.kind == Primitive::Kind::Line && (p.x1 != p.x2 || p.y1 != p.y2)) {
            const QLineF expected(p.x1, p.y1, p.x2, p.y2);
            while (line < svg.lines.size() && !SameLine(svg.lines[line], expected))
                ++line;
            QVERIFY2(line < svg.lines.size(), qPrintable(QString("line %1,%2 %3,%4").arg(p.x1).arg(p.y1).arg(p.x2).arg(p.y2)));
            ++line;
        } else {
            while (circle < svg.circles.size() && !SamePlace(svg.circles[circle], QPointF(p.x1, p.y1)))
                ++circle;
            QVERIFY2(circle < svg.circles.size(), qPrintable(QString("dot %1,%2").arg(p.x1).arg(p.y1)));
            ++circle;
        }
    }
}

// Every entry of the PDF's cross-reference table points at the start of its object, as a reader
// needs to find them; the PDF writer counts the offsets itself while it writes into the device.
bool CrossReferencesHold(const QByteArray& pdf)
{
    static const QRegularExpression trailer(R"(startxref\s+(\d+)\s+%%EOF\s*$)");
    static const QRegularExpression tableHead(R"(^xref\s+0 (\d+)\s+)");
    const QRegularExpressionMatch start = trailer.match(QString::fromLatin1(pdf));
    if (!start.hasMatch())
        return false;
    const qsizetype table = start.captured(1).toLongLong();
    const QRegularExpressionMatch head = tableHead.match(QString::fromLatin1(pdf.mid(table, 40)));
    if (!head.hasMatch())
        return false;
    const int count = head.captured(1).toInt();
    for (int object = 1; object < count; ++object) {
        const qsizetype offset = pdf.mid(table + head.capturedLength() + 20 * object, 10).toLongLong();
        if (!pdf.mid(offset).startsWith(QByteArray::number(object) + " 0 obj"))
            return false;
    }
    return count > 1;
}

struct PlacedText {
    QString text;
    QPointF topLeft; // of the label's box, chart units
};

// A label whose box has its top-left corner at `topLeft` has its baseline starting at that x, one
// ascent of the 135-unit font below that top (about 122 units in Arial, a little more in the
// fonts that stand in for it).
bool HasTextAt(const SvgChart& svg, const PlacedText& expected)
{
    for (qsizetype i = 0; i < svg.texts.size(); ++i) {
        const QPointF start = svg.textPlaces[i];
        if (svg.texts[i] == expected.text && std::abs(start.x() - expected.topLeft.x()) < 0.5
            && start.y() > expected.topLeft.y() + 100 && start.y() < expected.topLeft.y() + 140)
            return true;
    }
    return false;
}

} // namespace

class ChartExportTest : public QObject {
    Q_OBJECT
private slots:
    void formatFromExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format"); // -1: none
        QTest::newRow("png") << "/tmp/a.png" << int(ExportFormat::Png);
        QTest::newRow("upper case") << "A.SVG" << int(ExportFormat::Svg);
        QTest::newRow("pdf with dots in the name") << "bore.hole.7.pdf" << int(ExportFormat::Pdf);
        QTest::newRow("text") << "chart.txt" << -1;
        QTest::newRow("no extension") << "chart" << -1;
        QTest::newRow("extension of a folder only") << "charts.png/chart" << -1;
    }
    void formatFromExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, format);
        const auto found = ExportFormatFor(path);
        QCOMPARE(found ? int(*found) : -1, format);
    }

    // The envelopes of the envelope tests sit in the SVG at the chart coordinates they were drawn at.
    void svgEnvelopesAtChartCoordinates_data()
    {
        QTest::addColumn<bool>("mohrCoulomb");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QList<QLineF>>("lines");
        QTest::newRow("MC to the top edge") << true << QStringList{"100", "4", "0"} << 0
                                            << QList<QLineF>{{0, 0, 0, -3400}, {0, -3400, 850, -6800}};
        QTest::newRow("MC to the right end") << true << QStringList{"100", "0.5", "0"} << 0
                                             << QList<QLineF>{{0, 0, 0, -3400}, {0, -3400, 3400, -5100}};
        QTest::newRow("MC tensile cutoff") << true << QStringList{"100", "4", "-10"} << 0
                                           << QList<QLineF>{{-340, 0, -340, -2040}, {-340, -2040, 850, -6800}};
        QTest::newRow("MC shifted axis") << true << QStringList{"100", "4", "0"} << 1
                                         << QList<QLineF>{{680, 0, 680, -3400}, {680, -3400, 1360, -6800}};
        QTest::newRow("MC strength above the top") << true << QStringList{"300", "4", "0"} << 0
                                                   << QList<QLineF>{{0, 0, 0, -10200}, {0, -10200, -850, -6800}};
        QTest::newRow("HB no tension") << false << QStringList{"100", "10", "1", "0"} << 0
                                       << QList<QLineF>{{0, -3400, 0, 0}};
        QTest::newRow("HB searched upwards") << false << QStringList{"100", "10", "1", "-15"} << 0
                                             << QList<QLineF>{{-340, 340, -340, 0}};
    }
    void svgEnvelopesAtChartCoordinates()
    {
        QFETCH(bool, mohrCoulomb);
        QFETCH(QStringList, values);
        QFETCH(int, shift);
        QFETCH(QList<QLineF>, lines);
        DocumentFixture f;
        for (int i = 0; i < shift; ++i)
            f.doc.moveAxisRight();
        if (mohrCoulomb) {
            f.set(ParameterBox::RockmassStrength, values[0].toStdString());
            f.set(ParameterBox::StrengthFactor, values[1].toStdString());
            f.set(ParameterBox::TensionCutoffMc, values[2].toStdString());
            f.doc.plotMohrCoulomb();
        } else {
            f.set(ParameterBox::Ucs, values[0].toStdString());
            f.set(ParameterBox::HoekBrownM, values[1].toStdString());
            f.set(ParameterBox::HoekBrownS, values[2].toStdString());
            f.set(ParameterBox::TensionCutoffHb, values[3].toStdString());
            f.doc.plotHoekBrown();
        }
        QCOMPARE(f.messages(), QStringList());
        const SvgChart svg = ReadSvgChart(ExportSvgBytes(f.doc));
        QCOMPARE(svg.viewBox, QSizeF(337, 529));
        for (const QLineF& line : lines)
            QVERIFY2(ContainsLine(svg, line), qPrintable(QString("%1,%2 %3,%4").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2())));
        VerifySurfaceInSvg(f.doc, svg);
    }

    void svgKeepsDotsAndColours()
    {
        DocumentFixture f;
        f.doc.setLineColourText("Blue");
        f.set(ParameterBox::RockmassStrength, "100");
        f.set(ParameterBox::StrengthFactor, "4");
        f.doc.plotMohrCoulomb();
        f.doc.surface().setPenWidth(7);
        f.doc.surface().dot(1360, -2720, Rgb{255, 0, 0});
        f.doc.surface().line(2040, -1360, 2040, -1360, Rgb{0, 128, 0});
        const SvgChart svg = ReadSvgChart(ExportSvgBytes(f.doc));
        VerifySurfaceInSvg(f.doc, svg);
        QVERIFY(svg.strokes.contains("#0000c0"));
    }

    // The tick labels and the two maxima are text, each where its label or box stands in the
    // window; the maxima are plain labels, with none of the yellow of their boxes.
    void svgLabelsAndMaximaAsTextInPlace_data()
    {
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("sig1Max");
        QTest::addColumn<QString>("sig3Max");
        QTest::newRow("start-up chart") << 0 << "200" << "100";
        QTest::newRow("axis two ticks right") << 2 << "200" << "100";
        QTest::newRow("other maxima") << 0 << "150" << "75";
    }
    void svgLabelsAndMaximaAsTextInPlace()
    {
        QFETCH(int, shift);
        QFETCH(QString, sig1Max);
        QFETCH(QString, sig3Max);
        DocumentFixture f;
        f.doc.setMaximumText(ChartMaximum::Sig1, sig1Max.toStdString());
        f.doc.setMaximumText(ChartMaximum::Sig3, sig3Max.toStdString());
        for (int i = 0; i < shift; ++i)
            f.doc.moveAxisRight();
        const QByteArray bytes = ExportSvgBytes(f.doc);
        const SvgChart svg = ReadSvgChart(bytes);

        const double axis = 680.0 * shift;
        QList<PlacedText> expected{{sig1Max, {axis - 400, -6880}}, {sig3Max, {3280, 100}}};
        for (int k = 0; k < 9; ++k)
            expected.append({f.sig1Labels()[k], {axis - 400, -6800 + 680.0 * (k + 1) - 80}});
        const QList<double> sig3X{-800, -80, 560, 1240, 1920, 2600};
        for (int i = 0; i < 6; ++i)
            expected.append({f.sig3Labels()[i], {sig3X[i], 100}});
        for (const PlacedText& text : expected)
            QVERIFY2(HasTextAt(svg, text), qPrintable(QString("%1 at %2,%3 among %4")
                                                          .arg(text.text)
                                                          .arg(text.topLeft.x())
                                                          .arg(text.topLeft.y())
                                                          .arg(svg.texts.join(' '))));
        QVERIFY(!bytes.toLower().contains("#ffffc0"));
        QVERIFY(!bytes.contains("255,255,192"));
    }

    // A chart switched to psi is the chart in MPa with its maxima converted: the plots drawn
    // again give the same pixels, and the labels, maxima and axis titles speak psi.
    void chartInAnotherUnitIsTheSamePicture()
    {
        DocumentFixture mpa;
        DocumentFixture psi;
        for (DocumentFixture* f : {&mpa, &psi}) {
            f->set(ParameterBox::TensionCutoffMc, "-10");
            f->set(ParameterBox::RockmassStrength, "100");
            f->set(ParameterBox::StrengthFactor, "4");
            f->doc.plotMohrCoulomb();
            f->set(ParameterBox::Ucs, "60");
            f->set(ParameterBox::HoekBrownM, "12");
            f->set(ParameterBox::HoekBrownS, "1");
            f->doc.plotHoekBrown();
            RockMassTexts rock;
            rock.sigci = "150";
            rock.mi = "32";
            rock.gsi = "60";
            QVERIFY(f->doc.plotRockMass(rock));
            f->doc.importPoints("62\t-5\tb\r\n118\t5\ti\r\n163\t15\tf\r\n196\t25\to\r\n", "lab.txt",
                                ChartDocument::ImportMode::Replace);
            f->doc.plotPoints();
        }
        // The switch draws the plots again, on the frame a redraw draws.
        mpa.doc.redrawAtCurrentScale();
        psi.doc.setStressUnit(StressUnit::Psi, true);
        QCOMPARE(psi.doc.maximumText(ChartMaximum::Sig1), std::string("29007.548"));
        const auto paint = [](const ChartDocument& document) {
            QImage image(QSize(337, 529) * 3, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setTransform(ChartToDevice(QRectF(QPointF(0, 0), QSizeF(image.size()))));
            PaintPrimitives(painter, document.surface().primitives());
            return image;
        };
        const QImage inMpa = paint(mpa.doc);
        const Difference difference = Compare(inMpa, paint(psi.doc));
        // The maxima are read in single precision, as ever: a dot on a pixel's edge may land a pixel
        // over, nothing more.
        QVERIFY(difference.painted > 10000);
        QVERIFY2(difference.differing <= difference.painted / 1000, qPrintable(QString::number(difference.differing)));

        const SvgChart svg = ReadSvgChart(ExportSvgBytes(psi.doc));
        for (const char* text : {"29007.548", "14503.774", "26106.793", "-2900.755"})
            QVERIFY2(svg.texts.contains(text), qPrintable(text + QString(" among ") + svg.texts.join(' ')));

        // The σ3 title "σ3 (psi)" is narrower than "σ3 (MPa)" and starts the same.
        const auto titleEnd = [](const ChartDocument& document) {
            QImage image(QSize(337, 529) * 3, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            const QTransform toImage = ChartToDevice(QRectF(QPointF(0, 0), QSizeF(image.size())));
            painter.setTransform(toImage);
            PaintDecorations(painter, FileDecorations(document));
            painter.end();
            const ChartPoint corner = ScreenPlaces(0).sig3Title;
            const QRect title = toImage.mapRect(QRectF(corner.x, corner.y, 1065, 420)).toAlignedRect();
            int first = -1, last = -1;
            for (int x = title.left(); x <= title.right(); ++x)
                for (int y = title.top(); y <= title.bottom(); ++y)
                    if (image.pixelColor(x, y).lightness() < 128) {
                        first = first < 0 ? x : first;
                        last = x;
                    }
            return std::pair{first, last};
        };
        const auto [mpaStart, mpaEnd] = titleEnd(mpa.doc);
        const auto [psiStart, psiEnd] = titleEnd(psi.doc);
        QCOMPARE(psiStart, mpaStart);
        QVERIFY2(psiEnd < mpaEnd - 10, qPrintable(QString("%1 %2").arg(psiEnd).arg(mpaEnd)));
    }

    // A title stands centred in a band above the chart; the chart keeps every line and text
    // below it, and the figure grows by the band alone.
    void svgTitleAboveTheChart()
    {
        DocumentFixture f;
        f.set(ParameterBox::RockmassStrength, "100");
        f.set(ParameterBox::StrengthFactor, "4");
        f.doc.plotMohrCoulomb();
        ChartLook titled;
        titled.title = QString::fromUtf8("Granite – quarry 3");
        const SvgChart plain = ReadSvgChart(ChartSvg(f.doc, {}));
        const SvgChart svg = ReadSvgChart(ChartSvg(f.doc, titled), titled);
        QCOMPARE(plain.viewBox, QSizeF(337, 529));
        QCOMPARE(svg.viewBox, QSizeF(337, 561));
        QCOMPARE(FigurePixelSize(titled), QSize(337, 561));
        QCOMPARE(svg.lines.size(), plain.lines.size());
        for (qsizetype i = 0; i < plain.lines.size(); ++i)
            QVERIFY(SameLine(svg.lines[i], plain.lines[i]));
        const qsizetype title = svg.texts.indexOf(titled.title);
        QVERIFY2(title >= 0, qPrintable(svg.texts.join('|')));
        QStringList others = svg.texts;
        others.removeAt(title);
        QCOMPARE(others, plain.texts);
        // In the band, 480 units above the drawable area's top, and about centred across it.
        const QPointF start = svg.textPlaces[title];
        QVERIFY2(start.y() > -7150 - 480 && start.y() < -7150, qPrintable(QString::number(start.y())));
        QVERIFY2(start.x() > -1100 && start.x() < 1397, qPrintable(QString::number(start.x())));
    }

    // The grid: a grey-220 line at every tick, 1 pixel wide, before everything the chart holds.
    void svgGridUnderEverything()
    {
        DocumentFixture f;
        f.set(ParameterBox::RockmassStrength, "100");
        f.set(ParameterBox::StrengthFactor, "4");
        f.doc.plotMohrCoulomb();
        ChartLook gridded;
        gridded.grid = true;
        const QByteArray bytes = ChartSvg(f.doc, gridded);
        const SvgChart svg = ReadSvgChart(bytes);
        QList<QLineF> grid;
        for (qsizetype i = 0; i < svg.lines.size(); ++i)
            if (svg.strokes[i] == "#dcdcdc")
                grid << svg.lines[i];
        QCOMPARE(grid.size(), 7 + 11);
        for (int k = 0; k < 7; ++k)
            QVERIFY(SameLine(grid[k], QLineF(-680 + 680 * k, 0, -680 + 680 * k, -6800)));
        for (int k = 0; k < 11; ++k)
            QVERIFY(SameLine(grid[7 + k], QLineF(-680, -680 * k, 3400, -680 * k)));
        QCOMPARE(svg.strokes.mid(0, 18), QStringList(18, "#dcdcdc"));
        QVERIFY(bytes.contains("stroke-width=\"15\"") || bytes.contains("stroke-width=\"15.0"));
        VerifySurfaceInSvg(f.doc, svg);
        QVERIFY(!ChartSvg(f.doc, {}).contains("#dcdcdc"));
    }

    // An envelope and strong points fill the upper part, across most of the width the legend
    // takes: it goes to the lower right, clear of every tick label and maximum. Chosen, the upper
    // left keeps right of the σ1 axis, past its labels.
    void legendKeepsOutOfTheWay()
    {
        QTemporaryDir dir;
        DocumentFixture f;
        f.set(ParameterBox::RockmassStrength, "100");
        f.set(ParameterBox::StrengthFactor, "4");
        f.doc.plotMohrCoulomb();
        const ChartBox upperLeft = LegendBox(LegendEntries(f.doc.plots()), FileDecorations(f.doc),
                                             f.doc.surface().primitives(), LegendPosition::UpperLeft);
        QCOMPARE(upperLeft.left, 80.0);
        QCOMPARE(upperLeft.top, -7090.0);
        std::string points;
        for (int sig1 = 150; sig1 <= 200; sig1 += 5)
            for (int sig3 = -20; sig3 <= 20; sig3 += 5)
                points += std::to_string(sig1) + "\t" + std::to_string(sig3) + "\ti\r\n";
        QVERIFY(f.doc.openFile(WritePointsFile(dir, "strong.txt", points)));
        f.doc.plotPoints();
        const auto entries = LegendEntries(f.doc.plots());
        const auto& primitives = f.doc.surface().primitives();
        const ChartDecorations decorations = FileDecorations(f.doc);
        const ChartBox placed = LegendBox(entries, decorations, primitives, LegendPosition::Auto);
        QCOMPARE(placed.right(), 3835.0);
        QCOMPARE(placed.bottom(), -60.0);
        // Up at the top it would cover the points.
        const ChartBox atTheTop{placed.left, -7090, placed.width, placed.height};
        QVERIFY(CoveredPrimitives(placed, primitives) + 10 < CoveredPrimitives(atTheTop, primitives));

        ChartLook legend;
        legend.legend = true;
        const SvgChart svg = ReadSvgChart(ChartSvg(f.doc, legend));
        const QStringList labels = f.sig1Labels() + f.sig3Labels() + QStringList{"200", "100"};
        QStringList inLegend;
        for (qsizetype i = 0; i < svg.texts.size(); ++i) {
            const QPointF start = svg.textPlaces[i];
            if (start.x() > placed.left && start.x() < placed.right() && start.y() > placed.top && start.y() < placed.bottom())
                inLegend << svg.texts[i];
        }
        for (const QString& label : labels)
            QVERIFY2(!inLegend.contains(label), qPrintable(label));
        QVERIFY2(inLegend.join("").contains("Mohr-Coulomb") && inLegend.join("").contains("Points:"),
                 qPrintable(inLegend.join('|')));
    }

    void pngAtItsResolution_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("screen") << 96;
        QTest::newRow("default print quality") << kDefaultPngDpi;
        QTest::newRow("fine") << 600;
    }
    void pngAtItsResolution()
    {
        QFETCH(int, dpi);
        DocumentFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.png");
        QCOMPARE(ExportChart(f.doc, path, dpi), std::optional<QString>());
        const QImage image(path);
        QCOMPARE(ChartPixelSize(), QSize(337, 529));
        QCOMPARE(image.size(), QSize(qRound(337 * dpi / 96.0), qRound(529 * dpi / 96.0)));
        QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), dpi);
        // The σ1 axis is black where the document draws it, and the paper around it is white.
        const QPointF axis = ChartToDevice(QRectF(QPointF(0, 0), QSizeF(image.size()))).map(QPointF(0, -1000));
        QCOMPARE(image.pixelColor(axis.toPoint()), QColor(Qt::black));
        QCOMPARE(image.pixelColor(image.width() - 2, 2), QColor(Qt::white));
    }

    // The white lines of an axis move cover the old axis and its ticks exactly, with no grey edge
    // left by smoothing, at any resolution.
    // On paper and in vector files each line is smoothed on its own: a tick painted over in white
    // would leave a faint trace at its edges, so what the white lines erase is not written at all.
    void vectorAxisMovesLeaveNoTrace()
    {
        DocumentFixture f;
        f.doc.moveAxisRight();
        f.doc.moveAxisRight();
        const SvgChart svg = ReadSvgChart(ExportSvgBytes(f.doc));
        // Left at the old axes: their feet below y = -40 (the erasing starts above the sigma-3 axis)
        // and the sigma-3 ticks; no old sigma-1 tick and nothing of the old axes above their feet.
        QList<QLineF> traces;
        for (qsizetype i = 0; i < svg.lines.size(); ++i) {
            const QLineF& line = svg.lines[i];
            if (svg.strokes[i] == "#ffffff")
                continue;
            for (const double axis : {0.0, 680.0}) {
                const bool upright = std::abs(line.x1() - axis) < 0.5 && std::abs(line.x2() - axis) < 0.5;
                const bool tick = std::abs(line.y1() - line.y2()) < 0.5 && line.y1() < -1 &&
                                  std::min(line.x1(), line.x2()) < axis + 0.5 && std::max(line.x1(), line.x2()) > axis - 0.5;
                if ((upright && std::min(line.y1(), line.y2()) < -40.5) || tick)
                    traces << line;
            }
        }
        QCOMPARE(traces, QList<QLineF>());
        QVERIFY(ContainsLine(svg, QLineF(0, 0, 0, -40)));
    }

    void pngAxisMoveLeavesNoTrace_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("screen") << 96;
        QTest::newRow("default print quality") << kDefaultPngDpi;
    }
    void pngAxisMoveLeavesNoTrace()
    {
        QFETCH(int, dpi);
        DocumentFixture f;
        f.doc.moveAxisRight();
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.png");
        QCOMPARE(ExportChart(f.doc, path, dpi), std::optional<QString>());
        const QImage image(path);
        const QTransform toImage = ChartToDevice(QRectF(QPointF(0, 0), QSizeF(image.size())));
        const QRect oldAxis = toImage.mapRect(QRectF(-30, -6800, 60, 6760)).toAlignedRect();
        // The σ1 title now stands across the old axis from -3750 to -2685.
        const QRect title = toImage.mapRect(QRectF(-750, -3750, 1500, 1065)).toAlignedRect();
        for (int y = oldAxis.top(); y <= oldAxis.bottom(); ++y) {
            if (y >= title.top() && y <= title.bottom())
                continue;
            for (int x = oldAxis.left(); x <= oldAxis.right(); ++x)
                QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255),
                         qPrintable(QString("pixel %1,%2 is %3").arg(x).arg(y).arg(QColor(image.pixel(x, y)).name())));
        }
        QCOMPARE(image.pixelColor(toImage.map(QPointF(680, -1000)).toPoint()), QColor(Qt::black));
    }

    // The σ3 labels stand on white and hide what runs beneath them, as their boxes do in the
    // window; the σ1 labels let it show. Both lines run below the labels' baselines, where the
    // digits leave the paper bare.
    void pngSig3LabelsHideWhatRunsBeneath()
    {
        DocumentFixture f;
        const Rgb red{255, 0, 0};
        f.doc.surface().setPenWidth(2);
        f.doc.surface().line(-900, 240, -400, 240, red);     // under the σ3 label "-20" at -800, 100
        f.doc.surface().line(-500, -6060, -100, -6060, red); // under the σ1 label "180" at -400, -6200
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.png");
        QCOMPARE(ExportChart(f.doc, path), std::optional<QString>());
        const QImage image(path);
        const QTransform toImage = ChartToDevice(QRectF(QPointF(0, 0), QSizeF(image.size())));
        const auto colourAt = [&](double x, double y) {
            return image.pixelColor(toImage.map(QPointF(x, y)).toPoint());
        };
        QCOMPARE(colourAt(-700, 240), QColor(Qt::white));
        QCOMPARE(colourAt(-850, 240), QColor(Qt::red));
        QCOMPARE(colourAt(-350, -6060), QColor(Qt::red));
    }

    void pdfIsOneVectorPageOfTheChart()
    {
        DocumentFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.pdf");
        QCOMPARE(ExportChart(f.doc, path), std::optional<QString>());
        const QByteArray pdf = ReadAll(path);
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
        // The page is the chart's size (337 x 529 screen pixels) in whole points, and its texts
        // are set in an embedded font.
        QVERIFY(QString::fromLatin1(pdf).contains(QRegularExpression(R"(/MediaBox \[0 0 253(\.0+)? 397(\.0+)?\])")));
        QVERIFY(pdf.contains("/FontFile2"));
        QVERIFY(CrossReferencesHold(pdf));
    }

    void failureLeavesNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("writeFailure");
        QTest::newRow("missing folder, SVG") << "missing/chart.svg" << true;
        QTest::newRow("missing folder, PDF") << "missing/chart.pdf" << true;
        QTest::newRow("missing folder, PNG") << "missing/chart.png" << true;
        QTest::newRow("unknown extension") << "chart.jpg" << false;
    }
    void failureLeavesNoFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, writeFailure);
        DocumentFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const auto error = ExportChart(f.doc, path);
        QVERIFY(error);
        if (writeFailure) {
            QVERIFY2(error->startsWith(FailureStart(path)), qPrintable(*error));
            QVERIFY2(!error->contains("Unknown error"), qPrintable(*error));
        } else {
            QCOMPARE(*error, QString("The file name %1 does not end in .png, .svg or .pdf.").arg(path));
        }
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // A chart that the disk refuses halfway leaves the earlier export as it was; the PDF and SVG
    // writers never look at what their writes return, so only the file can tell.
    void refusedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("SVG") << "chart.svg";
        QTest::newRow("PDF") << "chart.pdf";
        QTest::newRow("PNG") << "chart.png";
    }
    void refusedWriteKeepsTheOldFile()
    {
#ifdef Q_OS_UNIX
        QFETCH(QString, name);
        DocumentFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QCOMPARE(ExportChart(f.doc, path, 96), std::optional<QString>());
        const QByteArray old = ReadAll(path);
        f.set(ParameterBox::RockmassStrength, "100");
        f.set(ParameterBox::StrengthFactor, "4");
        f.doc.plotMohrCoulomb();
        std::optional<QString> error;
        {
            FileSizeLimit limit(2000);
            error = ExportChart(f.doc, path, 96);
        }
        QVERIFY(error);
        QCOMPARE(*error, FailureStart(path) + QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(ReadAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{name});
#else
        QSKIP("file size limits are only set on Unix");
#endif
    }
};

QTEST_MAIN(ChartExportTest)
#include "test_chart_export.moc"
