#include "ui/analysis/fit_window.h"

#include "core/document/chart_document.h"
#include "core/text/numeric_text.h"
#include "ui/common/box_text.h"
#include "ui/common/window_colours.h"
#include "ui/common/window_layout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <vector>

namespace tq {

namespace {

// The panel colours of the main window, so that each fit window reads as its criterion's.
using namespace window_colours;
const QColor kRefusalRed(160, 0, 0);

constexpr int kWidth = 5700;
constexpr int kMargin = 120;
constexpr int kRowHeight = 345;
constexpr int kBoxHeight = 300;
constexpr int kButtonWidth = 1740;
constexpr int kButtonGap = 120;
// Fits of fewer points take a few milliseconds whatever the method: they run on the window's
// thread.
constexpr std::size_t kSmallFit = 2000;

struct ResultRow {
    FitWindow::Result which;
    const char* caption;
    const char* unit; // may be empty
};

std::vector<ResultRow> ResultRows(FitWindow::Criterion criterion)
{
    using R = FitWindow::Result;
    if (criterion == FitWindow::Criterion::MohrCoulomb)
        return {
            {R::Points, "Points", ""},
            {R::Strength, "Rockmass strength", "MPa"},
            {R::Factor, "Strengthening factor", "tan(Saai)"},
            {R::Cohesion, "Cohesion of rockmass", "MPa"},
            {R::FrictionAngle, "Friction angle", "Degrees"},
            {R::R2, "r²", ""},
            {R::StandardError, "Standard error of σ1", "MPa"},
        };
    return {
        {R::Points, "Points", ""},
        {R::Ucs, "UCS", "MPa"},
        {R::M, "m", ""},
        {R::S, "s", ""},
        {R::R2, "r²", ""},
        {R::LinearR2, "r² linear", ""},
    };
}

QString Text(double value)
{
    return QString::fromStdString(FitValueText(value));
}

template <typename Fit>
std::variant<MohrCoulombFit, HoekBrownFit, Message> Either(FitOutcome<Fit> outcome)
{
    return std::visit([](auto&& value) -> std::variant<MohrCoulombFit, HoekBrownFit, Message> { return std::move(value); },
                      std::move(outcome));
}

} // namespace

FitWindow::FitWindow(Criterion criterion, ChartDocument& document, QWidget* parent)
    : AnalysisWindow(parent, criterion == Criterion::MohrCoulomb ? "frmFitMC" : "frmFitHB",
                     criterion == Criterion::MohrCoulomb ? "Fit Mohr-Coulomb to points" : "Fit Hoek-Brown to points"),
      criterion_(criterion), document_(document)
{
    const bool mohrCoulomb = criterion == Criterion::MohrCoulomb;
    const QColor colour = mohrCoulomb ? kMohrCoulombPanel : kHoekBrownPanel;
    auto* heading = new QLabel(mohrCoulomb ? "Mohr-Coulomb fit" : "Hoek-Brown fit", this);
    heading->setGeometry(UnitsRect(kMargin, kMargin, kWidth - 2 * kMargin, 330));
    heading->setFont(ArialFont(9.75, true));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(PanelStyle("QLabel", colour));

    int top = buildTypes(kMargin + 450);
    if (!mohrCoulomb)
        top = buildHoekBrownChoices(top);
    top = buildResults(top);
    buildButtons(top);
    setFixedSize(UnitsToPixels(kWidth), UnitsToPixels(top + 600));

    for (const auto& [type, box] : types_)
        connect(box, &QCheckBox::toggled, this, &FitWindow::refresh);
    if (!mohrCoulomb) {
        connect(leastSquares_, &QRadioButton::toggled, this, &FitWindow::refresh);
        connect(sFree_, &QCheckBox::toggled, this, [this](bool free) {
            fixedS_->setEnabled(!free);
            refresh();
        });
        connect(fixedS_, &QLineEdit::textChanged, this, &FitWindow::refresh);
    }
    connect(stop_, &QPushButton::clicked, this, &FitWindow::stop);
    connect(use_, &QPushButton::clicked, this, [this] { use(false); });
    connect(useAndPlot_, &QPushButton::clicked, this, [this] { use(true); });
}

int FitWindow::buildTypes(int top)
{
    auto* group = new QGroupBox("Point types", this);
    group->setAccessibleName("Point types");
    group->setGeometry(UnitsRect(kMargin, top, kWidth - 2 * kMargin, 660));
    const std::pair<PointType, const char*> types[] = {
        {PointType::I, "i"}, {PointType::B, "b"}, {PointType::F, "f"}, {PointType::Other, "other"}};
    int left = 240;
    for (const auto& [type, caption] : types) {
        auto* box = new QCheckBox(caption, group);
        box->setChecked(true);
        box->setAccessibleName(QString("Points of type %1").arg(caption));
        box->setGeometry(UnitsRect(left, 300, 1200, 270));
        types_[type] = box;
        left += 1290;
    }
    return top + 750;
}

int FitWindow::buildHoekBrownChoices(int top)
{
    auto* group = new QGroupBox("Method", this);
    group->setAccessibleName("Method");
    group->setGeometry(UnitsRect(kMargin, top, kWidth - 2 * kMargin, 1290));
    linear_ = new QRadioButton("Linear regression of (σ1 − σ3)² on σ3", group);
    linear_->setGeometry(UnitsRect(240, 300, 5000, 270));
    linear_->setAccessibleName("Linear regression");
    linear_->setChecked(true);
    leastSquares_ = new QRadioButton("Least squares on σ1", group);
    leastSquares_->setGeometry(UnitsRect(240, 600, 5000, 270));
    leastSquares_->setAccessibleName("Least squares on σ1");
    auto* methods = new QButtonGroup(group);
    methods->addButton(linear_);
    methods->addButton(leastSquares_);

    sFree_ = new QCheckBox("s free", group);
    sFree_->setAccessibleName("s free");
    sFree_->setGeometry(UnitsRect(240, 915, 1200, 270));
    auto* fixedCaption = new QLabel("fixed s", group);
    fixedCaption->setGeometry(UnitsRect(1680, 900, 900, kBoxHeight));
    fixedCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fixedS_ = new QLineEdit("1", group);
    fixedS_->setAccessibleName("Fixed s");
    fixedS_->setGeometry(UnitsRect(2700, 900, 900, kBoxHeight));
    fixedCaption->setBuddy(fixedS_);
    KeepWholeTextAtHand(*fixedS_);
    return top + 1380;
}

int FitWindow::buildResults(int top)
{
    for (const ResultRow& row : ResultRows(criterion_)) {
        auto* caption = new QLabel(row.caption, this);
        caption->setGeometry(UnitsRect(kMargin, top, 2520, kBoxHeight));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setGeometry(UnitsRect(2760, top, 1500, kBoxHeight));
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
        results_[row.which] = box;
        if (!unit.isEmpty()) {
            auto* unitLabel = new QLabel(unit, this);
            unitLabel->setGeometry(UnitsRect(4365, top, 1200, kBoxHeight));
            unitLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        top += kRowHeight;
    }

    leftOut_ = new QLabel(this);
    leftOut_->setAccessibleName("Lines left out");
    leftOut_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    leftOut_->setGeometry(UnitsRect(kMargin, top + 45, kWidth - 2 * kMargin, 270));
    refusal_ = new QLabel(this);
    refusal_->setAccessibleName("Why the points cannot be fitted");
    refusal_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    refusal_->setWordWrap(true);
    refusal_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    refusal_->setStyleSheet(QString("QLabel { color: %1; }").arg(CssColour(kRefusalRed)));
    refusal_->setGeometry(UnitsRect(kMargin, top + 330, kWidth - 2 * kMargin, 480));
    // In the refusal's place while a fit runs: there is none to give yet.
    progress_ = new QProgressBar(this);
    progress_->setAccessibleName("Fit in progress");
    progress_->setRange(0, 100);
    progress_->setGeometry(UnitsRect(kMargin, top + 330, kWidth - 3 * kMargin - 1200, kBoxHeight));
    progress_->hide();
    stop_ = new QPushButton("Stop", this);
    stop_->setAccessibleName("Stop the fit");
    stop_->setGeometry(UnitsRect(kWidth - kMargin - 1200, top + 330, 1200, kBoxHeight));
    stop_->hide();
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, [this] { progress_->setValue(int(100 * work_.progress())); });
    return top + 840;
}

void FitWindow::buildButtons(int top)
{
    const QColor colour = criterion_ == Criterion::MohrCoulomb ? kMohrCoulombPanel : kHoekBrownPanel;
    const QString style = ColouredButtonStyle(colour);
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
    addCloseButton(UnitsRect(kWidth - kMargin - kButtonWidth, top, kButtonWidth, 450));
}

void FitWindow::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

PointTypes FitWindow::chosenTypes() const
{
    return PointTypes{types_.at(PointType::I)->isChecked(), types_.at(PointType::B)->isChecked(),
                      types_.at(PointType::F)->isChecked(), types_.at(PointType::Other)->isChecked()};
}

HoekBrownOptions FitWindow::chosenOptions() const
{
    HoekBrownOptions options;
    options.method = leastSquares_->isChecked() ? HoekBrownMethod::LeastSquares : HoekBrownMethod::LinearRegression;
    if (sFree_->isChecked()) {
        options.fixedS.reset();
    } else {
        // A text that is not a number is refused by the fit as any s not above 0 is.
        try {
            options.fixedS = StrictNumber(fixedS_->text().toStdString());
        } catch (const NumericError&) {
            options.fixedS = std::numeric_limits<double>::quiet_NaN();
        }
    }
    return options;
}

void FitWindow::refresh()
{
    if (!isVisible())
        return;
    shown_.reset();
    // The work takes the points and the choices as they are now; the points are shared, not
    // copied, and stay read while the document may change its text.
    std::function<Outcome(WorkControl&)> fit = [points = document_.points(), types = chosenTypes(), criterion = criterion_,
                                                options = criterion_ == Criterion::HoekBrown ? chosenOptions() : HoekBrownOptions{}](
                                                   WorkControl& control) { return Fitted(*points, types, criterion, options, control); };
    const bool small = document_.points()->points.size() < kSmallFit;
    if (!work_.start<Outcome>(std::move(fit), [this](Outcome outcome) { showOutcome(std::move(outcome)); }, small))
        showRunning(true);
}

FitWindow::Outcome FitWindow::Fitted(const ParsedPoints& points, const PointTypes& types, Criterion criterion,
                                     HoekBrownOptions options, WorkControl& control)
{
    const SelectedPoints selected = SelectPoints(points, types);
    Outcome outcome{LeftOutText(selected.leftOut), Message{}};
    if (criterion == Criterion::MohrCoulomb) {
        outcome.fit = Either(FitMohrCoulomb(selected));
        return outcome;
    }
    const int budget = std::max(1, options.maxEvaluations);
    options.proceed = [&control, budget](int evaluations) {
        control.setProgress(double(evaluations) / budget);
        return !control.cancelled();
    };
    outcome.fit = Either(FitHoekBrown(selected, options));
    return outcome;
}

void FitWindow::showOutcome(Outcome outcome)
{
    showRunning(false);
    leftOut_->setText(QString::fromStdString(outcome.leftOut));
    if (const auto* refusal = std::get_if<Message>(&outcome.fit))
        showRefusal(*refusal);
    else if (const auto* mohrCoulomb = std::get_if<MohrCoulombFit>(&outcome.fit))
        showFit(*mohrCoulomb);
    else
        showFit(std::get<HoekBrownFit>(outcome.fit));
    shown_ = std::move(outcome.fit);
}

void FitWindow::showRunning(bool running)
{
    if (running) {
        for (const auto& [which, box] : results_)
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
}

// "Stop": the running fit is given up; any choice starts a new one.
void FitWindow::stop()
{
    work_.cancel();
    showRunning(false);
    refusal_->setText("Fit stopped");
    use_->setEnabled(false);
    useAndPlot_->setEnabled(false);
}

void FitWindow::showFit(const MohrCoulombFit& fit)
{
    refusal_->clear();
    showResult(Result::Points, QString::number(qulonglong(fit.points)));
    showResult(Result::Strength, Text(fit.strength));
    showResult(Result::Factor, Text(fit.factor));
    showResult(Result::Cohesion, QString::fromStdString(NumberText(fit.angles.cohesion)));
    showResult(Result::FrictionAngle, QString::fromStdString(NumberText(fit.angles.frictionAngle)));
    showResult(Result::R2, Text(fit.r2));
    // A line through two points has no standard error; the box says so by standing disabled.
    showResult(Result::StandardError, fit.standardError ? Text(*fit.standardError) : QString());
    results_.at(Result::StandardError)->setEnabled(fit.standardError.has_value());
}

void FitWindow::showFit(const HoekBrownFit& fit)
{
    refusal_->clear();
    showResult(Result::Points, QString::number(qulonglong(fit.points)));
    showResult(Result::Ucs, Text(fit.ucs));
    showResult(Result::M, Text(fit.m));
    showResult(Result::S, Text(fit.s));
    showResult(Result::R2, Text(fit.r2));
    showResult(Result::LinearR2, fit.linearR2 ? Text(*fit.linearR2) : QString());
    results_.at(Result::LinearR2)->setEnabled(fit.linearR2.has_value());
}

void FitWindow::showResult(Result which, const QString& text)
{
    WriteBoxText(*results_.at(which), text);
}

void FitWindow::showRefusal(const Message& refusal)
{
    for (const auto& [which, box] : results_) {
        box->clear();
        box->setEnabled(true);
    }
    refusal_->setText(QString::fromStdString(refusal.text));
}

void FitWindow::use(bool plot)
{
    // The fit shown belongs to the points and choices as they are now: each change fits again.
    if (shown_ && std::holds_alternative<MohrCoulombFit>(*shown_)) {
        document_.useFit(std::get<MohrCoulombFit>(*shown_));
        if (plot)
            document_.plotMohrCoulomb();
        return;
    }
    if (shown_ && std::holds_alternative<HoekBrownFit>(*shown_)) {
        document_.useFit(std::get<HoekBrownFit>(*shown_));
        if (plot)
            document_.plotHoekBrown();
        return;
    }
    // A refusal: the document fits again and shows it as the command's message.
    if (criterion_ == Criterion::MohrCoulomb) {
        if (const auto fit = document_.fitMohrCoulomb(chosenTypes())) {
            document_.useFit(*fit);
            if (plot)
                document_.plotMohrCoulomb();
        }
    } else if (const auto fit = document_.fitHoekBrown(chosenTypes(), chosenOptions())) {
        document_.useFit(*fit);
        if (plot)
            document_.plotHoekBrown();
    }
}

} // namespace tq
