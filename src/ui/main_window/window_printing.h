#pragma once
// File, Print and File, Print to PDF: one page showing the main window restyled for paper.

#include <QString>
#include <QStringList>

#include <functional>

class QPaintDevice;
class QWidget;

namespace tq {

class MainWindow;
class MessageSeam;

// Paints the window's client area, restyled for paper, scaled to fit `device` (a page within
// its margins). The chart is painted from its primitives at the device's resolution.
void PaintWindowPage(MainWindow& window, QPaintDevice& device);

// Which printer a print goes to: the default one, else the only one, else the one the user picks
// in the print dialog; none when the system has no printer.
struct PrinterChoice {
    enum class Kind { NoPrinter, Use, Ask };
    Kind kind = Kind::NoPrinter;
    QString printerName; // with Use
};
PrinterChoice ChoosePrinter(const QStringList& available, const QString& defaultName);

// Paints one page onto a device, a landscape page within its margins.
using PagePainter = std::function<void(QPaintDevice&)>;

// Prints one page painted by `paint` on the chosen printer (asking over `parent` which one, where
// that is for the user to say), or says why it cannot.
void PrintPage(QWidget& parent, MessageSeam& messages, const QString& documentName, const PagePainter& paint);

// Prints the window's page.
void PrintWindow(MainWindow& window, MessageSeam& messages);

// Writes the page as a vector PDF to `path`, replacing the file only once it is complete.
// Returns false after showing a message when it cannot.
bool PrintWindowToPdf(MainWindow& window, MessageSeam& messages, const QString& path);

} // namespace tq
