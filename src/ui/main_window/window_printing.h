#pragma once
// File, Print and File, Print to PDF: one page showing the main window restyled for paper.

#include <QString>

class QPagedPaintDevice;

namespace tq {

class MainWindow;
class MessageSeam;

// Paints the window's client area, restyled for paper, scaled to fit one page of `device`. The
// chart is painted from its primitives at the device's resolution.
void PaintWindowPage(MainWindow& window, QPagedPaintDevice& device);

// Prints one page on the default printer, or says why it cannot.
void PrintWindow(MainWindow& window, MessageSeam& messages);

// Writes the page as a vector PDF to `path`, replacing the file only once it is complete.
// Returns false after showing a message when it cannot.
bool PrintWindowToPdf(MainWindow& window, MessageSeam& messages, const QString& path);

} // namespace tq
