// Dots painted by the chart painter: on images they are stamped from pictures rendered once per
// size and sub-pixel place, and must look like the dots drawEllipse draws one by one; on vector
// devices each dot is a round-capped stroke of no length, and the page must look as it did when
// the dots drawn together were one path of ellipses per colour.

#include "render/chart_painter.h"
#include "render/raster_dots.h"

#include "core/chart/chart.h"
#include "document_fixture.h"
#include "picture_difference.h"
#include "render/chart_export.h"
#include "render/svg_picture.h"
#include "svg_chart_reader.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QPdfDocument>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <cstdint>
#include <vector>

using namespace tq;

namespace {

// The painter as it was before dots were stamped: every dot, and every line of no length, one
// drawEllipse with the painter's antialiasing. The pictures of the new painter are held to it.
void PaintDrawnPrimitives(QPainter& painter, const std::vector<Primitive>& primitives)
{
    painter.save();
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    for (const Primitive& p : primitives) {
        const QColor colour(p.colour.red, p.colour.green, p.colour.blue);
        const double width = double(p.widthPx) * chart::kUnitsPerPixel;
        const bool pointLike = p.kind == Primitive::Kind::Dot || (p.x1 == p.x2 && p.y1 == p.y2);
        if (!pointLike) {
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

// The vector painter as it was before dots became strokes: the dots between two lines gathered
// into one path of four-curve ellipses for each colour and size, painted where the next line
// comes; lines as PaintDrawnPrimitives draws them.
void PaintEllipsePaths(QPainter& painter, const std::vector<Primitive>& primitives)
{
    painter.save();
    struct Group {
        Rgb colour;
        int widthPx;
        QPainterPath path;
    };
    std::vector<Group> groups;
    const auto paintGroups = [&painter, &groups] {
        for (const Group& group : groups) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(group.colour.red, group.colour.green, group.colour.blue));
            painter.drawPath(group.path);
        }
        groups.clear();
    };
    for (const Primitive& p : primitives) {
        if (p.kind == Primitive::Kind::Line && !(p.x1 == p.x2 && p.y1 == p.y2)) {
            paintGroups();
            PaintDrawnPrimitives(painter, {p});
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&p](const Group& g) { return g.colour == p.colour && g.widthPx == p.widthPx; });
        if (group == groups.end()) {
            groups.push_back(Group{p.colour, p.widthPx, QPainterPath()});
            groups.back().path.setFillRule(Qt::WindingFill);
            group = groups.end() - 1;
        }
        const double radius = double(p.widthPx) * chart::kUnitsPerPixel / 2;
        group->path.addEllipse(QPointF(p.x1, p.y1), radius, radius);
    }
    paintGroups();
    painter.restore();
}

constexpr Rgb kColours[] = {{0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 0}, {128, 64, 192}};

Primitive Line(float x1, float y1, float x2, float y2, Rgb colour, int width)
{
    return Primitive{Primitive::Kind::Line, x1, y1, x2, y2, colour, width};
}

// Every dot size from 3 to 17 pixels, each at nine places whose sub-pixel parts differ, apart
// from each other; dots cut by the edges of the chart; then a crowd of overlapping dots with a
// white line through it (which must erase the dots before it and lie under those after it),
// a black slanted line and a line of no length among them.
std::vector<Primitive> DotsFixture()
{
    std::vector<Primitive> primitives;
    for (int size = 3; size <= 17; ++size) {
        for (int k = 0; k < 9; ++k) {
            const float x = -1000 + (size - 3) * 330 + float(k * 7 % 15) * 1.37f;
            const float y = -7000 + k * 330 + float(k * 11 % 15) * 1.13f + size * 0.29f;
            primitives.push_back(Dot(x, y, kColours[(size + k) % 5], size));
        }
    }
    for (int size : {5, 17}) {
        primitives.push_back(Dot(chart::kOriginX + 7.3f, -1500, kColours[0], size));
        primitives.push_back(Dot(chart::kOriginX + chart::kDrawableWidth - 11.1f, -1700, kColours[1], size));
        primitives.push_back(Dot(600, chart::kOriginY + 3.7f, kColours[2], size));
        primitives.push_back(Dot(900, chart::kOriginY + chart::kDrawableHeight - 1.9f, kColours[3], size));
    }
    std::uint32_t seed = 12345;
    const auto random = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    for (int i = 0; i < 400; ++i) {
        if (i == 150) {
            // The dot just before the white line lies across it, the dot just after on it.
            primitives.push_back(Dot(800, -4000, kColours[1], 9));
            primitives.push_back(Line(-200, -4000, 1800, -4000, colours::kWhite, 4));
            primitives.push_back(Dot(1000, -4000, kColours[0], 3));
        }
        if (i == 250)
            primitives.push_back(Line(-300, -3000, 1900, -4500, colours::kBlack, 2));
        if (i == 300)
            primitives.push_back(Line(700, -3500, 700, -3500, kColours[4], 9));
        const float x = -200 + float(random(200000)) / 100;
        const float y = -4600 + float(random(120000)) / 100;
        primitives.push_back(Dot(x, y, kColours[random(5)], 3 + 2 * random(4)));
    }
    return primitives;
}

enum class Target { Rgb32, Argb32, DevicePixelRatio2, Clipped, ClippedToAnEllipse };

// The chart painted onto white as the screen's cache and the file exports set the painter up.
QImage Painted(const std::vector<Primitive>& primitives, int dpi, bool smooth, Target target, bool drawn,
               bool* direct = nullptr)
{
    const double ratio = target == Target::DevicePixelRatio2 ? 2 : 1;
    const QSize pixels = (QSizeF(337, 529) * (dpi / 96.0) * ratio).toSize();
    QImage image(pixels, target == Target::Argb32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF logical(QPointF(0, 0), QSizeF(pixels) / ratio);
    if (target == Target::Clipped)
        painter.setClipRect(QRect(40, 50, int(logical.width()) - 90, int(logical.height()) - 120));
    if (target == Target::ClippedToAnEllipse) {
        QPainterPath ellipse;
        ellipse.addEllipse(logical.adjusted(20, 30, -20, -30));
        painter.setClipPath(ellipse);
    }
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setTransform(ChartToDevice(logical));
    if (direct)
        *direct = RasterDots::For(painter)->writesPixelsDirectly();
    if (drawn)
        PaintDrawnPrimitives(painter, primitives);
    else
        PaintPrimitives(painter, PrimitiveList(primitives));
    return image;
}

QByteArray SvgOf(const std::vector<Primitive>& primitives)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QSize size = ChartPixelSize();
    SvgPicture svg(buffer, size, "chart");
    QPainter painter(&svg);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(ChartToDevice(QRectF(QPointF(0, 0), QSizeF(size))));
    PaintPrimitives(painter, PrimitiveList(primitives));
    painter.end();
    return buffer.data();
}

// A one-page PDF of the chart's size, as the export writes it, painted by `paint`.
template <typename Paint>
QByteArray PdfOf(Paint paint)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QSizeF size = QSizeF(ChartPixelSize()) * 0.75;
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&pdf);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(ChartToDevice(QRectF(0, 0, pdf.width(), pdf.height())));
    paint(painter);
    painter.end();
    return buffer.data();
}

