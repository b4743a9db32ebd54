#pragma once
// File, Print and File, Print to PDF: one page showing the main window restyled for paper.

#include <QString>
#include <QStringList>

class QPaintDevice;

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

// Prints one page on the chosen printer, or says why it cannot.
void PrintWindow(MainWindow& window, MessageSeam& messages);

// Writes the page as a vector PDF to `path`, replacing the file only once it is complete.
// Returns false after showing a message when it cannot.
bool PrintWindowToPdf(MainWindow& window, MessageSeam& messages, const QString& path);

} // namespace tq
