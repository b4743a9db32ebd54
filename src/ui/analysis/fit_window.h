#pragma once
// The "Fit Mohr-Coulomb to points" and "Fit Hoek-Brown to points" windows. Each shows the fit of
// the main points text for the types and method chosen, at once and again whenever a choice or
// the points change, with why the points cannot carry it when they cannot: each value with its
// standard error and 95 % interval, the residuals in a small plot with the tests flagged, the
// tests to leave out, the lower-bound envelope and, on request, a fit for each type apart. "Use"
// types the fitted values into the main window's boxes through the document; "Use and plot" then
// plots them, with the bands where "Show 95 % bands" is ticked.
//
// A fit runs in the background (BackgroundWork): one that takes longer than a moment (a least-
// squares fit of a million points, a bootstrap) leaves the window answering, shows its progress
// with a button that stops it, and gives way to the fit of a newer choice.

#include "core/criteria/fit.h"
#include "core/points/point_line.h"
#include "core/units/stress_unit.h"
#include "ui/analysis/analysis_window.h"
#include "ui/analysis/point_type_boxes.h"
#include "ui/common/background_work.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tq {

class ChartDocument;
class ResidualPlot;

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

    QCheckBox* typeBox(PointType type) const { return types_->box(type); }
    // Hoek-Brown only; null in the Mohr-Coulomb window.
    QRadioButton* linearMethod() const { return linear_; }
    QRadioButton* leastSquaresMethod() const { return leastSquares_; }
    QCheckBox* ucsKnownBox() const { return ucsKnown_; }
    QLineEdit* knownUcsBox() const { return knownUcs_; }
    QPushButton* meanUniaxialButton() const { return meanUniaxial_; }
    QCheckBox* sFreeBox() const { return sFree_; }
    QLineEdit* fixedSBox() const { return fixedS_; }
    QCheckBox* bootstrapBox() const { return bootstrap_; }

    QLineEdit* result(Result which) const { return results_.at(which); }
    // The standard error and the 95 % interval beside a fitted value; null beside the others.
    QLineEdit* standardError(Result which) const;
    QLineEdit* interval(Result which) const;
    QLabel* leftOutText() const { return leftOut_; }
    // "Left out by choice: line 12"; empty while none is.
    QLabel* leftOutByChoiceText() const { return leftOutByChoice_; }
    // The tests flagged by their studentized residuals; empty while none is.
    QLabel* outliersText() const { return outliers_; }
    // Why the points cannot carry the fit; empty while they can.
    QLabel* refusalText() const { return refusal_; }
    ResidualPlot* residualPlot() const { return residualPlot_; }
    // Every test of the chosen types, ticked while it is in the fit.
    QListWidget* testsList() const { return tests_; }
    QCheckBox* bandsBox() const { return bands_; }
    QLineEdit* lowerBoundValues() const { return lowerBound_; }
    QPushButton* useLowerBoundButton() const { return useLowerBound_; }
    QCheckBox* eachTypeBox() const { return eachType_; }
    // One row per type present while "Fit each type separately" is ticked: its result and its
    // "Use and plot" in the type's colour.
    QLabel* typeResult(PointType type) const;
    QPushButton* typeUseAndPlotButton(PointType type) const;
    QPushButton* useButton() const { return use_; }
    QPushButton* useAndPlotButton() const { return useAndPlot_; }
    // While a fit runs longer than a moment: how far it is, and the button that stops it.
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* stopButton() const { return stop_; }
    BackgroundWork& fitWork() { return work_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The captions and names of the stresses in the window's unit.
    void showStressUnit();
    struct TypeRow {
        QLabel* result = nullptr;
        QPushButton* useAndPlot = nullptr;
    };
    using AnyFit = std::variant<MohrCoulombFit, HoekBrownFit, Message>;
    // What the choices of one moment ask, taken to the fit's thread as values.
    struct Request {
        Criterion criterion = Criterion::MohrCoulomb;
        PointTypes types;
        HoekBrownOptions options;
        std::vector<std::size_t> leftOut;
        bool bootstrap = false;
        bool eachType = false;
    };
    // What a fit found: the lines it left out, the tests of the chosen types, the fit or why there
    // is none, its bands and lower bound, and the fits of each type apart where they were asked.
    struct Outcome {
        std::string leftOut;
        std::string leftOutByChoice;
        std::vector<TestPoint> tests;
        AnyFit fit;
        std::vector<BandPoint> bands;
        std::optional<AnyFit> lowerBound;
        std::vector<std::pair<PointType, AnyFit>> typeFits;
    };
    static Outcome Fitted(const ParsedPoints& points, Request request, WorkControl& control);
    static AnyFit FitOf(const SelectedPoints& points, Criterion criterion, const HoekBrownOptions& options);

    int buildTypes(int top);
    int buildHoekBrownChoices(int top);
    int buildResults(int top);
    int buildOptions(int top);
    void buildButtons(int top);
    int buildTests(int top);
    void buildTypeRows(int top);

    FitCriterion fitCriterion() const;
    PointTypes chosenTypes() const;
    HoekBrownOptions chosenOptions() const;
    void showOutcome(Outcome outcome);
    void showRunning(bool running);
    void stop();
    void showFit(const MohrCoulombFit& fit);
    void showFit(const HoekBrownFit& fit);
    void showSpread(Result which, const std::optional<Spread>& spread, bool fitted = true);
    void showResult(Result which, const QString& text);
    void showRefusal(const Message& refusal);
    void showTests(const std::vector<TestPoint>& tests, const std::vector<Residual>& residuals);
    void showLowerBound(const std::optional<AnyFit>& lowerBound, bool fitted);
    void showTypeRows(const std::vector<std::pair<PointType, AnyFit>>& fits);
    void toggleTest(std::size_t line);
    void leaveOutUnticked();
    void fillMeanUniaxial();
    void use(bool plot);

    Criterion criterion_;
    ChartDocument& document_;
    std::optional<PointTypeBoxes> types_;
    QRadioButton* linear_ = nullptr;
    QRadioButton* leastSquares_ = nullptr;
    QCheckBox* ucsKnown_ = nullptr;
    QLineEdit* knownUcs_ = nullptr;
    QPushButton* meanUniaxial_ = nullptr;
    QCheckBox* sFree_ = nullptr;
    QLineEdit* fixedS_ = nullptr;
    QCheckBox* bootstrap_ = nullptr;
    std::map<Result, QLineEdit*> results_;
    std::map<Result, QLineEdit*> standardErrors_;
    std::map<Result, QLineEdit*> intervals_;
    // The results in the chart's stress unit, with the unit beside them.
    struct StressRow {
        QLabel* unit;
        QLineEdit* box;
        QString caption;
    };
    std::vector<StressRow> stressRows_;
    StressUnit unit_ = StressUnit::MPa; // the unit the known sigma-ci is in
    TypedStress typedUcs_;   // what was typed in it
    QLabel* leftOut_ = nullptr;
    QLabel* leftOutByChoice_ = nullptr;
    QLabel* outliers_ = nullptr;
    QLabel* refusal_ = nullptr;
    ResidualPlot* residualPlot_ = nullptr;
    QListWidget* tests_ = nullptr;
    QCheckBox* bands_ = nullptr;
    QLineEdit* lowerBound_ = nullptr;
    QPushButton* useLowerBound_ = nullptr;
    QCheckBox* eachType_ = nullptr;
    std::map<PointType, TypeRow> typeRows_;
    QPushButton* use_ = nullptr;
    QPushButton* useAndPlot_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    BackgroundWork work_;
    // The outcome shown, for "Use", the bands, the lower bound and the types' own "Use and plot":
    // that of the points and choices as they are now. Nothing while a fit runs.
    std::optional<Outcome> shown_;
};

} // namespace tq