// The page as a PDF viewer shows it at `dpi`: rendered by PDFium (Qt PDF) at four times that and
// scaled down, so that how finely the viewer flattens curves and round caps into edges, which
// differs between a fill and a stroke by up to half a pixel, weighs a quarter as much.
QImage RasterisedPdf(const QByteArray& pdf, int dpi)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() != 1)
        return {};
    const QSize fine = (document.pagePointSize(0) * (4.0 * dpi / 72)).toSize();
    const QImage rendered = document.render(0, fine);
    QImage page(fine, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, rendered);
    return page.scaled(fine / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

class ChartPainterTest : public QObject {
    Q_OBJECT
private slots:
    // Stamped dots against drawn ones, pixel by pixel. A stamp is rendered at the nearest 1/16
    // pixel across and down, so a dot lies up to 1/32 pixel off in each direction. On a smoothed
    // dot that changes an edge pixel's coverage by at most 1/32 + 1/32 of the pixel, 16 of 255,
    // plus one for rounding: no channel may differ by more than 17, and since most edge pixels
    // differ by a little, at most 2 % of the painted pixels may differ by more than 8. An
    // unsmoothed dot may gain or lose a whole pixel whose centre lies within 1/32 pixel of its
    // edge: at most 1 % of the painted pixels may differ at all.
    void stampedDotsLookDrawn_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("direct");
        QTest::newRow("96 dpi smoothed") << 96 << true << int(Target::Rgb32) << true;
        QTest::newRow("96 dpi unsmoothed (the screen)") << 96 << false << int(Target::Rgb32) << true;
        QTest::newRow("300 dpi smoothed (PNG)") << 300 << true << int(Target::Rgb32) << true;
        QTest::newRow("300 dpi unsmoothed") << 300 << false << int(Target::Rgb32) << true;
        QTest::newRow("600 dpi, the largest dots drawn directly") << 600 << true << int(Target::Rgb32) << true;
        QTest::newRow("high-density screen") << 96 << false << int(Target::DevicePixelRatio2) << true;
        QTest::newRow("clipped to a rectangle") << 300 << true << int(Target::Clipped) << true;
        QTest::newRow("image Qt blends itself") << 96 << true << int(Target::Argb32) << false;
        QTest::newRow("clipped to an ellipse") << 96 << false << int(Target::ClippedToAnEllipse) << false;
    }
    void stampedDotsLookDrawn()
    {
        QFETCH(int, dpi);
        QFETCH(bool, smooth);
        QFETCH(int, target);
        QFETCH(bool, direct);
        const std::vector<Primitive> primitives = DotsFixture();
        bool blendsDirectly = false;
        const QImage stamped = Painted(primitives, dpi, smooth, Target(target), false, &blendsDirectly);
        const QImage drawn = Painted(primitives, dpi, smooth, Target(target), true);
        QCOMPARE(blendsDirectly, direct);
        const Difference difference = Compare(stamped, drawn);
        qInfo("%d of %d painted pixels differ, %d by more than 8, by at most %d", difference.differing, difference.painted, difference.clearly, difference.largest);
        QVERIFY(difference.painted > 10000);
        if (smooth) {
            QVERIFY2(difference.largest <= 17, qPrintable(QString::number(difference.largest)));
            QVERIFY2(double(difference.clearly) / difference.painted <= 0.02, qPrintable(QString::number(difference.clearly)));
        } else {
            QVERIFY2(double(difference.differing) / difference.painted <= 0.01, qPrintable(QString::number(difference.differing)));
        }
    }

    // A PDF page of the dots as strokes against the same page of the dots as paths of ellipses,
    // both rasterised by a PDF viewer, within the tolerances of the smoothed stamps above; and the
    // strokes take a fraction of the bytes.
    void vectorDotsLookAsEllipsesDid()
    {
        const std::vector<Primitive> primitives = DotsFixture();
        const QByteArray strokes = PdfOf([&](QPainter& painter) { PaintPrimitives(painter, PrimitiveList(primitives)); });
        const QByteArray ellipses = PdfOf([&](QPainter& painter) { PaintEllipsePaths(painter, primitives); });
        const QImage now = RasterisedPdf(strokes, 150);
        const QImage before = RasterisedPdf(ellipses, 150);
        QVERIFY(!now.isNull() && !before.isNull());
        QCOMPARE(now.size(), before.size());
        const Difference difference = Compare(now, before);
        qInfo("%d of %d painted pixels differ, %d by more than 8, by at most %d", difference.differing, difference.painted,
              difference.clearly, difference.largest);
        QVERIFY(difference.painted > 10000);
        QVERIFY2(difference.largest <= 17, qPrintable(QString::number(difference.largest)));
        QVERIFY2(double(difference.clearly) / difference.painted <= 0.02, qPrintable(QString::number(difference.clearly)));
        QVERIFY2(strokes.size() * 3 < ellipses.size(), qPrintable(QString("%1 against %2 bytes").arg(strokes.size()).arg(ellipses.size())));
    }

    // A dot that later dots cover whole is not painted, and that changes no pixel: a crowd
    // painted at once comes out as the same crowd painted a primitive at a time, where nothing
    // is ever covered by a later dot of the same painting.
    void coveredDotsAreLeftOutUnchanged_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("target");
        QTest::newRow("96 dpi smoothed") << 96 << true << int(Target::Rgb32);
        QTest::newRow("96 dpi unsmoothed") << 96 << false << int(Target::Rgb32);
        QTest::newRow("300 dpi smoothed") << 300 << true << int(Target::Rgb32);
        QTest::newRow("clipped to a rectangle") << 96 << true << int(Target::Clipped);
    }
    void coveredDotsAreLeftOutUnchanged()
    {
        QFETCH(int, dpi);
        QFETCH(bool, smooth);
        QFETCH(int, target);
        // The fixture's crowd, ten times over in the same place: most dots end up covered.
        std::vector<Primitive> crowd = DotsFixture();
        std::uint32_t seed = 777;
        for (int i = 0; i < 4000; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const float x = -200 + float((seed >> 8) % 200000u) / 100;
            seed = seed * 1664525u + 1013904223u;
            const float y = -4600 + float((seed >> 8) % 120000u) / 100;
            crowd.push_back(Dot(x, y, kColours[i % 5], 3 + 2 * int(seed % 4)));
            if (i % 1000 == 500)
                crowd.push_back(Line(-300, y, 1900, y - 700, colours::kBlack, 2));
        }
        const QImage atOnce = Painted(crowd, dpi, smooth, Target(target), false);

        const double ratio = 1;
        QImage oneByOne(atOnce.size(), QImage::Format_RGB32);
        oneByOne.fill(Qt::white);
        {
            QPainter painter(&oneByOne);
            const QRectF logical(QPointF(0, 0), QSizeF(oneByOne.size()) / ratio);
            if (Target(target) == Target::Clipped)
                painter.setClipRect(QRect(40, 50, int(logical.width()) - 90, int(logical.height()) - 120));
            painter.setRenderHint(QPainter::Antialiasing, smooth);
            painter.setTransform(ChartToDevice(logical));
            std::vector<Primitive> painted;
            for (const Primitive& p : crowd) {
                painted.push_back(p);
                PaintPrimitives(painter, PrimitiveList(painted), painted.size() - 1);
            }
        }
        QCOMPARE(Compare(atOnce, oneByOne).differing, 0);
    }

    void laterDotsCoverEarlierOnes()
    {
        QImage image(337, 529, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(ChartToDevice(QRectF(image.rect())));
        const std::unique_ptr<RasterDots> dots = RasterDots::For(painter);
        QVERIFY(dots && dots->writesPixelsDirectly());
        // Asked from the last dot painted back to the first.
        QVERIFY(!dots->coveredByLater(1000, -3000, 9 * 15));
        QVERIFY(dots->coveredByLater(1000, -3000, 5 * 15));
        QVERIFY(!dots->coveredByLater(1000, -3000, 9 * 15)); // its smoothed edge is not covered
        QVERIFY(!dots->coveredByLater(1040, -3000, 5 * 15));
    }

    // Every dot drawn together with others of its colour and size is one use of the disc of its
    // size, at its chart place, in that colour's one group; a line starts a new run.
    void svgDotsAreOneGroupPerColour()
    {
        std::vector<Primitive> primitives;
        const Rgb colours[] = {{0, 0, 255}, {255, 0, 0}, {0, 255, 0}};
        for (int i = 0; i < 30; ++i)
            primitives.push_back(Dot(-500 + 130.5f * i, -3000 - 97.25f * (i % 7), colours[i % 3], 5));
        const QByteArray svg = SvgOf(primitives);
        const SvgChart chart = ReadSvgChart(svg);
        QCOMPARE(chart.dotFills, (QStringList{"#0000ff", "#ff0000", "#00ff00"}));
        QCOMPARE(chart.circles.size(), qsizetype(primitives.size()));
        for (const Primitive& p : primitives)
            QVERIFY2(std::any_of(chart.circles.begin(), chart.circles.end(),
                                 [&p](QPointF centre) { return SamePlace(centre, QPointF(p.x1, p.y1)); }),
                     qPrintable(QString("%1,%2").arg(p.x1).arg(p.y1)));
        QCOMPARE(svg.count("<use "), 30);
        QCOMPARE(svg.count("<circle "), 1);

        primitives.insert(primitives.begin() + 10, Line(0, 0, 1000, 0, colours::kBlack, 2));
        primitives.push_back(Dot(100, -100, colours[0], 9));
        primitives.push_back(Line(500, -500, 500, -500, colours[0], 9));
        // The larger blue dot and the line of no length after it follow the last blue dots in
        // their group, as uses of a larger disc.
        const QByteArray longer = SvgOf(primitives);
        QCOMPARE(ReadSvgChart(longer).dotFills, (QStringList{"#0000ff", "#ff0000", "#00ff00", "#ff0000", "#00ff00", "#0000ff"}));
        QCOMPARE(longer.count("<circle "), 2);
    }

    // A long run comes in parts, each again one group per colour,
    // and no dot is lost where one part ends.
    void svgLongRunInParts()
    {
        std::vector<Primitive> primitives;
        QSet<QPair<int, int>> places;
        const Rgb colours[] = {{0, 0, 255}, {255, 0, 0}, {0, 255, 0}};
        for (int i = 0; i < 12000; ++i) {
            const int x = -1000 + (i % 120) * 40, y = -7000 + (i / 120) * 60;
            primitives.push_back(Dot(float(x), float(y), colours[i % 3], 3));
            places.insert({x, y});
        }
        const SvgChart chart = ReadSvgChart(SvgOf(primitives));
        QCOMPARE(chart.dotFills, (QStringList{"#0000ff", "#ff0000", "#00ff00", "#ff0000", "#00ff00", "#0000ff"}));
        QSet<QPair<int, int>> read;
        for (const QPointF& centre : chart.circles)
            read.insert({qRound(centre.x()), qRound(centre.y())});
        QCOMPARE(chart.circles.size(), qsizetype(primitives.size()));
        QCOMPARE(read, places);
    }
};

QTEST_MAIN(ChartPainterTest)
#include "test_chart_painter.moc"
