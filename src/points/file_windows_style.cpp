/*
 * Supplies the file windows' shared look: FileWindowFont gives Arial at a fractional point size,
 * and SetUpFileWindow fixes the title, size, close-only frame and self-deletion, then centres the
 * window.
 */
#include "points/file_windows_style.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tq {

QFont FileWindowFont(double pointSize, bool bold)
{
    QFont font("Arial");
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void SetUpFileWindow(QWidget& window, const QString& title, const QSize& size)
{
    window.setWindowTitle(title);
    window.setAccessibleName(title);
    window.setWindowFlags(window.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Cleared after the flags are set, so only the close button remains.
    window.setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    window.setFont(FileWindowFont(8.25));
    window.setFixedSize(size);
    // Qt deletes the window once it closes, so no pointer to it may be used afterwards.
    window.setAttribute(Qt::WA_DeleteOnClose);
    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

} // namespace tq
