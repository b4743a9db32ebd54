/*
 * Turns a figure, meaning a size in 96-dpi screen pixels plus a function that paints it onto any
 * rectangle, into PNG, SVG or PDF bytes. ExportFigure picks the format from the file's extension,
 * converts the path, and sends the bytes through the atomic writer. WriteFigure puts the same
 * bytes onto a device the caller has already opened. PNG is painted and encoded in memory first,
 * while SVG and PDF are painted straight into the receiving device. Every failure comes back as
 * the text FileWriteFailureText builds, and nothing comes back on success.
 */
#include "render/chart_export.h"

#include "core/chart/chart.h"
#include "core/version.h"
#include "render/atomic_write.h"
#include "render/chart_painter.h"
#include "render/native_path.h"
#include "render/svg_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <variant>

namespace tq {

namespace {

// Figure sizes are in pixels of this screen, so a PDF page takes 72/96 = 0.75 points per pixel and
// a PNG takes dpi/96 image pixels per pixel.
constexpr double kScreenDpi = 96;
const QString kProgramName = QString::fromUtf8(kProductName);
const QString kChartTitle = kProgramName + QStringLiteral(" chart");

// PNG files are compressed at zlib level 1. A chart of 100,000 points at 300 dpi encodes in less
// than half the time of the default level 6 and comes out about a sixth larger; the higher levels
// win a few more percent for several times the time. Qt's PNG writer takes the level as a
// quality, level = (100 - quality) * 9 / 91, so any quality from 80 to 89 is level 1.
constexpr int kPngQuality = 89;

// std::lround rounds to the nearest whole pixel, with halves going away from zero.
int UnitsToPixels(int units)
{
    return static_cast<int>(std::lround(double(units) / chart::kUnitsPerPixel));
}

// Nothing stays nothing; a reason is wrapped with the path so every write failure reads alike.
std::optional<QString> Failure(const QString& path, const std::optional<QString>& reason)
{
    if (!reason)
        return std::nullopt;
    return FileWriteFailureText(path, *reason);
}

bool PaintSvg(const Figure& figure, QIODevice& device)
{
    // One SVG user unit is one screen pixel of the chart; the file is written as it is painted.
    const QSize size = figure.pixelSize;
    SvgPicture svg(device, size, kChartTitle);
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    figure.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // Success needs both the painter's end and the SVG device's own report that its bytes went
    // out.
    return painter.end() && svg.written();
}

bool PaintPdf(const Figure& figure, QIODevice& device)
{
    const QSize chartSize = figure.pixelSize;
    QPdfWriter pdf(&device);
    pdf.setCreator(kProgramName);
    pdf.setTitle(kChartTitle);
    // Example: a 337 x 529 pixel figure becomes an exact page of 252.75 x 396.75 points, with no
    // margins.
    const QSizeF points = QSizeF(chartSize) * (72 / kScreenDpi);
    pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    // The page is whole points; the chart keeps its proportions inside it.
    const double scale = std::min(double(pdf.width()) / chartSize.width(), double(pdf.height()) / chartSize.height());
    figure.paint(painter, QRectF(QPointF(0, 0), QSizeF(chartSize) * scale));
    return painter.end();
}

// The PNG file's bytes, or why there are none. The picture is painted and encoded before any
// file is touched.
std::variant<QByteArray, QString> EncodedPng(const Figure& figure, int dpi)
{
    // Zero or negative resolutions are refused before any image is allocated.
    if (dpi <= 0)
        return QString("%1 dots per inch is no resolution").arg(dpi);
    const QImage image = FigureImage(figure, dpi);
    if (image.isNull())
        return QString("a picture of %1 dots per inch is too large").arg(dpi);
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    if (!image.save(&encoded, "PNG", kPngQuality))
        return QString("the PNG picture could not be encoded");
    return encoded.data();
}

} // namespace

// Only the text after the last dot counts, so "a.tar.PNG" gives Png, while a name without a dot
// gives an empty suffix and no format.
std::optional<ExportFormat> ExportFormatFor(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == "png")
        return ExportFormat::Png;
    if (extension == "svg")
        return ExportFormat::Svg;
    if (extension == "pdf")
        return ExportFormat::Pdf;
    return std::nullopt;
}

QSize ChartPixelSize()
{
    // The chart box of the window: the drawable area and its two-pixel border on each side.
    constexpr int kBorderUnits = 2 * 2 * chart::kUnitsPerPixel;
    return QSize(UnitsToPixels(chart::kDrawableWidth + kBorderUnits),
                 UnitsToPixels(chart::kDrawableHeight + kBorderUnits));
}

QSize FigurePixelSize(const ChartLook& look)
{
    const QSize chart = ChartPixelSize();
    // FigureHeight adds the title band only when the look has a title, so the width always equals
    // the chart box's.
    return QSize(chart.width(), int(std::lround(FigureHeight(chart.height(), look))));
}

Figure ChartFigure(const ChartDocument& document, const ChartLook& look)
{
    // The document is captured by reference and the look by value, so the figure must not outlive
    // the document it paints.
    return {FigurePixelSize(look),
            [&document, look](QPainter& painter, const QRectF& target) { PaintChart(painter, target, document, look); }};
}

