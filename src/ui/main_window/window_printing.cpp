/*
 * Prints the main window's form as one landscape page, either to a printer or into a PDF file.
 * Both paths set up the page with `PreparePage` and hand the device to `PaintWindowPage`. That
 * function keeps a `PrintLook` alive while it renders, so the page gets the paper colours.
 * `ChoosePrinter` decides whether printing can go ahead without a dialog.
 */
#include "ui/main_window/window_printing.h"

#include "ui/main_window/main_window.h"
#include "ui/main_window/print_look.h"
#include "render/atomic_write.h"
#include "render/native_path.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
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

void PaintWindowPage(MainWindow& window, QPaintDevice& device)
{
    // The look is declared before the painter, so the painter ends first and the screen styles
    // come back only after the page is drawn.
    PrintLook look(window);
    QWidget* client = window.form();
    QPainter painter(&device);
    // The form is fitted whole and keeps its proportions: a 3000 × 2000 page and a 1500 × 800 form
    // give min(2, 2.5) = 2.
    const double scale = std::min(double(device.width()) / client->width(), double(device.height()) / client->height());
    painter.scale(scale, scale);
    painter.fillRect(client->rect(), Qt::white); // the window's background on paper
    // Without DrawWindowBackground, render paints only the children, so the white fill above is
    // the only background.
    client->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

PrinterChoice ChoosePrinter(const QStringList& available, const QString& defaultName)
{
    // The default wins only when it is really listed. With available {A, B} and default "C", no
    // rule applies and the user is asked.
    if (!defaultName.isEmpty() && available.contains(defaultName))
        return {PrinterChoice::Kind::Use, defaultName};
    if (available.size() == 1)
        return {PrinterChoice::Kind::Use, available.first()};
    // An empty list yields an empty choice, which `PrintPage` reports as having no printer.
    if (available.isEmpty())
        return {};
    return {PrinterChoice::Kind::Ask, QString()};
}

void PrintPage(QWidget& parent, MessageSeam& messages, const QString& documentName, const PagePainter& paint)
{
    const PrinterChoice choice = ChoosePrinter(QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
    if (choice.kind == PrinterChoice::Kind::NoPrinter) {
        messages.show(QString::fromUtf8("No printer is available. Use File, Print to PDF… to keep a copy of the chart."), "Print");
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (choice.kind == PrinterChoice::Kind::Use) {
        printer.setPrinterName(choice.printerName);
    } else {
        // Several printers and none set as the default: the user says which.
        QPrintDialog dialog(&printer, &parent);
        // Writing to a file is left to "Print to PDF", which writes through the atomic writer.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        // Cancelling the dialog ends the print quietly, with no message.
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    printer.setDocName(documentName);
    // This runs after the dialog, so the page is landscape with 10 mm margins whatever the user
    // picked there.
    PreparePage(printer);
    paint(printer);
    // The state is read only after painting, because errors show up while the page is being sent.
    if (printer.printerState() == QPrinter::Error)
        messages.show(QString("The page could not be sent to the printer %1.").arg(printer.printerName()), "Print");
}

void PrintWindow(MainWindow& window, MessageSeam& messages)
{
    PrintPage(window, messages, "Tolvane Quarnel", [&window](QPaintDevice& device) { PaintWindowPage(window, device); });
}

bool PrintWindowToPdf(MainWindow& window, MessageSeam& messages, const QString& path)
{
    const auto file = ToFileSystemPath(path);
    // A path the file system refuses is reported with the same wording as a failed write, and
    // nothing is written.
    if (const QString* refusal = std::get_if<QString>(&file)) {
        messages.show(FileWriteFailureText(path, *refusal), "Print");
        return false;
    }
    const auto failure = WriteFileAtomically(std::get<std::filesystem::path>(file), [&window](QIODevice& device) {
        QPdfWriter pdf(&device);
        pdf.setCreator("Tolvane Quarnel");
        pdf.setTitle(window.windowTitle());
        PreparePage(pdf);
        // The painter ends when `PaintWindowPage` returns, which completes the PDF in the device
        // before the atomic write finishes.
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
