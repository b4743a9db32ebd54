#include "ui/analysis/fit_windows.h"

#include "ui/common/window_layout.h"

namespace tq {

FitWindows::~FitWindows()
{
    delete mohrCoulomb_.data();
    delete hoekBrown_.data();
}

void FitWindows::showMohrCoulomb()
{
    show(mohrCoulomb_, FitWindow::Criterion::MohrCoulomb);
}

void FitWindows::showHoekBrown()
{
    show(hoekBrown_, FitWindow::Criterion::HoekBrown);
}

void FitWindows::show(QPointer<FitWindow>& window, FitWindow::Criterion criterion)
{
    const bool created = !window;
    if (created)
        window = new FitWindow(criterion, document_, &owner_);
    window->show();
    if (created) {
        CentreOnScreen(*window);
        // Both windows may be up at once; the second one must not hide the first.
        if (criterion == FitWindow::Criterion::HoekBrown)
            window->move(window->pos() + QPoint(UnitsToPixels(600), UnitsToPixels(600)));
    }
    window->raise();
    window->activateWindow();
}

void FitWindows::pointsChanged()
{
    for (FitWindow* window : {mohrCoulomb_.data(), hoekBrown_.data()})
        if (window)
            window->refresh();
}

} // namespace tq
