/*
 * Puts one figure on the clipboard in two forms at once, an image at the default dpi and SVG bytes
 * under the SVG MIME type.
 */
#include "ui/main_window/chart_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tq {

void CopyFigure(const Figure& figure)
{
    auto* data = new QMimeData;
    data->setImageData(FigureImage(figure, kDefaultPngDpi));
    data->setData(QString::fromLatin1(kSvgMimeType), FigureSvg(figure));
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace tq
