#include "ui/main_window/chart_clipboard.h"

#include "render/chart_export.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tq {

void CopyChart(const ChartDocument& document, const ChartLook& look)
{
    auto* data = new QMimeData;
    data->setImageData(ChartImage(document, kDefaultPngDpi, look));
    data->setData(QString::fromLatin1(kSvgMimeType), ChartSvg(document, look));
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace tq
