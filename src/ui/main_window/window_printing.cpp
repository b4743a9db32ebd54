#include "ui/main_window/window_printing.h"

#include "ui/main_window/main_window.h"
#include "ui/main_window/print_look.h"
#include "render/atomic_write.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tq {

namespace {

void PreparePage(QPagedPaintDevice& device)
{
    device.setPageOrientation(QPageLayout::Landscape);
    device.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

} // namespace

void PaintWindowPage(MainWindow& window, QPagedPaintDevice& device)
{
    PrintLook look(window);
    QWidget* client = window.centralWidget();
    QPainter painter(&device);
    const double scale = std::min(double(device.width()) / client->width(), double(device.height()) / client->height());
    painter.scale(scale, scale);
    painter.fillRect(client->rect(), Qt::white); // the window's background on paper
    client->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

void PrintWindow(MainWindow& window, MessageSeam& messages)
{
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull()) {
        messages.show(QString::fromUtf8("No printer is available. Use File, Print to PDF… to keep a copy of the chart."), "Print");
        return;
    }
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setDocName("Tolvane Quarnel");
    PreparePage(printer);
    PaintWindowPage(window, printer);
    if (printer.printerState() == QPrinter::Error)
        messages.show(QString("The page could not be sent to the printer %1.").arg(printerInfo.printerName()), "Print");
}

bool PrintWindowToPdf(MainWindow& window, MessageSeam& messages, const QString& path)
{
    const auto failure = WriteFileAtomically(path, [&window](QIODevice& device) {
        QPdfWriter pdf(&device);
        pdf.setCreator("Tolvane Quarnel");
        pdf.setTitle(window.windowTitle());
        PreparePage(pdf);
        PaintWindowPage(window, pdf);
        return true;
    });
    if (failure) {
        messages.show(FileWriteFailureText(path, *failure), "Print");
        return false;
    }
    return true;
}

} // namespace tq