Figure ShearFigure(ShearChart chart, std::vector<LegendEntry> entries, const ChartLook& look)
{
    const QSize size(UnitsToPixels(shear_chart::kDrawableWidth),
                     int(std::lround(ShearFigureHeight(double(shear_chart::kDrawableHeight) / chart::kUnitsPerPixel, look))));
    // The chart and entries are moved into the painter function, so the figure owns its own copy
    // of them.
    return {size, [chart = std::move(chart), entries = std::move(entries), look](QPainter& painter, const QRectF& target) {
                PaintShearChart(painter, target, chart, entries, look);
            }};
}

void PaintFigureOn(const Figure& figure, QPaintDevice& device)
{
    QPainter painter(&device);
    const QSizeF size(figure.pixelSize);
    // The device's whole-pixel width and height are compared against the figure's size, and the
    // smaller ratio keeps the proportions, leaving the figure in the upper left corner.
    const double scale = std::min(device.width() / size.width(), device.height() / size.height());
    figure.paint(painter, QRectF(QPointF(0, 0), size * scale));
}

QImage FigureImage(const Figure& figure, int dpi)
{
    // Example: 337 pixels at 300 dpi gives 337 × 300 / 96 = 1053.125, which qRound makes 1053.
    const QSizeF size = QSizeF(figure.pixelSize) * (dpi / kScreenDpi);
    QImage image(QSize(qRound(size.width()), qRound(size.height())), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // Example: 300 dpi is 300 / 0.0254 ≈ 11811.02 dots per metre, stored as 11811.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // RGB32 has no transparency and starts with undefined pixels, so white is filled in before
    // anything is painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    figure.paint(painter, QRectF(image.rect()));
    return image;
}

QByteArray FigureSvg(const Figure& figure)
{
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    PaintSvg(figure, svg);
    return svg.data();
}

QImage ChartImage(const ChartDocument& document, int dpi, const ChartLook& look)
{
    return FigureImage(ChartFigure(document, look), dpi);
}

QByteArray ChartSvg(const ChartDocument& document, const ChartLook& look)
{
    return FigureSvg(ChartFigure(document, look));
}

std::optional<QString> ExportFigure(const Figure& figure, const QString& path, int pngDpi)
{
    const auto format = ExportFormatFor(path);
    // The message shows the path in its displayed form.
    if (!format)
        return QString("The file name %1 does not end in .png, .svg or .pdf.").arg(ShownPath(path));
    const auto native = ToFileSystemPath(path);
    // A path that cannot be turned into a file-system path is reported before anything is painted.
    if (const QString* refusal = std::get_if<QString>(&native))
        return FileWriteFailureText(path, *refusal);
    const std::filesystem::path& file = std::get<std::filesystem::path>(native);
    switch (*format) {
    case ExportFormat::Png: {
        const auto png = EncodedPng(figure, pngDpi);
        if (const QString* problem = std::get_if<QString>(&png))
            return FileWriteFailureText(path, *problem);
        // Because encoding is finished before the writer opens anything, an oversized or failed
        // picture leaves an existing file untouched.
        return Failure(path, WriteFileAtomically(file, std::get<QByteArray>(png)));
    }
    case ExportFormat::Svg:
        // The SVG is painted inside the writer's fill, so a write the file refuses fails the save
        // even if the painter does not notice.
        return Failure(path, WriteFileAtomically(file, [&](QIODevice& device) { return PaintSvg(figure, device); }));
    case ExportFormat::Pdf:
        return Failure(path, WriteFileAtomically(file, [&](QIODevice& device) { return PaintPdf(figure, device); }));
    }
    // Every format returns inside the switch; this line is reached only by a value outside the
    // three enumerators.
    return std::nullopt;
}

std::optional<QString> WriteFigure(const Figure& figure, ExportFormat format, QIODevice& device, const QString& name,
                                   int pngDpi)
{
    bool painted = false;
    switch (format) {
    case ExportFormat::Png: {
        const auto png = EncodedPng(figure, pngDpi);
        if (const QString* problem = std::get_if<QString>(&png))
            return FileWriteFailureText(name, *problem);
        const QByteArray& bytes = std::get<QByteArray>(png);
        painted = device.write(bytes) == bytes.size();
        break;
    }
    case ExportFormat::Svg:
        painted = PaintSvg(figure, device);
        break;
    case ExportFormat::Pdf:
        painted = PaintPdf(figure, device);
        break;
    }
    if (!painted)
        return FileWriteFailureText(name, device.errorString().isEmpty() ? QString("write error") : device.errorString());
    return std::nullopt;
}

std::optional<QString> ExportChart(const ChartDocument& document, const QString& path, int pngDpi, const ChartLook& look)
{
    return ExportFigure(ChartFigure(document, look), path, pngDpi);
}

std::optional<QString> WriteChart(const ChartDocument& document, ExportFormat format, QIODevice& device,
                                  const QString& name, int pngDpi, const ChartLook& look)
{
    // The figure is a temporary that lives until WriteFigure returns, so its reference to the
    // document stays valid throughout the call.
    return WriteFigure(ChartFigure(document, look), format, device, name, pngDpi);
}

} // namespace tq
