/*
 * Builds and runs the Mohr-circle window: a scale row, the shear chart, a box for a normal stress,
 * a read-only results text and export, print, copy and close buttons. Each redraw takes the
 * document's plots converted to the window's unit `unit_`, so every stress the window shows or
 * reads is in that unit. `fitted_` decides whether `documentChanged` fits `maxima_` to the plots
 * again or keeps the typed maxima. Every redraw rebuilds `chart_` first and then rewrites the
 * values, since the figure and the results both read it.
 */
#include "ui/analysis/shear_window.h"

#include "core/document/chart_document.h"
#include "core/document/plots_in_unit.h"
#include "core/document/plot_legend.h"
#include "core/text/numeric_text.h"
#include "render/chart_painter.h"
#include "ui/analysis/shear_chart_view.h"
#include "ui/common/box_text.h"
#include "ui/common/message_seam.h"
#include "ui/common/window_colours.h"
#include "ui/common/window_layout.h"
#include "ui/help/guide_links.h"
#include "ui/main_window/chart_clipboard.h"
#include "ui/main_window/window_printing.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace tq {

namespace {

const char* const kTitle = "Mohr circles (τ–σn)";

// Shortens each value to five significant digits before it is turned into text, so the results
// lines stay short.
QString FiveDigits(double value)
{
    return QString::fromStdString(NumberText(RoundToSignificant(value, 5)));
}

// The accessible name is usually empty here; `showStressUnit` sets the real one once it knows the
// unit.
QLineEdit* NumberBox(const QString& accessibleName, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setFont(DialogFont(8.25));
    box->setAccessibleName(accessibleName);
    box->setMaximumWidth(UnitsToPixels(1200));
    return box;
}

// Rich text, so the `<sub>` tags in the captions show as subscripts.
QLabel* Caption(const QString& text, QWidget* parent)
{
    auto* caption = new QLabel(text, parent);
    caption->setTextFormat(Qt::RichText);
    return caption;
}

} // namespace

// `buildControls` must come before `showStressUnit`, which reads the `unitTexts_` entries it
// fills. `documentChanged` comes last: `fitted_` starts true, so the first chart already has
// fitted maxima.
ShearWindow::ShearWindow(ChartDocument& document, MessageSeam& messages, QWidget* owner)
    : AnalysisWindow(owner, "frmShear", QString::fromUtf8(kTitle)), document_(document), messages_(messages),
      unit_(document.stressUnit())
{
    // A chart to look at closely: the window takes any size and may fill the screen.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    buildControls();
    showStressUnit();
    resize(UnitsToPixels(11400), UnitsToPixels(9000));
    documentChanged();
}

// Only direct children of `owner` are searched, and a new window takes `owner` as its parent, so
// each owner has at most one window, which later calls reuse.
ShearWindow* ShearWindow::ShowFor(QWidget* owner, ChartDocument& document, MessageSeam& messages)
{
    auto* window = owner->findChild<ShearWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr)
        window = new ShearWindow(document, messages, owner);
    window->showAndRaise();
    return window;
}

void ShearWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* scaleRow = new QHBoxLayout;
    // The captions and names that say the unit are finished by showStressUnit.
    unitTexts_.push_back({Caption("σ<sub>n</sub> max (%1)", this), "σ<sub>n</sub> max (%1)", nullptr, QString()});
    scaleRow->addWidget(unitTexts_.back().caption);
    sigmaNMax_ = NumberBox(QString(), this);
    unitTexts_.back().box = sigmaNMax_;
    unitTexts_.back().name = QString::fromUtf8("σn maximum (%1)");
    scaleRow->addWidget(sigmaNMax_);
    unitTexts_.push_back({Caption("τ max (%1)", this), "τ max (%1)", nullptr, QString::fromUtf8("τ maximum (%1)")});
    scaleRow->addWidget(unitTexts_.back().caption);
    tauMax_ = NumberBox(QString(), this);
    unitTexts_.back().box = tauMax_;
    scaleRow->addWidget(tauMax_);
    fit_ = new QPushButton("Fit scale to data", this);
    fit_->setAccessibleName("Fit scale to data");
    scaleRow->addWidget(fit_);
    circles_ = new QCheckBox("Mohr circles", this);
    circles_->setChecked(true);
    circles_->setAccessibleName("Mohr circles");
    scaleRow->addWidget(circles_);
    problem_ = new QLabel(this);
    problem_->setStyleSheet("QLabel { color: rgb(160, 0, 0); }");
    // Stretch 1 gives the problem label the row's spare width for long messages.
    scaleRow->addWidget(problem_, 1);
    layout->addLayout(scaleRow);

    chartView_ = new ShearChartView(this);
    chartView_->setMinimumSize(UnitsToPixels(6000), UnitsToPixels(3700));
    // Stretch 1 makes the chart take any height the window gains; the rows around it keep their
    // size.
    layout->addWidget(chartView_, 1);

    auto* valuesRow = new QHBoxLayout;
    unitTexts_.push_back({Caption("Values at σ<sub>n</sub> (%1)", this), "Values at σ<sub>n</sub> (%1)", nullptr,
                          QString::fromUtf8("Values at σn (%1)")});
    valuesRow->addWidget(unitTexts_.back().caption);
    normalStress_ = NumberBox(QString(), this);
    unitTexts_.back().box = normalStress_;
    valuesRow->addWidget(normalStress_);
    valuesRow->addStretch(1);
    layout->addLayout(valuesRow);

    results_ = new QPlainTextEdit(this);
    results_->setReadOnly(true);
    results_->setAccessibleName("Instantaneous values");
    results_->setFont(DialogFont(8.25));
    results_->setFixedHeight(UnitsToPixels(1500));
    layout->addWidget(results_);

    auto* buttons = new QHBoxLayout;
    export_ = new QPushButton(QString::fromUtf8("Export…"), this);
    export_->setAccessibleName("Export");
    print_ = new QPushButton(QString::fromUtf8("Print…"), this);
    print_->setAccessibleName("Print");
    copy_ = new QPushButton("Copy", this);
    copy_->setAccessibleName("Copy");
    buttons->addWidget(export_);
    buttons->addWidget(print_);
    buttons->addWidget(copy_);
    buttons->addStretch(1);
    addCloseButton(QRect());
    closeButton()->setMinimumWidth(export_->sizeHint().width());
    buttons->addWidget(closeButton());
    layout->addLayout(buttons);

    for (QLineEdit* box : {sigmaNMax_, tauMax_, normalStress_})
        KeepWholeTextAtHand(*box);
    // `textEdited` fires only on the user's typing, not on `setText`. So `showMaxima` writing
    // fitted values never counts as a typed maximum.
    connect(sigmaNMax_, &QLineEdit::textEdited, this, &ShearWindow::maximaTyped);
    connect(tauMax_, &QLineEdit::textEdited, this, &ShearWindow::maximaTyped);
    connect(fit_, &QPushButton::clicked, this, &ShearWindow::fitScale);
    connect(circles_, &QCheckBox::toggled, this, &ShearWindow::documentChanged);
    // Passes `hovered_`, so a point under the pointer still takes precedence over the typed value.
    connect(normalStress_, &QLineEdit::textChanged, this, [this] { showValues(hovered_); });
    connect(chartView_, &ShearChartView::hovered, this, &ShearWindow::showValues);
    connect(export_, &QPushButton::clicked, this, &ShearWindow::exportFigure);
    connect(print_, &QPushButton::clicked, this, [this] {
        const Figure shown = figure();
        // The figure is built once before printing, and the page callback paints that same copy by
        // reference while `PrintPage` runs.
        PrintPage(*this, messages_, QString::fromUtf8(kTitle), [&shown](QPaintDevice& page) { PaintFigureOn(shown, page); });
    });
    connect(copy_, &QPushButton::clicked, this, [this] { CopyFigure(figure()); });
}

