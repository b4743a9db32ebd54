#include "ui/file_windows/file_windows_style.h"

#include "ui/common/window_layout.h"

#include <QWidget>

namespace tq {

void SetUpFileWindow(QWidget& window, const QString& title, const QSize& size)
{
    window.setWindowTitle(title);
    window.setAccessibleName(title);
    window.setWindowFlags(window.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window.setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    window.setFont(ArialFont(8.25));
    window.setFixedSize(size);
    window.setAttribute(Qt::WA_DeleteOnClose);
    CentreOnScreen(window);
}

} // namespace tq
