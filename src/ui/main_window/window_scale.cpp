/*
 * Ties the main window's zoom to its form. WindowScale pushes each factor the FormStage announces
 * into the chart and into the analysis and file windows, sizes the window for a zoom step, and
 * saves and restores geometry and zoom. Windows created later take the factor when they first
 * show, through an application-wide event filter.
 */
#include "ui/main_window/window_scale.h"

#include "ui/analysis/fit_window.h"
#include "ui/analysis/rock_mass_window.h"
#include "ui/analysis/shear_window.h"
#include "ui/file_windows/file_read_window.h"
#include "ui/file_windows/file_save_window.h"
#include "ui/file_windows/import_table_window.h"
#include "ui/main_window/chart_view.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace tq {

namespace {

const QString kGeometryKey = QStringLiteral("mainWindow/geometry");
const QString kZoomKey = QStringLiteral("mainWindow/zoom");

} // namespace

bool ScalesWithMainWindow(const QWidget& window)
{
    // On a const pointer, qobject_cast gives null for any other class, so only these six window
    // types scale.
    return qobject_cast<const FitWindow*>(&window) || qobject_cast<const RockMassWindow*>(&window) ||
           qobject_cast<const ShearWindow*>(&window) ||
           qobject_cast<const FileReadWindow*>(&window) || qobject_cast<const FileSaveWindow*>(&window) ||
           qobject_cast<const ImportTableWindow*>(&window);
}

WindowScale::WindowScale(QMainWindow& window, FormStage& stage, ChartView& chart)
    : QObject(&window), window_(window), stage_(stage), chart_(chart)
{
    connect(&stage_, &FormStage::factorChanged, this, &WindowScale::follow);
    // Installed on the application, the filter sees the Show event of every object, including
    // windows created later.
    qApp->installEventFilter(this);
}

void WindowScale::follow(double factor)
{
    chart_.setScale(factor);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (ScalesWithMainWindow(*window) && window->findChild<ScaledForm*>(QString(), Qt::FindDirectChildrenOnly))
            ScaledForm::Of(*window).setFactor(factor);
}

bool WindowScale::eventFilter(QObject* watched, QEvent* event)
{
    // A window is laid out at 100 % until it first shows; from then on it follows the factor.
    if (event->type() == QEvent::Show) {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && window->isWindow() && ScalesWithMainWindow(*window))
            ScaledForm::Of(*window).setFactor(factor());
    }
    // Returning false lets every event go on to its target unchanged.
    return false;
}

void WindowScale::zoomTo(double factor)
{
    if (window_.isMaximized() || window_.isFullScreen())
        window_.showNormal();
    const QSize base = stage_.formSize();
    const QSize stage(int(std::lround(base.width() * factor)), int(std::lround(base.height() * factor)));
    // around is what the window adds beyond the stage. With a 600×400 form at factor 1.5 the stage
    // is 900×600, and a 1000×700 window around a 600×400 stage becomes 1300×900.
    const QSize around = window_.size() - stage_.size();
    window_.resize(stage + around);
    // A window grown past the screen's edge comes back onto it, as far as it fits.
    if (const QScreen* screen = window_.screen()) {
        const QRect available = screen->availableGeometry();
        const QRect frame = window_.frameGeometry();
        // The right edge is pulled onto the screen first, then the left. A frame 1000 wide at x
        // 1200, on a screen spanning 0 to 1919, moves to 920; a frame wider than the screen goes
        // to the left edge.
        const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
        const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
        window_.move(x, y);
    }
    // A window not yet on the screen lays out its stage when shown; the form takes the size now.
    stage_.resize(stage);
    stage_.layOut();
}

void WindowScale::zoomIn()
{
    zoomTo(NextZoomStep(factor(), +1));
}

void WindowScale::zoomOut()
{
    zoomTo(NextZoomStep(factor(), -1));
}

void WindowScale::actualSize()
{
    zoomTo(1);
}

void WindowScale::save(QSettings& settings) const
{
    settings.setValue(kGeometryKey, window_.saveGeometry());
    settings.setValue(kZoomKey, factor());
}

void WindowScale::restore(QSettings& settings)
{
    // When the geometry is restored, the saved zoom is ignored; a zoom of 1 or less leaves the
    // size as it is.
    if (window_.restoreGeometry(settings.value(kGeometryKey).toByteArray()))
        return;
    const double zoom = settings.value(kZoomKey, 1.0).toDouble();
    if (zoom > 1)
        zoomTo(zoom);
}

} // namespace tq