Figure ShearWindow::figure() const
{
    // The legend entries use the same unit-converted plots and the current chart's scale, so they
    // match what `redraw` drew.
    return ShearFigure(chart_, ShearLegendEntries(PlotsInUnit(document_.plots(), unit_), unit_, ShearDataOf(document_), chart_.scale),
                       DocumentLook(document_));
}

void ShearWindow::documentChanged()
{
    // Only fitted maxima follow the document; maxima the user typed are kept through any change of
    // plots or data.
    if (fitted_) {
        maxima_ = FitShearView(PlotsInUnit(document_.plots(), unit_), settings(), ShearDataOf(document_));
        showMaxima();
    }
    redraw();
}

ShearViewSettings ShearWindow::settings() const
{
    return {circles_->isChecked(), document_.pen().lineWidth, unit_};
}

// The maxima typed and the normal stress convert; fitted maxima are fitted again.
void ShearWindow::stressUnitChanged()
{
    // `from` is read before `unit_` moves on. Typed maxima and their boxes are converted
    // numerically. Fitted maxima are not converted, because `documentChanged` below fits them
    // again in the new unit.
    const StressUnit from = unit_;
    unit_ = document_.stressUnit();
    if (!fitted_) {
        maxima_.sigmaNMax = ConvertStress(maxima_.sigmaNMax, from, unit_);
        maxima_.tauMax = ConvertStress(maxima_.tauMax, from, unit_);
        const QSignalBlocker quiet(sigmaNMax_);
        const QSignalBlocker alsoQuiet(tauMax_);
        sigmaNMax_->setText(QString::fromStdString(ConvertedStressText(sigmaNMax_->text().toStdString(), from, unit_)));
        tauMax_->setText(QString::fromStdString(ConvertedStressText(tauMax_->text().toStdString(), from, unit_)));
    }
    {
        // Blocking stops `textChanged` from running `showValues` early; `documentChanged` ends
        // with a redraw that calls it anyway.
        const QSignalBlocker quiet(normalStress_);
        normalStress_->setText(QString::fromStdString(ConvertedStressText(normalStress_->text().toStdString(), from, unit_)));
    }
    showStressUnit();
    documentChanged();
}

void ShearWindow::showStressUnit()
{
    // Fills each caption's and box name's %1 with the unit name, and gives each box a tooltip and
    // guide link in that unit.
    const QString unit = QString::fromUtf8(StressUnitName(unit_));
    for (const UnitText& text : unitTexts_) {
        text.caption->setText(text.captionText.arg(unit));
        text.box->setAccessibleName(text.name.arg(unit));
    }
    const std::pair<QLineEdit*, QString> hints[] = {
        {sigmaNMax_, QString::fromUtf8("The right end of the σn axis, in %1; above 0").arg(unit)},
        {tauMax_, QString::fromUtf8("The top of the τ axis, in %1; above 0").arg(unit)},
        {normalStress_, QString::fromUtf8("A normal stress σn, in %1, for the values of each envelope there; or point at "
                                          "the chart").arg(unit)}};
    for (const auto& [box, hint] : hints) {
        SetOwnToolTip(*box, hint);
        LinkToGuide(*box, "shear-view", hint);
    }
    LinkControlsToGuide(*this, "shear-view");
}

void ShearWindow::fitScale()
{
    // Clearing the problem removes any complaint about typed maxima, since they are no longer
    // used.
    fitted_ = true;
    problem_->clear();
    documentChanged();
}

void ShearWindow::maximaTyped()
{
    const std::optional<double> sigmaN = NumberInBox(sigmaNMax_);
    const std::optional<double> tau = NumberInBox(tauMax_);
    // Both boxes must hold numbers above 0; `!(x > 0)` also rejects NaN. For example "5" and "-1"
    // show the message. On any rejection `maxima_` and `fitted_` stay as they were, so the chart
    // keeps its last valid scale.
    if (!sigmaN || !tau || !(*sigmaN > 0) || !(*tau > 0)) {
        problem_->setText(QString::fromUtf8("σn max and τ max must be numbers above 0"));
        return;
    }
    // The tensile ticks are taken from the current maxima; only the two axis ends come from the
    // boxes.
    const ShearMaxima typed{*sigmaN, *tau, maxima_.tensileTicks};
    if (!ShearScaleOf(typed).drawable()) {
        problem_->setText(QString::fromUtf8("These maxima lie beyond what the chart can draw"));
        return;
    }
    problem_->clear();
    fitted_ = false;
    maxima_ = typed;
    redraw();
}

