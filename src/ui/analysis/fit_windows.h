#pragma once
// The two fit windows of the Analysis menu. Each is created the first time it is asked for and
// only hidden when closed, so it keeps its choices; the main window owns them and they end with it.

#include "ui/analysis/fit_window.h"

#include <QPointer>

class QWidget;

namespace tq {

class ChartDocument;

class FitWindows {
public:
    FitWindows(ChartDocument& document, QWidget& owner) : document_(document), owner_(owner) {}
    // The windows go before the document they show does.
    ~FitWindows();
    FitWindows(const FitWindows&) = delete;
    FitWindows& operator=(const FitWindows&) = delete;

    // "Fit Mohr-Coulomb to points…" and "Fit Hoek-Brown to points…": show the window and raise it.
    void showMohrCoulomb();
    void showHoekBrown();
    // The main points text changed: the windows up fit it again.
    void pointsChanged();
    void stressUnitChanged();

    // The windows as they stand; null while not created.
    FitWindow* mohrCoulombWindow() const { return mohrCoulomb_; }
    FitWindow* hoekBrownWindow() const { return hoekBrown_; }

private:
    void show(QPointer<FitWindow>& window, FitWindow::Criterion criterion);

    ChartDocument& document_;
    QWidget& owner_;
    QPointer<FitWindow> mohrCoulomb_;
    QPointer<FitWindow> hoekBrown_;
};

} // namespace tq
