#include "render/chart_export.h"

#include "ui/main_window/chart_view.h"
#include "ui/splash/splash_content.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace tq {

namespace {

constexpr double kScreenDpi = 96;

// The paper look lasts while the export paints, and goes whatever happens.
class PaperLook {
public:
    explicit PaperLook(ChartView& chart) : chart_(chart) { chart_.setPaperLook(true); }
    ~PaperLook() { chart_.setPaperLook(false); }
    PaperLook(const PaperLook&) = delete;
    PaperLook& operator=(const PaperLook&) = delete;

private:
    ChartView& chart_;
};

QString WriteError(const QString& path, const QString& reason)
{
    return QString("The chart could not be written to %1: %2").arg(path, reason);
}

void PaintChart(ChartView& chart, QPainter& painter)
{
    chart.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

QString ChartTitle()
{
    return about_text::kTitle + " chart";
}

std::optional<QString> Commit(QSaveFile& file, const QString& path)
{
    if (!file.commit())
        return WriteError(path, file.errorString());
    return std::nullopt;
}

std::optional<QString> WriteBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteError(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return WriteError(path, reason);
    }
    return Commit(file, path);
}

std::optional<QString> ExportSvg(ChartView& chart, const QString& path)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setTitle(ChartTitle());
        svg.setResolution(int(kScreenDpi));
        // One SVG user unit is one screen pixel of the chart.
        svg.setSize(chart.size());
        svg.setViewBox(QRect(QPoint(0, 0), chart.size()));
        QPainter painter(&svg);
        PaintChart(chart, painter);
    }
    return WriteBytes(path, buffer.data());
}

std::optional<QString> ExportPng(ChartView& chart, const QString& path, int dpi)
{
    const double scale = dpi / kScreenDpi;
    QImage image((QSizeF(chart.size()) * scale).toSize(), QImage::Format_RGB32);
    if (image.isNull())
        return WriteError(path, QString("a picture of %1 dots per inch is too large").arg(dpi));
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        PaintChart(chart, painter);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return WriteError(path, "the PNG picture could not be encoded");
    return WriteBytes(path, buffer.data());
}

std::optional<QString> ExportPdf(ChartView& chart, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteError(path, file.errorString());
    {
        QPdfWriter pdf(&file);
        pdf.setCreator(about_text::kTitle);
        pdf.setTitle(ChartTitle());
        const QSizeF points = QSizeF(chart.size()) * (72 / kScreenDpi);
        pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        // The page is whole points; the chart keeps its proportions inside it.
        const double scale = std::min(double(pdf.width()) / chart.width(), double(pdf.height()) / chart.height());
        painter.scale(scale, scale);
        PaintChart(chart, painter);
    }
    return Commit(file, path);
}

} // namespace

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

std::optional<QString> ExportChart(ChartView& chart, const QString& path, int pngDpi)
{
    const auto format = ExportFormatFor(path);
    if (!format)
        return QString("The file name %1 does not end in .png, .svg or .pdf.").arg(path);
    PaperLook look(chart);
    switch (*format) {
    case ExportFormat::Png:
        return ExportPng(chart, path, pngDpi);
    case ExportFormat::Svg:
        return ExportSvg(chart, path);
    case ExportFormat::Pdf:
        return ExportPdf(chart, path);
    }
    return std::nullopt;
}

} // namespace tq
