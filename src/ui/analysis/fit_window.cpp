/*
 * Builds the window that fits a Mohr-Coulomb or Hoek-Brown envelope to the document's chosen
 * points and shows the values, their spreads, a lower bound, fits per type and a list of the
 * tests. Every change of a choice calls refresh, which packs the choices into a Request and hands
 * Fitted, which reads only the shared points and that request, to work_. The Outcome comes back to
 * showOutcome, which fills the boxes and keeps it as shown_. While a fit runs, showRunning clears
 * the boxes and shows a progress bar and Stop. The Use buttons act on shown_, and the lines left
 * out live in the document for each criterion, so ticks in the list and clicks in the residual
 * plot change them there and fit again.
 */
#include "ui/analysis/fit_window.h"

#include "core/criteria/fit_bands.h"
#include "core/document/chart_document.h"
#include "core/points/plot_points.h"
#include "core/text/numeric_text.h"
#include "ui/analysis/residual_plot.h"
#include "ui/common/box_text.h"
#include "ui/common/window_colours.h"
#include "ui/common/window_layout.h"
#include "ui/help/guide_links.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <vector>

namespace tq {

namespace {

// The panel colours of the main window, so that each fit window reads as its criterion's.
using namespace window_colours;
const QColor kRefusalRed(160, 0, 0);

// Two columns: the choices and results on the left, the residuals and the tests on the right.
constexpr int kMargin = 120;
// Layout units, turned into pixels by UnitsRect and UnitsToPixels.
constexpr int kLeftWidth = 8700;
constexpr int kRightLeft = kMargin + kLeftWidth + 180;
constexpr int kRightWidth = 4200;
// 120 + 8700 + 180 + 4200 + 120 = 13320 units; the right column starts at kRightLeft = 9000.
constexpr int kWidth = kRightLeft + kRightWidth + kMargin;
constexpr int kRowHeight = 345;
constexpr int kBoxHeight = 300;
constexpr int kButtonWidth = 1740;
constexpr int kButtonGap = 120;
// Fits of fewer points take a few milliseconds whatever the method: they run on the window's
// thread.
constexpr std::size_t kSmallFit = 2000;
// The columns of a result row.
constexpr int kValueLeft = 2760;
// The value box ends at 2760 + 1500 = 4260, and the unit label starts just right of it at 4365.
constexpr int kValueWidth = 1500;
constexpr int kUnitLeft = 4365;
constexpr int kErrorLeft = 5500;
// The error box ends at 6550 and the interval box at 6650 + 2160 = 8810, just inside the left
// column's edge at 8820.
constexpr int kErrorWidth = 1050;
constexpr int kIntervalLeft = 6650;
constexpr int kIntervalWidth = 2160;

// The seed of the window's bootstrap: the same bands every time for the same tests.
constexpr std::uint64_t kBootstrapSeed = 1;
// The bootstrap box's caption and tooltip state this count in words, so they must change with it.
constexpr int kBootstrapResamples = 1000;

// One row of the results: buildResults makes its boxes, keyed by `which`, and showFit fills them.
struct ResultRow {
    FitWindow::Result which;
    const char* caption;
    const char* unit; // may be empty
    bool spread;      // a fitted value, with its standard error and interval
};

// The order here is the rows' order down the window. showFit and showSpread look boxes up with
// at(), so each Result they touch for a criterion needs a row here, with spread set for every
// value given a spread.
std::vector<ResultRow> ResultRows(FitWindow::Criterion criterion)
{
    using R = FitWindow::Result;
    if (criterion == FitWindow::Criterion::MohrCoulomb)
        return {
            {R::Points, "Points", "", false},
            {R::Strength, "Rockmass strength", "MPa", true},
            {R::Factor, "Strengthening factor", "tan(Saai)", true},
            {R::Cohesion, "Cohesion of rockmass", "MPa", true},
            {R::FrictionAngle, "Friction angle", "Degrees", true},
            {R::R2, "r²", "", false},
            {R::StandardError, "Standard error of σ1", "MPa", false},
        };
    return {
        {R::Points, "Points", "", false},
        {R::Ucs, "UCS", "MPa", true},
        {R::M, "m", "", true},
        {R::S, "s", "", true},
        {R::R2, "r²", "", false},
        {R::LinearR2, "r² linear", "", false},
    };
}

// The letter used in accessible names, the tests list and the per-type rows.
const char* TypeLetter(PointType type)
{
    switch (type) {
    case PointType::I:
        return "i";
    case PointType::B:
        return "b";
    case PointType::F:
        return "f";
    case PointType::Other:
        return "other";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

// The colour list's entry that a type's dots come closest to, for its own envelope.
const char* TypeColourName(PointType type)
{
    switch (type) {
    case PointType::I:
        return "Blue";
    case PointType::B:
        return "Red";
    case PointType::F:
        return "Green";
    case PointType::Other:
        return "Black";
    }
    return "Black";
}

// Light tints of the type's colour, so the button's black caption stays readable.
QColor TypeButtonColour(PointType type)
{
    switch (type) {
    case PointType::I:
        return QColor(150, 170, 255);
    case PointType::B:
        return QColor(255, 150, 150);
    case PointType::F:
        return QColor(150, 235, 150);
    case PointType::Other:
        return QColor(190, 190, 190);
    }
    return kClearAllGrey;
}

// The stresses in the chart's `unit`, which the cohesion names.
QString FitSummary(const MohrCoulombFit& fit, StressUnit unit)
{
    return QString("R %1, K %2 (c %3 %4, φ %5°)")
        .arg(ReadableFitValue(fit.strength), ReadableFitValue(fit.factor), ReadableFitValue(fit.angles.cohesion), QString::fromUtf8(StressUnitName(unit)),
             ReadableFitValue(fit.angles.frictionAngle));
}

// Takes the unit unused so that both overloads can be called alike from showLowerBound and
// showTypeRows.
QString FitSummary(const HoekBrownFit& fit, StressUnit)
{
    return QString("UCS %1, m %2, s %3").arg(ReadableFitValue(fit.ucs), ReadableFitValue(fit.m), ReadableFitValue(fit.s));
}

} // namespace

FitWindow::FitWindow(Criterion criterion, ChartDocument& document, QWidget* parent)
    : AnalysisWindow(parent, criterion == Criterion::MohrCoulomb ? "frmFitMC" : "frmFitHB",
                     criterion == Criterion::MohrCoulomb ? "Fit Mohr-Coulomb to points" : "Fit Hoek-Brown to points"),
      criterion_(criterion), document_(document)
{
    // The unit the boxes are shown in now; stressUnitChanged compares against it before it takes
    // the document's new unit.
    unit_ = document.stressUnit();
    const bool mohrCoulomb = criterion == Criterion::MohrCoulomb;
    const QColor colour = mohrCoulomb ? kMohrCoulombPanel : kHoekBrownPanel;
    auto* heading = new QLabel(mohrCoulomb ? "Mohr-Coulomb fit" : "Hoek-Brown fit", this);
    heading->setGeometry(UnitsRect(kMargin, kMargin, kWidth - 2 * kMargin, 330));
    heading->setFont(ArialFont(9.75, true));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(PanelStyle("QLabel", colour));

    // Both columns start here, below the 330-high heading.
    const int firstTop = kMargin + 450;
    // Each build step returns the top of the next, so the left column stacks in this order.
    int top = buildTypes(firstTop);
    if (!mohrCoulomb)
        top = buildHoekBrownChoices(top);
    top = buildResults(top);
    top = buildOptions(top);
    buildButtons(top);
    // showStressUnit needs residualPlot_, which buildTests makes, so it must come after this.
    const int rightBottom = buildTests(firstTop);
    showStressUnit();
    LinkControlsToGuide(*this, "fit-windows");
    // The taller column sets the height. For Mohr-Coulomb the left ends at 5400 + 1200 + 600 =
    // 7200 and the right at 570 + 5760 + 2520 + 120 = 8970, so 8970; for Hoek-Brown the left
    // reaches 8895, still under it.
    setFixedSize(UnitsToPixels(kWidth), UnitsToPixels(std::max(top + 600, rightBottom + kMargin)));

    // Any change of the chosen types fits again.
    types_->onChange([this] { refresh(); });
    if (!mohrCoulomb) {
        // The bootstrap is offered only with least squares; refresh checks both again, so an
        // unchecked method never sends it.
        connect(leastSquares_, &QRadioButton::toggled, this, [this](bool leastSquares) {
            bootstrap_->setEnabled(leastSquares);
            refresh();
        });
        connect(ucsKnown_, &QCheckBox::toggled, this, [this](bool known) {
            knownUcs_->setEnabled(known);
            meanUniaxial_->setEnabled(known);
            // s is told apart from sigma-ci only while sigma-ci is held.
            if (!known)
                sFree_->setChecked(false);
            // Disabled with sigma-ci unknown, and already unticked above, so chosenOptions keeps s
            // fixed then.
            sFree_->setEnabled(known);
            refresh();
        });
        // The text is kept with the unit it was typed in, for stressUnitChanged to convert from.
        connect(knownUcs_, &QLineEdit::textChanged, this, [this](const QString& text) {
            typedUcs_ = {text.toStdString(), unit_};
            refresh();
        });
        // Fills the box with setText, which goes through the textChanged handler above and so fits
        // again.
        connect(meanUniaxial_, &QPushButton::clicked, this, &FitWindow::fillMeanUniaxial);
        connect(sFree_, &QCheckBox::toggled, this, [this](bool free) {
            fixedS_->setEnabled(!free);
            refresh();
        });
        connect(fixedS_, &QLineEdit::textChanged, this, &FitWindow::refresh);
        connect(bootstrap_, &QCheckBox::toggled, this, &FitWindow::refresh);
    }
    connect(eachType_, &QCheckBox::toggled, this, &FitWindow::refresh);
    // A click on a test in the plot flips whether its line is left out.
    connect(residualPlot_, &ResidualPlot::testClicked, this, &FitWindow::toggleTest);
    // showTests rebuilds the list with signals blocked, so only the user's ticks arrive here.
    connect(tests_, &QListWidget::itemChanged, this, &FitWindow::leaveOutUnticked);
    connect(use_, &QPushButton::clicked, this, [this] { use(false); });
    connect(useAndPlot_, &QPushButton::clicked, this, [this] { use(true); });
    // refresh empties shown_, so the button does nothing while a fit runs or after one is stopped.
    connect(useLowerBound_, &QPushButton::clicked, this, [this] {
        if (!shown_ || !shown_->lowerBound)
            return;
        // A Message in the lower bound is a refusal and is left alone.
        if (const auto* fit = std::get_if<MohrCoulombFit>(&*shown_->lowerBound))
            document_.useFit(*fit);
        else if (const auto* hb = std::get_if<HoekBrownFit>(&*shown_->lowerBound))
            document_.useFit(*hb);
    });
    connect(stop_, &QPushButton::clicked, this, &FitWindow::stop);
}

int FitWindow::buildTypes(int top)
{
    // 660 high, with a step of 750 leaving 90 below it.
    types_.emplace(*this, QRect(kMargin, top, kLeftWidth, 660), QString("points"));
    return top + 750;
}

int FitWindow::buildHoekBrownChoices(int top)
{
    auto* group = new QGroupBox("Method", this);
    group->setAccessibleName("Method");
    group->setGeometry(UnitsRect(kMargin, top, kLeftWidth, 1950));
    linear_ = new QRadioButton("Linear regression of (σ1 − σ3)² on σ3", group);
    linear_->setGeometry(UnitsRect(240, 300, 5000, 270));
    linear_->setAccessibleName("Linear regression");
    // Linear is the starting method, which is why the bootstrap box starts disabled.
    linear_->setChecked(true);
    leastSquares_ = new QRadioButton("Least squares on σ1", group);
    leastSquares_->setGeometry(UnitsRect(240, 600, 3000, 270));
    leastSquares_->setAccessibleName("Least squares on σ1");
    auto* methods = new QButtonGroup(group);
    methods->addButton(linear_);
    methods->addButton(leastSquares_);
    bootstrap_ = new QCheckBox("Bands by bootstrap (1,000 resamples)", group);
    bootstrap_->setAccessibleName("Bands by bootstrap");
    bootstrap_->setToolTip("The bands and the lower bound from 1,000 resamples of the tests, each fitted again;\n"
                           "the same seed every time, so the same tests give the same bands");
    bootstrap_->setGeometry(UnitsRect(3600, 600, 5000, 270));
    // Enabled only while least squares is chosen, by the handler in the constructor.
    bootstrap_->setEnabled(false);

    ucsKnown_ = new QCheckBox("σci known", group);
    ucsKnown_->setAccessibleName("σci known");
    ucsKnown_->setToolTip("Hold σci at the value in the box and fit m (and s, where it is free)");
    ucsKnown_->setGeometry(UnitsRect(240, 960, 1500, 270));
    knownUcs_ = new QLineEdit(group);
    knownUcs_->setAccessibleName("Known σci"); // with the chart's unit (showStressUnit)
    knownUcs_->setGeometry(UnitsRect(1800, 945, 1200, kBoxHeight));
    knownUcs_->setEnabled(false);
    KeepWholeTextAtHand(*knownUcs_);
    meanUniaxial_ = new QPushButton("Mean of uniaxial tests", group);
    meanUniaxial_->setAccessibleName("Mean of uniaxial tests");
    meanUniaxial_->setToolTip("Fill in the mean σ1 of the tests at σ3 = 0 among the points chosen");
    meanUniaxial_->setGeometry(UnitsRect(3120, 930, 2400, 330));
    // Both sigma-ci controls start off, as "σci known" starts unticked.
    meanUniaxial_->setEnabled(false);

    auto* fixedCaption = new QLabel("fixed s", group);
    fixedCaption->setGeometry(UnitsRect(240, 1380, 900, kBoxHeight));
    // Starts at 1 and enabled, since "s free" starts unticked; chosenOptions then fixes s at 1.
    fixedS_ = new QLineEdit("1", group);
    fixedS_->setAccessibleName("Fixed s");
    fixedS_->setToolTip("The s the fit keeps; no unit, above 0 (1 for intact rock)");
    LinkToGuide(*fixedS_, "fixed-s", fixedS_->toolTip());
    fixedS_->setGeometry(UnitsRect(1800, 1380, 1200, kBoxHeight));
    fixedCaption->setBuddy(fixedS_);
    KeepWholeTextAtHand(*fixedS_);
    sFree_ = new QCheckBox("s free (needs σci known)", group);
    sFree_->setAccessibleName("s free");
    sFree_->setToolTip("σ1 depends on σci, m and s only through m·σci and s·σci²: s can be fitted only with σci held");
    sFree_->setGeometry(UnitsRect(3120, 1395, 3600, 270));
    // Off until σci is known, as the toggle handler in the constructor keeps it.
    sFree_->setEnabled(false);
    return top + 2040;
}

void FitWindow::stressUnitChanged()
{
    if (knownUcs_) {
        // The known sigma-ci converts from what was typed in it, as the main window's boxes do.
        if (ConvertedStressText(typedUcs_.text, typedUcs_.unit, unit_) != knownUcs_->text().toStdString())
            typedUcs_ = {knownUcs_->text().toStdString(), unit_};
        // Keeps textChanged from overwriting the record with the converted text and from fitting a
        // second time; refresh below fits once.
        const QSignalBlocker quiet(knownUcs_);
        WriteBoxText(*knownUcs_, QString::fromStdString(ConvertedStressText(typedUcs_.text, typedUcs_.unit,
                                                                            document_.stressUnit())));
    }
    // Only now, since the comparison above needs the unit the box was in.
    unit_ = document_.stressUnit();
    showStressUnit();
    refresh();
}

// Renames the unit of every stress row, the known sigma-ci box and the plot's axis after the
// chart's unit.
void FitWindow::showStressUnit()
{
    const QString unit = QString::fromUtf8(StressUnitName(unit_));
    // stressRows_ holds the rows whose unit was MPa when built.
    for (const StressRow& row : stressRows_) {
        row.unit->setText(unit);
        row.box->setAccessibleName(QString("%1 (%2)").arg(row.caption, unit));
    }
    if (knownUcs_) {
        knownUcs_->setAccessibleName(QString("Known σci (%1)").arg(unit));
        const QString hint = QString("The σci the fit holds, in %1; above 0").arg(unit);
        SetOwnToolTip(*knownUcs_, hint);
        LinkToGuide(*knownUcs_, "fit-windows", hint);
    }
    residualPlot_->setUnitName(unit);
}

int FitWindow::buildResults(int top)
{
    // The column heads of the spreads.
    const std::pair<const char*, QRect> heads[] = {
        {"SE", UnitsRect(kErrorLeft, top, kErrorWidth, 270)},
        {"95 % interval", UnitsRect(kIntervalLeft, top, kIntervalWidth, 270)}};
    for (const auto& [text, place] : heads) {
        auto* head = new QLabel(text, this);
        head->setGeometry(place);
        head->setAlignment(Qt::AlignCenter);
        head->setFont(ArialFont(8.25, true));
    }
    // The rows start below the 270-high heads, 30 units clear of them.
    top += 300;
    for (const ResultRow& row : ResultRows(criterion_)) {
        auto* caption = new QLabel(row.caption, this);
        caption->setGeometry(UnitsRect(kMargin, top, 2520, kBoxHeight));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setGeometry(UnitsRect(kValueLeft, top, kValueWidth, kBoxHeight));
        const QString unit = QString::fromUtf8(row.unit);
        box->setAccessibleName(unit.isEmpty() ? QString(row.caption) : QString("%1 (%2)").arg(row.caption, unit));
        caption->setBuddy(box);
        if (row.which == Result::StandardError)
            box->setToolTip("A line through two points has none");
        if (row.which == Result::R2 && criterion_ == Criterion::HoekBrown)
            box->setToolTip("Of σ1 against the fitted curve, for either method");
        if (row.which == Result::LinearR2)
            box->setToolTip("Of the straight line of (σ1 − σ3)² on σ3; only the linear regression has one");
        KeepWholeTextAtHand(*box);
        // results_ is keyed by Result, so showResult and showRefusal reach each value box through
        // it.
        results_[row.which] = box;
        if (!unit.isEmpty()) {
            auto* unitLabel = new QLabel(unit, this);
            unitLabel->setGeometry(UnitsRect(kUnitLeft, top, kErrorLeft - kUnitLeft - 60, kBoxHeight));
            unitLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // "MPa" marks a stress; the label is renamed to the chart's unit by showStressUnit.
            if (unit == "MPa")
                stressRows_.push_back({unitLabel, box, row.caption});
        }
        // Only fitted values get a standard error and an interval box; standardError() and
        // interval() return null for the others.
        if (row.spread) {
            auto* error = new QLineEdit(this);
            error->setReadOnly(true);
            error->setAccessibleName(QString("%1 standard error").arg(row.caption));
            error->setGeometry(UnitsRect(kErrorLeft, top, kErrorWidth, kBoxHeight));
            KeepWholeTextAtHand(*error);
            standardErrors_[row.which] = error;
            auto* interval = new QLineEdit(this);
            interval->setReadOnly(true);
            interval->setAccessibleName(QString("%1 95 % interval").arg(row.caption));
            interval->setGeometry(UnitsRect(kIntervalLeft, top, kIntervalWidth, kBoxHeight));
            KeepWholeTextAtHand(*interval);
            intervals_[row.which] = interval;
        }
        // Rows are 345 apart and 300 high, leaving a 45 gap.
        top += kRowHeight;
    }

    // Read-only, selectable, wrapping labels, stacked 270 apart below the rows.
    auto label = [this](const char* name, int labelTop, int height) {
        auto* text = new QLabel(this);
        text->setAccessibleName(name);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setGeometry(UnitsRect(kMargin, labelTop, kLeftWidth, height));
        return text;
    };
    leftOut_ = label("Lines left out", top + 45, 270);
    leftOutByChoice_ = label("Tests left out by choice", top + 315, 270);
    outliers_ = label("Tests flagged", top + 585, 270);
    outliers_->setStyleSheet(QString("QLabel { color: %1; }").arg(CssColour(kRefusalRed)));
    refusal_ = label("Why the points cannot be fitted", top + 855, 480);
    // 480 high, so a refusal can wrap onto a second line.
    refusal_->setStyleSheet(QString("QLabel { color: %1; }").arg(CssColour(kRefusalRed)));
    // In the refusal's place while a fit runs: there is none to give yet.
    progress_ = new QProgressBar(this);
    progress_->setAccessibleName("Fit in progress");
    progress_->setRange(0, 100);
    // 7380 wide, from 120 to 7500, leaving a 120 gap before Stop at 7620.
    progress_->setGeometry(UnitsRect(kMargin, top + 855, kLeftWidth - 1200 - kMargin, kBoxHeight));
    progress_->hide();
    stop_ = new QPushButton("Stop", this);
    stop_->setAccessibleName("Stop the fit");
    stop_->setGeometry(UnitsRect(kMargin + kLeftWidth - 1200, top + 855, 1200, kBoxHeight));
    stop_->hide();
    progressTimer_ = new QTimer(this);
    // Polls work_.progress(), a fraction of the main fit's evaluations, every 100 ms, scaled to
    // the bar's 0–100 range.
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, [this] { progress_->setValue(int(100 * work_.progress())); });
    // The refusal ends at top + 1335, leaving 30 before the options.
    return top + 1365;
}

int FitWindow::buildOptions(int top)
{
    bands_ = new QCheckBox("Show 95 % bands", this);
    bands_->setAccessibleName("Show 95 % bands");
    bands_->setToolTip("\"Use and plot\" also draws the confidence band of the envelope and the prediction band\n"
                       "of a new test, dashed in the pen's colour, across the tests' σ3 range");
    bands_->setGeometry(UnitsRect(kMargin, top, 3000, 270));
    eachType_ = new QCheckBox("Fit each type separately", this);
    eachType_->setAccessibleName("Fit each type separately");
    eachType_->setGeometry(UnitsRect(kMargin + 3300, top, 4000, 270));

    auto* group = new QGroupBox("Lower bound", this);
    group->setAccessibleName("Lower bound");
    group->setToolTip("The criterion fitted to the lower 95 % prediction limit across the tests' σ3 range");
    // The group starts 360 below the two boxes, which are 270 high.
    group->setGeometry(UnitsRect(kMargin, top + 360, kLeftWidth, 720));
    lowerBound_ = new QLineEdit(group);
    lowerBound_->setReadOnly(true);
    lowerBound_->setAccessibleName("Lower bound values");
    // Ends at 240 + 6300 = 6540, 180 short of the Use button at 6720.
    lowerBound_->setGeometry(UnitsRect(240, 300, kLeftWidth - 2400, kBoxHeight));
    KeepWholeTextAtHand(*lowerBound_);
    useLowerBound_ = new QPushButton("Use", group);
    useLowerBound_->setAccessibleName("Use lower bound");
    useLowerBound_->setFont(ArialFont(9, true));
    useLowerBound_->setStyleSheet(
        ColouredButtonStyle(criterion_ == Criterion::MohrCoulomb ? kMohrCoulombPanel : kHoekBrownPanel));
    // In the group's own coordinates: 6720 to 8460, 240 short of its right edge.
    useLowerBound_->setGeometry(UnitsRect(kLeftWidth - 1980, 240, 1740, 420));
    return top + 1200;
}

void FitWindow::buildButtons(int top)
{
    const QColor colour = criterion_ == Criterion::MohrCoulomb ? kMohrCoulombPanel : kHoekBrownPanel;
    const QString style = ColouredButtonStyle(colour);
    // style is captured by reference, so make is only called while this method runs.
    auto make = [this, &style, top](const char* caption, int left) {
        auto* button = new QPushButton(caption, this);
        button->setFont(ArialFont(9, true));
        button->setStyleSheet(style);
        button->setAccessibleName(caption);
        button->setGeometry(UnitsRect(left, top, kButtonWidth, 450));
        return button;
    };
    // The commands first, the Close button last at the right, as dialogs place theirs.
    use_ = make("Use", kMargin);
    useAndPlot_ = make("Use and plot", kMargin + kButtonWidth + kButtonGap);
    // At 13320 − 120 − 1740 = 11460, the right column's right edge.
    addCloseButton(UnitsRect(kWidth - kMargin - kButtonWidth, top, kButtonWidth, 450));
}

int FitWindow::buildTests(int top)
{
    auto* title = new QLabel("Residuals (click a test to leave it out)", this);
    title->setGeometry(UnitsRect(kRightLeft, top, kRightWidth, 270));
    residualPlot_ = new ResidualPlot(this);
    residualPlot_->setGeometry(UnitsRect(kRightLeft, top + 300, kRightWidth, 2700));
    auto* listTitle = new QLabel("Tests in the fit (untick to leave one out)", this);
    listTitle->setGeometry(UnitsRect(kRightLeft, top + 3090, kRightWidth, 270));
    tests_ = new QListWidget(this);
    tests_->setAccessibleName("Tests in the fit");
    tests_->setGeometry(UnitsRect(kRightLeft, top + 3390, kRightWidth, 2250));
    listTitle->setBuddy(tests_);
    // Four type rows of 630 each follow the list, which ends at top + 5640.
    buildTypeRows(top + 5760);
    return top + 5760 + 4 * 630;
}

// A result label and a "Use and plot" button for each of the four types, hidden until showTypeRows
// shows the rows with a fit.
void FitWindow::buildTypeRows(int top)
{
    for (const PointType type : {PointType::I, PointType::B, PointType::F, PointType::Other}) {
        TypeRow row;
        row.result = new QLabel(this);
        row.result->setFont(ArialFont(7.5));
        row.result->setAccessibleName(QString("Fit of type %1").arg(TypeLetter(type)));
        row.result->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        row.result->setWordWrap(true);
        row.result->setGeometry(UnitsRect(kRightLeft, top, kRightWidth - 1680, 600));
        row.useAndPlot = new QPushButton("Use and plot", this);
        row.useAndPlot->setAccessibleName(QString("Use and plot type %1").arg(TypeLetter(type)));
        row.useAndPlot->setFont(ArialFont(8.25, true));
        row.useAndPlot->setStyleSheet(ColouredButtonStyle(TypeButtonColour(type)));
        row.useAndPlot->setGeometry(UnitsRect(kRightLeft + kRightWidth - 1600, top, 1600, 420));
        row.result->hide();
        row.useAndPlot->hide();
        // Plots the shown fit of this type in the colour list's closest entry; a refusal for the
        // type does nothing, and its button is disabled then anyway.
        connect(row.useAndPlot, &QPushButton::clicked, this, [this, type] {
            if (!shown_)
                return;
            for (const auto& [fitted, fit] : shown_->typeFits) {
                if (fitted != type)
                    continue;
                if (const auto* mc = std::get_if<MohrCoulombFit>(&fit))
                    document_.useAndPlotInColour(*mc, TypeColourName(type));
                else if (const auto* hb = std::get_if<HoekBrownFit>(&fit))
                    document_.useAndPlotInColour(*hb, TypeColourName(type));
            }
        });
        // Every type is put in here, so typeResult and typeUseAndPlotButton can look it up with
        // at().
        typeRows_[type] = row;
        top += 630;
    }
}

QLineEdit* FitWindow::standardError(Result which) const
{
    const auto found = standardErrors_.find(which);
    return found == standardErrors_.end() ? nullptr : found->second;
}

QLineEdit* FitWindow::interval(Result which) const
{
    const auto found = intervals_.find(which);
    return found == intervals_.end() ? nullptr : found->second;
}

QLabel* FitWindow::typeResult(PointType type) const
{
    return typeRows_.at(type).result;
}

QPushButton* FitWindow::typeUseAndPlotButton(PointType type) const
{
    return typeRows_.at(type).useAndPlot;
}

void FitWindow::showEvent(QShowEvent* event)
{
    // refresh returns at once while the window is hidden, so the choices made meanwhile are fitted
    // on each showing.
    refresh();
    QWidget::showEvent(event);
}

FitCriterion FitWindow::fitCriterion() const
{
    // The document keeps the lines left out per criterion under this key.
    return criterion_ == Criterion::MohrCoulomb ? FitCriterion::MohrCoulomb : FitCriterion::HoekBrown;
}

PointTypes FitWindow::chosenTypes() const
{
    return types_->chosen();
}

// Only for Hoek-Brown windows: the method, sigma-ci and s widgets it reads are built only there.
HoekBrownOptions FitWindow::chosenOptions() const
{
    // A text that is not a number is refused by the fit as any value not above 0 is.
    auto number = [](const QLineEdit* box) {
        try {
            return StrictNumber(box->text().toStdString());
        } catch (const NumericError&) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    };
    HoekBrownOptions options;
    options.method = leastSquares_->isChecked() ? HoekBrownMethod::LeastSquares : HoekBrownMethod::LinearRegression;
    // Left at its default unless σci is known, and NaN then when the box holds no number.
    if (ucsKnown_->isChecked())
        options.heldUcs = number(knownUcs_);
    // Free s clears the fixed value; otherwise the box's number, or NaN, is the s the fit keeps.
    if (sFree_->isChecked())
        options.fixedS.reset();
    else
        options.fixedS = number(fixedS_);
    return options;
}

// Folds the criterion's FitOutcome, a fit or a Message, into AnyFit; options are ignored for
// Mohr-Coulomb.
FitWindow::AnyFit FitWindow::FitOf(const SelectedPoints& points, Criterion criterion, const HoekBrownOptions& options)
{
    if (criterion == Criterion::MohrCoulomb) {
        FitOutcome<MohrCoulombFit> outcome = FitMohrCoulomb(points);
        if (auto* fit = std::get_if<MohrCoulombFit>(&outcome))
            return std::move(*fit);
        return std::get<Message>(outcome);
    }
    FitOutcome<HoekBrownFit> outcome = FitHoekBrown(points, options);
    if (auto* fit = std::get_if<HoekBrownFit>(&outcome))
        return std::move(*fit);
    return std::get<Message>(outcome);
}

void FitWindow::refresh()
{
    if (!isVisible())
        return;
    // Dropped first, so that the Use buttons do not act on a fit of old choices while the new one
    // runs.
    shown_.reset();
    Request request;
    request.criterion = criterion_;
    request.types = chosenTypes();
    if (criterion_ == Criterion::HoekBrown) {
        request.options = chosenOptions();
        // The bootstrap is asked for only when its box is ticked and least squares is chosen.
        request.bootstrap = bootstrap_->isChecked() && leastSquares_->isChecked();
    }
    // A copy of the document's lines left out for this criterion, taken now with the other
    // choices.
    request.leftOut = document_.fitLeftOut(fitCriterion());
    request.eachType = eachType_->isChecked();
    // The work takes the points and the choices as they are now; the points are shared, not
    // copied, and stay read while the document may change its text.
    std::function<Outcome(WorkControl&)> fit = [points = document_.points(), request](WorkControl& control) {
        return Fitted(*points, request, control);
    };
    // Below 2000 points the work runs on the window's thread.
    const bool small = document_.points()->points.size() < kSmallFit;
    // A false return puts the window in its running state; showOutcome takes it out again when the
    // outcome arrives.
    if (!work_.start<Outcome>(std::move(fit), [this](Outcome outcome) { showOutcome(std::move(outcome)); }, small))
        showRunning(true);
}

// Reads only its arguments, not the window, so it can run away from the window's thread.
FitWindow::Outcome FitWindow::Fitted(const ParsedPoints& points, Request request, WorkControl& control)
{
    const SelectedPoints selected = SelectPoints(points, request.types, request.leftOut);
    Outcome outcome{LeftOutText(selected.leftOut), LeftOutByChoiceText(LinesOf(selected.leftOutByChoice)), {}, Message{}, {}, {}, {}};
    // The tests left out by choice plus the selected ones, sorted by line: left out 5 with
    // selected 3 and 7 lists 3, 5, 7, so an unticked test keeps its place.
    outcome.tests = selected.leftOutByChoice;
    for (std::size_t i = 0; i < selected.count(); ++i)
        outcome.tests.push_back(TestPoint{selected.sig1[i], selected.sig3[i], selected.types[i], selected.lines[i]});
    std::sort(outcome.tests.begin(), outcome.tests.end(), [](const TestPoint& a, const TestPoint& b) { return a.line < b.line; });

    // The main fit tells its progress by the solver's evaluations; the others only heed a stop.
    HoekBrownOptions options = request.options;
    // At least 1, so a maxEvaluations of 0 or less never divides by zero; 500 evaluations of 2000
    // show 25 on the bar.
    const int budget = std::max(1, options.maxEvaluations);
    options.proceed = [&control, budget](int evaluations) {
        control.setProgress(double(evaluations) / budget);
        return !control.cancelled();
    };
    outcome.fit = FitOf(selected, request.criterion, options);
    // Both lambdas hold control by reference, so options must not outlive this call.
    options.proceed = [&control](int) { return !control.cancelled(); };

    // The bands the window draws and bounds: by the delta method, or by the bootstrap where it
    // is chosen for a least-squares fit.
    if (const auto* mc = std::get_if<MohrCoulombFit>(&outcome.fit)) {
        outcome.bands = BandsOf(mc->curve);
    } else if (const auto* hb = std::get_if<HoekBrownFit>(&outcome.fit)) {
        if (request.bootstrap) {
            // When the bootstrap fails its message becomes the lower bound and the bands stay
            // empty, so the step below is skipped and the message is what the window shows.
            auto bands = BootstrapBands(selected, options, *hb, BootstrapOptions{kBootstrapSeed, kBootstrapResamples});
            if (auto* found = std::get_if<std::vector<BandPoint>>(&bands))
                outcome.bands = std::move(*found);
            else
                outcome.lowerBound = std::get<Message>(bands);
        } else {
            outcome.bands = BandsOf(hb->curve);
        }
    }
    // Without bands lowerBound stays empty, which showLowerBound reads as no degrees of freedom
    // for a prediction band.
    if (!outcome.bands.empty()) {
        if (request.criterion == Criterion::MohrCoulomb) {
            FitOutcome<MohrCoulombFit> lower = LowerBoundMohrCoulomb(outcome.bands);
            // std::visit turns the fit or the Message into AnyFit.
            outcome.lowerBound = std::visit([](auto&& value) -> AnyFit { return std::move(value); }, std::move(lower));
        } else {
            FitOutcome<HoekBrownFit> lower = LowerBoundHoekBrown(outcome.bands, options);
            outcome.lowerBound = std::visit([](auto&& value) -> AnyFit { return std::move(value); }, std::move(lower));
        }
    }

    // Every type present, fitted apart with the window's method and the tests left out.
    if (request.eachType)
        for (const PointType type : TypesPresent(points)) {
            // One type true, in the aggregate's order I, B, F, Other.
            PointTypes only{type == PointType::I, type == PointType::B, type == PointType::F, type == PointType::Other};
            // Every type found in the points is fitted, whatever types are chosen, with the same
            // lines left out and the same options.
            outcome.typeFits.emplace_back(type, FitOf(SelectPoints(points, only, request.leftOut), request.criterion, options));
        }
    return outcome;
}

void FitWindow::showOutcome(Outcome outcome)
{
    showRunning(false);
    leftOut_->setText(QString::fromStdString(outcome.leftOut));
    leftOutByChoice_->setText(QString::fromStdString(outcome.leftOutByChoice));
    std::vector<Residual> residuals;
    // A refusal empties the boxes and leaves no residuals, so the flag line, plot and ticks show
    // none.
    if (const auto* refusal = std::get_if<Message>(&outcome.fit)) {
        showRefusal(*refusal);
    } else if (const auto* mc = std::get_if<MohrCoulombFit>(&outcome.fit)) {
        showFit(*mc);
        residuals = mc->residuals;
    } else {
        const auto& hb = std::get<HoekBrownFit>(outcome.fit);
        showFit(hb);
        residuals = hb.residuals;
    }
    QStringList flagged;
    for (const Residual& residual : residuals)
        if (residual.flagged)
            flagged << QString("line %1 (t = %2)").arg(qulonglong(residual.line)).arg(ReadableFitValue(RoundTo(*residual.studentized(), 2)));
    outliers_->setText(flagged.isEmpty() ? QString() : QString::fromUtf8("Flagged, |t| > 3: ") + flagged.join(", "));
    showTests(outcome.tests, residuals);
    residualPlot_->setResiduals(std::move(residuals));
    // A refused fit leaves the lower-bound box empty rather than explaining a missing bound.
    showLowerBound(outcome.lowerBound, !std::holds_alternative<Message>(outcome.fit));
    showTypeRows(outcome.typeFits);
    // Kept last, after its parts have been shown; the Use buttons read it.
    shown_ = std::move(outcome);
}

void FitWindow::showRunning(bool running)
{
    if (running) {
        // Old values come off at once, so none shows beside a running fit.
        for (auto* boxes : {&results_, &standardErrors_, &intervals_})
            for (const auto& [which, box] : *boxes)
                box->clear();
        refusal_->clear();
        progress_->setValue(0);
        progressTimer_->start();
    } else {
        progressTimer_->stop();
    }
    progress_->setVisible(running);
    stop_->setVisible(running);
    use_->setEnabled(!running);
    useAndPlot_->setEnabled(!running);
    // Only turned off here: showLowerBound turns it on again if the new fit has a bound.
    if (running)
        useLowerBound_->setEnabled(false);
}

// "Stop": the running fit is given up; any choice starts a new one.
void FitWindow::stop()
{
    work_.cancel();
    showRunning(false);
    refusal_->setText("Fit stopped");
    // showRunning(false) has just enabled these; they go off again, since there is no fit to use
    // until a choice starts another.
    use_->setEnabled(false);
    useAndPlot_->setEnabled(false);
}

void FitWindow::showFit(const MohrCoulombFit& fit)
{
    refusal_->clear();
    showResult(Result::Points, QString::number(qulonglong(fit.points)));
    showResult(Result::Strength, FitValueBoxText(fit.strength));
    showResult(Result::Factor, FitValueBoxText(fit.factor));
    showResult(Result::Cohesion, QString::fromStdString(NumberText(fit.angles.cohesion)));
    showResult(Result::FrictionAngle, QString::fromStdString(NumberText(fit.angles.frictionAngle)));
    showResult(Result::R2, FitValueBoxText(fit.r2));
    // A line through two points has no standard error; the box says so by standing disabled.
    showResult(Result::StandardError, fit.standardError ? FitValueBoxText(*fit.standardError) : QString());
    results_.at(Result::StandardError)->setEnabled(fit.standardError.has_value());
    showSpread(Result::Strength, fit.strengthSpread);
    showSpread(Result::Factor, fit.factorSpread);
    showSpread(Result::Cohesion, fit.cohesionSpread);
    showSpread(Result::FrictionAngle, fit.frictionAngleSpread);
}

void FitWindow::showFit(const HoekBrownFit& fit)
{
    refusal_->clear();
    showResult(Result::Points, QString::number(qulonglong(fit.points)));
    showResult(Result::Ucs, FitValueBoxText(fit.ucs));
    showResult(Result::M, FitValueBoxText(fit.m));
    showResult(Result::S, FitValueBoxText(fit.s));
    showResult(Result::R2, FitValueBoxText(fit.r2));
    showResult(Result::LinearR2, fit.linearR2 ? FitValueBoxText(*fit.linearR2) : QString());
    // Enabled only when the fit gives a linear r².
    results_.at(Result::LinearR2)->setEnabled(fit.linearR2.has_value());
    // sigma-ci held, or s fixed, shows its spread boxes disabled.
    showSpread(Result::Ucs, fit.ucsSpread, !fit.ucsHeld);
    showSpread(Result::M, fit.mSpread);
    showSpread(Result::S, fit.sSpread, fit.sFitted);
}

// A held or fixed value was not fitted and has no spread; a fitted one without degrees of
// freedom has none either, and its boxes stand empty but enabled.
void FitWindow::showSpread(Result which, const std::optional<Spread>& spread, bool fitted)
{
    QLineEdit* error = standardErrors_.at(which);
    QLineEdit* range = intervals_.at(which);
    // Disabled only for a value that was held; a fitted one without a spread stays enabled and
    // empty.
    error->setEnabled(fitted);
    range->setEnabled(fitted);
    WriteBoxText(*error, spread ? FitValueBoxText(spread->standardError) : QString());
    // Gives "low to high", such as "12.1 to 15.8".
    WriteBoxText(*range, spread ? QString("%1 to %2").arg(ReadableFitValue(spread->low), ReadableFitValue(spread->high)) : QString());
    // Held: "Held, not fitted"; fitted without a spread: "No degrees of freedom left"; fitted with
    // one: no tooltip.
    const QString why = !fitted ? QString("Held, not fitted") : spread ? QString() : QString("No degrees of freedom left");
    error->setToolTip(why);
    range->setToolTip(why);
}

void FitWindow::showResult(Result which, const QString& text)
{
    WriteBoxText(*results_.at(which), text);
}

void FitWindow::showRefusal(const Message& refusal)
{
    for (auto* boxes : {&results_, &standardErrors_, &intervals_})
        for (const auto& [which, box] : *boxes) {
            box->clear();
            // Enabled again, so no box stays disabled from an earlier fit's standard error, linear
            // r² or held value.
            box->setEnabled(true);
        }
    refusal_->setText(QString::fromStdString(refusal.text));
}

// Every test of the chosen types, in the order of its lines, ticked while it is fitted.
void FitWindow::showTests(const std::vector<TestPoint>& all, const std::vector<Residual>& residuals)
{
    // Without this, clear() and setCheckState would fire itemChanged, and leaveOutUnticked would
    // change the document and fit again.
    const QSignalBlocker quiet(tests_);
    // Kept by position, so after the rebuild the same row is current while the list is still that
    // long.
    const int current = tests_->currentRow();
    tests_->clear();
    for (const TestPoint& point : all) {
        QString text = QString("Line %1: σ1 %2, σ3 %3, %4")
                           .arg(qulonglong(point.line))
                           .arg(ReadableFitValue(point.sig1), ReadableFitValue(point.sig3), TypeLetter(point.type));
        const auto residual = std::find_if(residuals.begin(), residuals.end(),
                                           [&point](const Residual& r) { return r.line == point.line; });
        if (residual != residuals.end() && residual->flagged)
            text += QString(" (flagged, t = %1)").arg(ReadableFitValue(RoundTo(*residual->studentized(), 2)));
        auto* item = new QListWidgetItem(text, tests_);
        // The line is stored in the item for leaveOutUnticked to read back.
        item->setData(Qt::UserRole, qulonglong(point.line));
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // binary_search needs the document's list of lines in ascending order.
        const bool leftOut = std::binary_search(document_.fitLeftOut(fitCriterion()).begin(),
                                                document_.fitLeftOut(fitCriterion()).end(), point.line);
        item->setCheckState(leftOut ? Qt::Unchecked : Qt::Checked);
    }
    if (current >= 0 && current < tests_->count())
        tests_->setCurrentRow(current);
}

// A fit without bands has no lower bound; a refused fit has nothing to say of one.
void FitWindow::showLowerBound(const std::optional<AnyFit>& lowerBound, bool fitted)
{
    // Off unless a lower bound fit is found below.
    useLowerBound_->setEnabled(false);
    if (!lowerBound) {
        WriteBoxText(*lowerBound_, fitted ? QString("none: no degrees of freedom left for a prediction band") : QString());
        return;
    }
    if (const auto* refusal = std::get_if<Message>(&*lowerBound)) {
        WriteBoxText(*lowerBound_, QString("none: ") + QString::fromStdString(refusal->text));
        return;
    }
    useLowerBound_->setEnabled(true);
    if (const auto* mc = std::get_if<MohrCoulombFit>(&*lowerBound))
        WriteBoxText(*lowerBound_, FitSummary(*mc, document_.stressUnit()));
    else
        WriteBoxText(*lowerBound_, FitSummary(std::get<HoekBrownFit>(*lowerBound), document_.stressUnit()));
}

// With "each type" off the list is empty and every row stays hidden; otherwise each fitted type
// reads like "b: UCS 50, m 10, s 1, r² 0.95, 12 tests", or "b: " with its refusal.
void FitWindow::showTypeRows(const std::vector<std::pair<PointType, AnyFit>>& fits)
{
    for (auto& [type, row] : typeRows_) {
        row.result->hide();
        row.useAndPlot->hide();
    }
    for (const auto& [type, fit] : fits) {
        const TypeRow& row = typeRows_.at(type);
        QString text = QString("%1: ").arg(TypeLetter(type));
        if (const auto* refusal = std::get_if<Message>(&fit))
            text += QString::fromStdString(refusal->text);
        else if (const auto* mc = std::get_if<MohrCoulombFit>(&fit))
            text += FitSummary(*mc, document_.stressUnit()) + QString(", r² %1, %2 tests").arg(FitValueBoxText(mc->r2)).arg(qulonglong(mc->points));
        else {
            const auto& hb = std::get<HoekBrownFit>(fit);
            text += FitSummary(hb, document_.stressUnit()) + QString(", r² %1, %2 tests").arg(FitValueBoxText(hb.r2)).arg(qulonglong(hb.points));
        }
        row.result->setText(text);
        // A refused type's button shows but stays disabled.
        row.useAndPlot->setEnabled(!std::holds_alternative<Message>(fit));
        row.result->show();
        row.useAndPlot->show();
    }
}

// Flips one line: left out if fitted, fitted again if left out; then fits again.
void FitWindow::toggleTest(std::size_t line)
{
    std::vector<std::size_t> lines = document_.fitLeftOut(fitCriterion());
    const auto found = std::find(lines.begin(), lines.end(), line);
    if (found == lines.end())
        lines.push_back(line);
    else
        lines.erase(found);
    document_.setFitLeftOut(fitCriterion(), std::move(lines));
    refresh();
}

// The list's ticks as the lines left out, those of types not shown kept as they were.
void FitWindow::leaveOutUnticked()
{
    std::vector<std::size_t> lines = document_.fitLeftOut(fitCriterion());
    for (int row = 0; row < tests_->count(); ++row) {
        const QListWidgetItem* item = tests_->item(row);
        const std::size_t line = item->data(Qt::UserRole).toULongLong();
        // Each listed line is removed in all its copies and added once if unticked, so no
        // duplicate arises. Left out {4, 9} with 4 ticked and 6 unticked in the list gives {9, 6}.
        lines.erase(std::remove(lines.begin(), lines.end(), line), lines.end());
        if (item->checkState() == Qt::Unchecked)
            lines.push_back(line);
    }
    document_.setFitLeftOut(fitCriterion(), std::move(lines));
    refresh();
}

// Takes the mean over the same selection as the fit: the chosen types without the lines left out.
void FitWindow::fillMeanUniaxial()
{
    if (const auto mean = MeanUniaxialStrength(
            SelectPoints(*document_.points(), chosenTypes(), document_.fitLeftOut(fitCriterion()))))
        knownUcs_->setText(FitValueBoxText(*mean));
    else
        refusal_->setText(QString::fromUtf8("no uniaxial test (σ3 = 0) among the points chosen"));
}

void FitWindow::use(bool plot)
{
    // The fit shown belongs to the points and choices as they are now: each change fits again.
    if (shown_) {
        if (const auto* mc = std::get_if<MohrCoulombFit>(&shown_->fit)) {
            document_.useFit(*mc);
            if (plot) {
                document_.plotMohrCoulomb();
                // Bands are plotted only with "Use and plot", and only when "Show 95 % bands" is
                // ticked.
                if (bands_->isChecked())
                    document_.plotFitBands(BandLines(*mc, shown_->bands));
            }
            return;
        }
        if (const auto* hb = std::get_if<HoekBrownFit>(&shown_->fit)) {
            document_.useFit(*hb);
            if (plot) {
                document_.plotHoekBrown();
                if (bands_->isChecked())
                    document_.plotFitBands(BandLines(*hb, shown_->bands));
            }
            return;
        }
    }
    // A refusal: the document fits again and shows it as the command's message.
    if (criterion_ == Criterion::MohrCoulomb)
        document_.fitMohrCoulomb(chosenTypes());
    else
        document_.fitHoekBrown(chosenTypes(), chosenOptions());
}

} // namespace tq
