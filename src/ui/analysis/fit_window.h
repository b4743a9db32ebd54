#pragma once
// The "Fit Mohr-Coulomb to points" and "Fit Hoek-Brown to points" windows. Each shows the fit of
// the main points text for the types and method chosen, at once and again whenever a choice or
// the points change, with why the points cannot carry it when they cannot. "Use" types the fitted
// values into the main window's boxes through the document; "Use and plot" then plots them.

#include "core/criteria/fit.h"
#include "core/points/point_line.h"
#include "ui/analysis/analysis_window.h"

#include <map>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tq {

class ChartDocument;

class FitWindow : public AnalysisWindow {
    Q_OBJECT
public:
    enum class Criterion { MohrCoulomb, HoekBrown };

    // The results the window shows, each in a read-only box.
    enum class Result {
        Points,
        Strength,      // Mohr-Coulomb
        Factor,        // Mohr-Coulomb
        Cohesion,      // Mohr-Coulomb
        FrictionAngle, // Mohr-Coulomb
        StandardError, // Mohr-Coulomb
        Ucs,           // Hoek-Brown
        M,             // Hoek-Brown
        S,             // Hoek-Brown
        LinearR2,      // Hoek-Brown, linear method
        R2,
    };

    FitWindow(Criterion criterion, ChartDocument& document, QWidget* parent);

    Criterion criterion() const { return criterion_; }
    // Fits again from the document's points text and the window's choices.
    void refresh();

    QCheckBox* typeBox(PointType type) const { return types_.at(type); }
    // Hoek-Brown only; null in the Mohr-Coulomb window.
    QRadioButton* linearMethod() const { return linear_; }
    QRadioButton* leastSquaresMethod() const { return leastSquares_; }
    QCheckBox* sFreeBox() const { return sFree_; }
    QLineEdit* fixedSBox() const { return fixedS_; }

    QLineEdit* result(Result which) const { return results_.at(which); }
    QLabel* leftOutText() const { return leftOut_; }
    // Why the points cannot carry the fit; empty while they can.
    QLabel* refusalText() const { return refusal_; }
    QPushButton* useButton() const { return use_; }
    QPushButton* useAndPlotButton() const { return useAndPlot_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int buildTypes(int top);
    int buildHoekBrownChoices(int top);
    int buildResults(int top);
    void buildButtons(int top);

    PointTypes chosenTypes() const;
    HoekBrownOptions chosenOptions() const;
    void showFit(const MohrCoulombFit& fit);
    void showFit(const HoekBrownFit& fit);
    void showResult(Result which, const QString& text);
    void showRefusal(const Message& refusal);
    void use(bool plot);

    Criterion criterion_;
    ChartDocument& document_;
    std::map<PointType, QCheckBox*> types_;
    QRadioButton* linear_ = nullptr;
    QRadioButton* leastSquares_ = nullptr;
    QCheckBox* sFree_ = nullptr;
    QLineEdit* fixedS_ = nullptr;
    std::map<Result, QLineEdit*> results_;
    QLabel* leftOut_ = nullptr;
    QLabel* refusal_ = nullptr;
    QPushButton* use_ = nullptr;
    QPushButton* useAndPlot_ = nullptr;
};

} // namespace tq