void ShearWindow::showMaxima()
{
    // `setText` does not emit `textEdited`, so this does not call `maximaTyped` and `fitted_`
    // stays true.
    sigmaNMax_->setText(QString::fromStdString(NumberText(maxima_.sigmaNMax)));
    tauMax_->setText(QString::fromStdString(NumberText(maxima_.tauMax)));
}

void ShearWindow::redraw()
{
    // `chart_` is set first because `figure()` reads it and its scale.
    chart_ = DrawShearChart(PlotsInUnit(document_.plots(), unit_), maxima_, settings(), ShearDataOf(document_));
    chartView_->showFigure(figure(), chart_.scale, DocumentLook(document_));
    showValues(hovered_);
}

void ShearWindow::showValues(std::optional<double> hovered)
{
    // Stored so that redraws and later typing show the same hovered stress. An empty `hovered`
    // falls back to the number typed in the box, if any.
    hovered_ = hovered;
    const std::optional<double> sigmaN = hovered ? hovered : NumberInBox(normalStress_);
    chartView_->setMarker(sigmaN);
    if (!sigmaN) {
        results_->setPlainText(QString::fromUtf8("Point at the chart, or type a normal stress σn, for the shear stress τ "
                                                 "and the instantaneous friction angle φi and cohesion ci of each envelope."));
        return;
    }
    // The values are taken in the window's unit, so `*sigmaN`, read in that unit, matches them.
    const std::vector<RememberedPlot> plots = PlotsInUnit(document_.plots(), unit_);
    const std::vector<PlotInstantaneous> values = InstantaneousValuesAt(plots, *sigmaN);
    const QString unit = QString::fromUtf8(StressUnitName(unit_));
    if (values.empty()) {
        results_->setPlainText(QString::fromUtf8("No envelope reaches σn = %1 %2").arg(FiveDigits(*sigmaN), unit));
        return;
    }
    QStringList lines{QString::fromUtf8("σn = %1 %2").arg(FiveDigits(*sigmaN), unit)};
    for (const PlotInstantaneous& at : values) {
        // `at.plot` counts from 1, so envelope 1 names `plots[0]`. A plot without a legend entry
        // gets an empty name.
        const std::optional<LegendEntry> name = LegendEntryOf(plots[at.plot - 1], unit_);
        lines << QString("Envelope %1: %2").arg(at.plot).arg(QString::fromStdString(name ? name->text : std::string()));
        // %4 appears twice, so both τ and ci carry the unit; the angle is in degrees.
        lines << QString::fromUtf8("    τ %1 %4, φi %2°, ci %3 %4")
                     .arg(FiveDigits(at.values.tau), FiveDigits(at.values.frictionAngle), FiveDigits(at.values.cohesion),
                          unit);
    }
    results_->setPlainText(lines.join('\n'));
}

void ShearWindow::exportFigure()
{
    const QString path = QFileDialog::getSaveFileName(
        this, "Export Mohr circles", "mohr-circles.png",
        "Charts (*.png *.svg *.pdf);;PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)");
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    // `ExportFigure` returns an error text only on failure, and that text is shown to the user.
    if (const auto error = ExportFigure(figure(), path))
        messages_.show(*error, "Export error");
}

void AddShearItem(QMenu& menu, ChartDocument& document, MessageSeam& messages, QWidget* owner)
{
    QAction* item = menu.addAction(QString::fromUtf8("Mohr circles (τ–σn)…"));
    item->setObjectName("mnuShear");
    // `owner` is the connection's context, so the item stops opening windows once `owner` is
    // destroyed.
    QObject::connect(item, &QAction::triggered, owner,
                     [owner, &document, &messages] { ShearWindow::ShowFor(owner, document, messages); });
}

} // namespace tq
