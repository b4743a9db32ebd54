#pragma once
// Exporting the chart as a file for reports: PNG, SVG or PDF, chosen by the file's extension,
// painted from the document alone (no window is needed) by the chart painter. The maxima show as
// plain tick labels, so a figure carries no parts of the interface.

#include "render/chart_painter.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;
class QPaintDevice;
class QPainter;

namespace tq {

class ChartDocument;

enum class ExportFormat { Png, Svg, Pdf };

// The format that the file name's extension asks for (any letter case), or none.
std::optional<ExportFormat> ExportFormatFor(const QString& path);

inline constexpr int kDefaultPngDpi = 300;

// The chart's size in pixels of a 96-dpi screen: the chart box of the main window, 337 x 529.
QSize ChartPixelSize();
// The figure's: the chart, and a band above it for a title.
QSize FigurePixelSize(const ChartLook& look);

// A figure the exports, the clipboard and printing can take: its size in pixels of a 96-dpi
// screen and how it paints itself onto a target of any size with its proportions.
struct Figure {
    QSize pixelSize;
    std::function<void(QPainter&, const QRectF&)> paint;
};

// The principal chart of `document`, dressed as `look` says; it paints the document as it stands
// when the figure is written.
Figure ChartFigure(const ChartDocument& document, const ChartLook& look);
// The shear view with the legend of `entries`, at the principal chart's pixels per chart unit.
Figure ShearFigure(ShearChart chart, std::vector<LegendEntry> entries, const ChartLook& look);

// The figure written to `path` through the atomic writer, as ExportChart writes the chart.
std::optional<QString> ExportFigure(const Figure& figure, const QString& path, int pngDpi = kDefaultPngDpi);
// The figure written onto an open device; `name` stands for it in the message.
std::optional<QString> WriteFigure(const Figure& figure, ExportFormat format, QIODevice& device, const QString& name,
                                   int pngDpi = kDefaultPngDpi);
// The figure as large as `device` holds it with its proportions, in its upper left corner (a
// page within its margins).
void PaintFigureOn(const Figure& figure, QPaintDevice& device);

// The figure as pictures: a PNG image at `dpi` (null when it could not be made at that size) and
// an SVG drawing, as the files would hold them.
QImage FigureImage(const Figure& figure, int dpi);
QByteArray FigureSvg(const Figure& figure);

// Writes the chart, dressed as `look` says, to `path` through the atomic writer. SVG and PDF are
// vectors with their texts as text; PNG has `pngDpi` dots per inch. Returns the message text when
// it could not.
std::optional<QString> ExportChart(const ChartDocument& document, const QString& path, int pngDpi = kDefaultPngDpi,
                                   const ChartLook& look = {});

// The same chart written onto an open device; `name` stands for it in the message.
std::optional<QString> WriteChart(const ChartDocument& document, ExportFormat format, QIODevice& device,
                                  const QString& name, int pngDpi = kDefaultPngDpi, const ChartLook& look = {});

// The figure as pictures: a PNG image at `dpi` and an SVG drawing, as the files would hold them.
// The image is null when it could not be made at that size.
QImage ChartImage(const ChartDocument& document, int dpi, const ChartLook& look);
QByteArray ChartSvg(const ChartDocument& document, const ChartLook& look);

} // namespace tq
