#pragma once
// Analysis, "Fit to shear data…": a column for each criterion the registry can fit to the shear
// data. A joint criterion's column takes its values typed, checked by its entry and plotted
// through the document (so undo and projects hold the plot), as the command line's options do.
// Every column shows its fit of the shear data, made again whenever the data or the values it
// needs given change: each value with its standard error and 95 % interval, r² and the standard
// error of τ, the tests used and left out, or why the tests cannot carry it; the fits take the
// tests of the types ticked. "Use and plot" puts
// the fitted values where the criterion takes them (its typed boxes, or the main window's) and
// plots them. Stresses are in the chart's unit, which the shear data follows.

#include "core/criteria/registry/criterion_entry.h"
#include "core/units/stress_unit.h"
#include "ui/analysis/analysis_window.h"
#include "ui/analysis/point_type_boxes.h"

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tq {

class ChartDocument;

class ShearFitWindow : public AnalysisWindow {
    Q_OBJECT
public:
    ShearFitWindow(ChartDocument& document, QWidget* owner);

    // Shows the owner's window, creating it on first use; closing only hides it.
    static ShearFitWindow* ShowFor(QWidget* owner, ChartDocument& document);

    // The shear data may have changed: the fits are made again.
    void refresh();
    // The captions follow the chart's unit, the boxes convert to it and the fits are made again
    // from the converted data.
    void stressUnitChanged();

    // "No shear data…" while there is none; empty otherwise.
    QLabel* noDataText() const { return noData_; }

    // The controls of `criterion`'s column; null where the column has none of them.
    QLineEdit* typedBox(const CriterionEntry& criterion, std::size_t input) const;
    QPushButton* plotButton(const CriterionEntry& criterion) const;
    QLineEdit* givenBox(const CriterionEntry& criterion, std::size_t given) const;
    // The fitted values in the order the fit reports them, with their spreads.
    QLineEdit* valueBox(const CriterionEntry& criterion, std::size_t value) const;
    QLineEdit* standardErrorBox(const CriterionEntry& criterion, std::size_t value) const;
    QLineEdit* intervalBox(const CriterionEntry& criterion, std::size_t value) const;
    QLineEdit* r2Box(const CriterionEntry& criterion) const;
    QLineEdit* tauErrorBox(const CriterionEntry& criterion) const;
    QLineEdit* testsBox(const CriterionEntry& criterion) const;
    QLabel* leftOutText(const CriterionEntry& criterion) const;
    // Why the tests cannot carry the fit; empty while they can.
    QLabel* refusalText(const CriterionEntry& criterion) const;
    QPushButton* useAndPlotButton(const CriterionEntry& criterion) const;
    // The types of test the fits take; all at first.
    QCheckBox* typeBox(PointType type) const { return types_->box(type); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct ValueRow {
        QLabel* caption = nullptr; // the value's name, written by the fit
        QLabel* unit = nullptr;
        QLineEdit* value = nullptr;
        QLineEdit* standardError = nullptr;
        QLineEdit* interval = nullptr;
    };
    struct GivenBox {
        QLineEdit* box = nullptr;
        QLabel* unit = nullptr;
        TypedStress typed; // what a change of unit converts from
    };
    // The texts of a column's typed boxes as last typed, and the unit they were typed in.
    struct TypedTexts {
        std::vector<std::string> texts;
        StressUnit unit = StressUnit::MPa;
    };
    struct Column {
        const CriterionEntry* criterion = nullptr;
        std::vector<QLineEdit*> typed;
        TypedTexts typedAs; // what a change of unit converts the typed boxes from
        std::vector<QLabel*> typedUnits; // beside the stress inputs; null beside the others
        QPushButton* plot = nullptr;
        std::vector<GivenBox> given;
        std::vector<ValueRow> values;
        QLineEdit* r2 = nullptr;
        QLineEdit* tauError = nullptr;
        QLabel* tauErrorUnit = nullptr;
        QLineEdit* tests = nullptr;
        QLabel* leftOut = nullptr;
        QLabel* refusal = nullptr;
        QPushButton* useAndPlot = nullptr;
        std::optional<FittedShear> shown; // the fit "Use and plot" takes
    };

    // The rows every column makes room for: as many as the fullest column has.
    struct Rows {
        int typed = 0;
        int given = 0;
        int values = 0;
    };
    // Builds the column at `left` from `top`; returns its bottom.
    int buildColumn(Column& column, int left, int top, const Rows& rows);
    const Column* columnOf(const CriterionEntry& criterion) const;
    void fit(Column& column, const ShearTests* tests);
    void clearResults(Column& column);
    static void showRow(const ValueRow& row, bool shown);
    void plotTyped(const Column& column);
    void useAndPlot(Column& column);
    void showStressUnit();

    ChartDocument& document_;
    StressUnit unit_;
    QLabel* noData_ = nullptr;
    std::optional<PointTypeBoxes> types_;
    std::vector<Column> columns_; // made at once: the controls' connections hold their columns
};

// Puts "Fit to shear data…" into `menu`; it opens the window of `owner`.
void AddShearFitItem(QMenu& menu, ChartDocument& document, QWidget* owner);

} // namespace tq
