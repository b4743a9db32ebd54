#pragma once
// The "Fit Mohr-Coulomb to points" and "Fit Hoek-Brown to points" windows. Each shows the fit of
// the main points text for the types and method chosen, at once and again whenever a choice or
// the points change, with why the points cannot carry it when they cannot. "Use" types the fitted
// values into the main window's boxes through the document; "Use and plot" then plots them.
//
// A fit runs in the background (BackgroundWork): one that takes longer than a moment (a least-
// squares fit of a million points) leaves the window answering, shows its progress with a button
// that stops it, and gives way to the fit of a newer choice.

#include "core/criteria/fit.h"
#include "core/points/point_line.h"
#include "ui/analysis/analysis_window.h"
#include "ui/common/background_work.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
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
    // The units beside the stresses follow the chart's, and the fit is made again from the
    // points, which may have been converted.
    void stressUnitChanged();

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
    // While a fit runs longer than a moment: how far it is, and the button that stops it.
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* stopButton() const { return stop_; }
    BackgroundWork& fitWork() { return work_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int buildTypes(int top);
    int buildHoekBrownChoices(int top);
    int buildResults(int top);
    void buildButtons(int top);

    PointTypes chosenTypes() const;
    HoekBrownOptions chosenOptions() const;
    // What a fit found: the lines it left out, and the fit or why there is none.
    struct Outcome {
        std::string leftOut;
        std::variant<MohrCoulombFit, HoekBrownFit, Message> fit;
    };
    static Outcome Fitted(const ParsedPoints& points, const PointTypes& types, Criterion criterion,
                          HoekBrownOptions options, WorkControl& control);
    void showOutcome(Outcome outcome);
    void showRunning(bool running);
    void stop();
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
    // The results in the chart's stress unit, with the unit beside them.
    struct StressRow {
        QLabel* unit;
        QLineEdit* box;
        QString caption;
    };
    std::vector<StressRow> stressRows_;
    QLabel* leftOut_ = nullptr;
    QLabel* refusal_ = nullptr;
    QPushButton* use_ = nullptr;
    QPushButton* useAndPlot_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    BackgroundWork work_;
    // The fit shown, for "Use": that of the points and choices as they are now. Nothing while a
    // fit runs.
    std::optional<std::variant<MohrCoulombFit, HoekBrownFit, Message>> shown_;
};

} // namespace tq
