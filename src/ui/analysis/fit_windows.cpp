/*
 * Creates each of the two fit windows only when first asked for, then forwards changes of the
 * points and of the stress unit to whichever windows exist; each QPointer reads null once its
 * window has been deleted.
 */
#include "ui/analysis/fit_windows.h"

namespace tq {

FitWindows::~FitWindows()
{
    // Deleting a null pointer does nothing, so a window that was never created is simply skipped.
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
    if (!window)
        window = new FitWindow(criterion, document_, &owner_);
    window->showAndRaise();
}

void FitWindows::pointsChanged()
{
    for (FitWindow* window : {mohrCoulomb_.data(), hoekBrown_.data()})
        if (window)
            window->refresh();
}

void FitWindows::stressUnitChanged()
{
    for (FitWindow* window : {mohrCoulomb_.data(), hoekBrown_.data()})
        if (window)
            window->stressUnitChanged();
}

} // namespace tq
