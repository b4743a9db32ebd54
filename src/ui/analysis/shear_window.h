#pragma once
// Analysis, "Mohr circles (τ–σn)…": a resizable window beside the main one that shows the chart's
// plots in shear stress against normal stress and follows the document as it changes: the Mohr
// circles of the points plotted (a check box hides them), every envelope in its plot's pen, the
// maxima fitted to them or typed, and each envelope's instantaneous values at the normal stress
// under the pointer or typed into its box. It exports, prints and copies its figure as the main
// window does its chart.

#include "core/chart/shear_scale.h"
#include "core/document/shear_view.h"
#include "render/chart_export.h"
#include "ui/analysis/analysis_window.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace tq {

class ChartDocument;
class MessageSeam;
class ShearChartView;

class ShearWindow : public AnalysisWindow {
    Q_OBJECT
public:
    ShearWindow(ChartDocument& document, MessageSeam& messages, QWidget* owner);

    // Shows the owner's window, creating it on first use; closing only hides it.
    static ShearWindow* ShowFor(QWidget* owner, ChartDocument& document, MessageSeam& messages);

    // The plots, the pen or the view changed: the chart follows, and the values shown with it.
    void documentChanged();

    ShearChartView* chartView() const { return chartView_; }
    QCheckBox* circlesBox() const { return circles_; }
    QLineEdit* sigmaNMaxBox() const { return sigmaNMax_; }
    QLineEdit* tauMaxBox() const { return tauMax_; }
    QPushButton* fitButton() const { return fit_; }
    QLineEdit* normalStressBox() const { return normalStress_; }
    QPlainTextEdit* results() const { return results_; }
    QLabel* problem() const { return problem_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* copyButton() const { return copy_; }

    const ShearChart& chart() const { return chart_; }
    // The figure as exports, printing and the clipboard take it.
    Figure figure() const;

private:
    void buildControls();
    void fitScale();
    void maximaTyped();
    void redraw();
    void showMaxima();
    // The values at the normal stress under the pointer, or else at the one typed.
    void showValues(std::optional<double> hovered);
    void exportFigure();

    ChartDocument& document_;
    MessageSeam& messages_;
    ShearMaxima maxima_ = kEmptyShearMaxima;
    // Until the user types a maximum, the maxima follow what the view shows.
    bool fitted_ = true;
    ShearChart chart_;
    std::optional<double> hovered_;

    ShearChartView* chartView_ = nullptr;
    QCheckBox* circles_ = nullptr;
    QLineEdit* sigmaNMax_ = nullptr;
    QLineEdit* tauMax_ = nullptr;
    QPushButton* fit_ = nullptr;
    QLineEdit* normalStress_ = nullptr;
    QPlainTextEdit* results_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* copy_ = nullptr;
};

// Puts "Mohr circles (τ–σn)…" into `menu`; it opens the window of `owner`.
void AddShearItem(QMenu& menu, ChartDocument& document, MessageSeam& messages, QWidget* owner);

} // namespace tq
