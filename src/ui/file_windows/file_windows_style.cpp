/*
 * Frames the file windows and adds their "Shear data" box. SetUpFileWindow sets the title, flags,
 * font, fixed size and delete-on-close, then centres the window. AddShearDataBox places the box in
 * chart units and gives it a tooltip.
 */
#include "ui/file_windows/file_windows_style.h"

#include "ui/common/window_layout.h"

#include <QCheckBox>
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
    // Closing deletes the window, so a QPointer holding it reads null from then on.
    window.setAttribute(Qt::WA_DeleteOnClose);
    // Centred last, once the fixed size is set, so the centring works from the window's final
    // size.
    CentreOnScreen(window);
}

QCheckBox* AddShearDataBox(QWidget& window, const QRect& place, const QString& use)
{
    auto* box = new QCheckBox("Shear data", &window);
    box->setObjectName("chkShearData");
    box->setAccessibleName(box->text());
    box->setToolTip(use);
    box->setGeometry(UnitsRect(place.x(), place.y(), place.width(), place.height()));
    return box;
}

} // namespace tq
