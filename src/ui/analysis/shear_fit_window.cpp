/*
 * Builds a window with a column for each registry criterion that has a shear fit. Each column
 * holds either the criterion's own inputs with a Plot button, or a note naming the main window
 * boxes its fit types into. Below that are the fit's given values, a row per fitted value with its
 * standard error and 95 % interval, the fit's quality, and "Use and plot". refresh takes the
 * document's shear points, narrows them to the chosen test types and refits every column, but only
 * while the window is visible. A stress-unit change converts the given and typed boxes from what
 * was typed in them, then refits. Accessors find a column by its criterion.
 */
#include "ui/analysis/shear_fit_window.h"

#include "core/criteria/registry/registry.h"
#include "core/document/chart_document.h"
#include "core/points/shear_points.h"
#include "core/text/numeric_text.h"
#include "ui/common/box_text.h"
#include "ui/common/window_colours.h"
#include "ui/common/window_layout.h"
#include "ui/help/guide_links.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tq {

namespace {

using namespace window_colours;
// Colours the fit refusals and the no-data note.
const QColor kRefusalRed(160, 0, 0);

// The guide section that LinkControlsToGuide ties the window's controls to.
const char* const kGuideSection = "shear-fits";

// A column for each criterion with a fit, side by side.
constexpr int kMargin = 120;
// All sizes are layout units turned into pixels by UnitsRect and UnitsToPixels. With two columns
// the window is 2 × 120 + 2 × 6460 + 180 = 13340 units wide.
constexpr int kColumnWidth = 6460;
constexpr int kColumnGap = 180;
constexpr int kRowHeight = 345;
constexpr int kBoxHeight = 300;
constexpr int kButtonWidth = 1740;
constexpr int kButtonHeight = 420;
// The columns of a row inside a group.
constexpr int kCaptionLeft = 60;
// Left to right in a row: caption, value, unit, standard error, interval; the interval ends at
// 4500 + 1900 = 6400, inside the 6460-unit column.
constexpr int kCaptionWidth = 2120;
constexpr int kValueLeft = 2240;
constexpr int kValueWidth = 900;
constexpr int kUnitLeft = 3190;
constexpr int kUnitWidth = 460;
constexpr int kErrorLeft = 3680;
constexpr int kErrorWidth = 780;
constexpr int kIntervalLeft = 4500;
constexpr int kIntervalWidth = 1900;

// A read-only box, used for every fitted value and quality figure.
QLineEdit* ResultBox(const QString& name, QWidget* parent, const QRect& place)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setAccessibleName(name);
    box->setGeometry(place);
    KeepWholeTextAtHand(*box);
    return box;
}

// Every caption is centred vertically on its row, whatever horizontal alignment is asked for.
QLabel* Caption(const QString& text, QWidget* parent, const QRect& place, Qt::Alignment alignment)
{
    auto* caption = new QLabel(text, parent);
    caption->setGeometry(place);
    caption->setAlignment(alignment | Qt::AlignVCenter);
    return caption;
}

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setFont(ArialFont(9, true));
    button->setStyleSheet(ColouredButtonStyle(kPointsPanel));
    button->setAccessibleName(name);
    button->setGeometry(place);
    return button;
}

// Wrapped, selectable text for the notes, the left-out tests and the refusals.
QLabel* Note(const QString& name, QWidget* parent, const QRect& place)
{
    auto* note = new QLabel(parent);
    note->setAccessibleName(name);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setGeometry(place);
    return note;
}

// Where "Use and plot" of a fit that types into the main window's boxes puts its values.
QString BoxesNote(const CriterionShearFit& fit)
{
    // The names come in the order fit.boxes holds them and the joined text is lowercased: names
    // "Cohesion" and "Friction angle" read "cohesion and friction angle".
    QStringList names;
    for (const auto& [name, box] : fit.boxes)
        names << QString::fromStdString(name);
    return QString("“Use and plot” types the line's %1 into the main window's boxes and plots it there.")
        .arg(names.join(" and ").toLower());
}

} // namespace

ShearFitWindow::ShearFitWindow(ChartDocument& document, QWidget* owner)
    : AnalysisWindow(owner, "frmFitShear", "Fit to shear data"), document_(document), unit_(document.stressUnit())
{
    // A first pass finds the most rows any column needs, so every column gets the same row counts
    // and their rows line up. For example, one criterion has 2 own inputs, 1 given value and 2
    // values, and another types 2 boxes with none given: then typed = 2, given = 1 and values = 2.
    Rows rows;
    for (const CriterionEntry* criterion : Criteria())
        if (const auto& fit = criterion->shearFit) {
            Column column;
            column.criterion = criterion;
            columns_.push_back(column);
            const bool ownValues = fit->boxes.empty();
            rows.typed = std::max(rows.typed, ownValues ? int(criterion->inputs.size()) : 0);
            rows.given = std::max(rows.given, int(fit->given.size()));
            // A fit reports the criterion's own values, or as many as the boxes it types.
            rows.values = std::max(rows.values, int(ownValues ? criterion->inputs.size() : fit->boxes.size()));
        }
    // The no-data note spans all columns above them; the columns start 360 units lower.
    const int width = 2 * kMargin + int(columns_.size()) * kColumnWidth + (int(columns_.size()) - 1) * kColumnGap;
    noData_ = Note("No shear data", this, UnitsRect(kMargin, kMargin, width - 2 * kMargin, 300));
    noData_->setStyleSheet(QString("QLabel { color: %1; }").arg(CssColour(kRefusalRed)));
    int left = kMargin;
    int bottom = 0;
    for (Column& column : columns_) {
        // Every column is built from the same row counts, so bottom is the common foot of the
        // columns.
        bottom = std::max(bottom, buildColumn(column, left, kMargin + 360, rows));
        left += kColumnWidth + kColumnGap;
    }
    // The types of test the fits take, as --fit-types chooses them: a joint's peak and residual
    // tests, say, fitted apart.
    constexpr int kTypesHeight = 660;
    // The chooser of test types sits below the columns, and any change to it refits every column.
    types_.emplace(*this, QRect(kMargin, bottom + 60, kColumnWidth, kTypesHeight), QString("tests"));
    types_->onChange([this] { refresh(); });
    bottom += 60 + kTypesHeight;
    // The Close button sits at the right, its foot level with the types chooser's foot.
    addCloseButton(UnitsRect(width - kMargin - kButtonWidth, bottom - 450, kButtonWidth, 450));
    showStressUnit();
    LinkControlsToGuide(*this, kGuideSection);
    setFixedSize(UnitsToPixels(width), UnitsToPixels(bottom + kMargin));
}

// Only a direct child of the owner counts, so each owner gets one window. Reusing it keeps what
// was typed.
ShearFitWindow* ShearFitWindow::ShowFor(QWidget* owner, ChartDocument& document)
{
    auto* window = owner->findChild<ShearFitWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr)
        window = new ShearFitWindow(document, owner);
    window->showAndRaise();
    return window;
}

// Lays out one column from top down and returns its bottom in layout units.
int ShearFitWindow::buildColumn(Column& column, int left, int top, const Rows& rows)
{
    const CriterionEntry& criterion = *column.criterion;
    const CriterionShearFit& fit = *criterion.shearFit;
    const QString title = QString::fromStdString(criterion.title);
    auto* heading = new QLabel(title, this);
    heading->setGeometry(UnitsRect(left, top, kColumnWidth, 330));
    heading->setFont(ArialFont(9.75, true));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(PanelStyle("QLabel", kPointsPanel));
    // The Values group holds rows.typed rows even when this criterion has fewer, so the fit groups
    // of all columns start level. For example, with rows.typed = 2 the height is 300 + 690 + 420 +
    // 120 = 1530.
    top += 330 + 90;

    // The values typed, where the criterion keeps its own; else where its fit's values go.
    const int typedHeight = 300 + rows.typed * kRowHeight + kButtonHeight + 120;
    auto* typed = new QGroupBox("Values", this);
    typed->setAccessibleName(title + " values");
    typed->setGeometry(UnitsRect(left, top, kColumnWidth, typedHeight));
    // Only criteria that keep their own values get boxes. typedUnits runs in step with typed and
    // holds nullptr for an input that is no stress; showStressUnit reads a non-null label as the
    // mark of a stress.
    if (fit.boxes.empty()) {
        int row = 300;
        for (const CriterionInput& input : criterion.inputs) {
            const QString name = QString::fromStdString(input.name);
            auto* caption = Caption(name, typed, UnitsRect(kCaptionLeft, row, kCaptionWidth, kBoxHeight), Qt::AlignRight);
            auto* box = new QLineEdit(typed);
            box->setGeometry(UnitsRect(kValueLeft, row, kValueWidth, kBoxHeight));
            box->setAccessibleName(title + " " + name);
            KeepWholeTextAtHand(*box);
            caption->setBuddy(box);
            column.typed.push_back(box);
            column.typedUnits.push_back(
                input.stress ? Caption(QString(), typed, UnitsRect(kUnitLeft, row, kUnitWidth + 400, kBoxHeight), Qt::AlignLeft)
                             : nullptr);
            row += kRowHeight;
        }
        column.plot = Button("Plot", "Plot " + title, typed,
                             UnitsRect(kColumnWidth - kButtonWidth - 120, typedHeight - kButtonHeight - 90, kButtonWidth,
                                       kButtonHeight));
        // The lambdas keep a reference into columns_. That vector is filled before any column is
        // built and is not resized afterwards.
        connect(column.plot, &QPushButton::clicked, this, [this, &column] { plotTyped(column); });
    } else {
        Note("Where the fit goes", typed, UnitsRect(kCaptionLeft, 300, kColumnWidth - 240, typedHeight - 390))
            ->setText(BoxesNote(fit));
    }
    top += typedHeight + 90;

    // The fit of the shear data.
    const int fitHeight = 300 + kRowHeight * (rows.given + 1 + rows.values + 3) + 270 + 540 + kButtonHeight + 120;
    auto* group = new QGroupBox("Fit to the shear data", this);
    group->setAccessibleName(title + " fit");
    group->setGeometry(UnitsRect(left, top, kColumnWidth, fitHeight));
    int row = 300;
    for (const ShearFitGiven& given : fit.given) {
        const QString name = QString::fromStdString(given.name);
        auto* caption = Caption(name + " given", group, UnitsRect(kCaptionLeft, row, kCaptionWidth, kBoxHeight), Qt::AlignRight);
        GivenBox box;
        box.box = new QLineEdit(group);
        box.box->setGeometry(UnitsRect(kValueLeft, row, kValueWidth, kBoxHeight));
        box.box->setAccessibleName(title + " fit " + name);
        KeepWholeTextAtHand(*box.box);
        caption->setBuddy(box.box);
        if (given.stress)
            box.unit = Caption(QString(), group, UnitsRect(kUnitLeft, row, kUnitWidth + 400, kBoxHeight), Qt::AlignLeft);
        // Each given box records its text with the unit it was typed in, so a unit change converts
        // from the typed text and not from an earlier conversion.
        box.typed = {std::string(), unit_};
        QLineEdit* edit = box.box;
        const std::size_t index = column.given.size();
        // The handler reads column.given by index when the signal fires, because the vector is
        // still growing while boxes are connected. Each edit records the text in the current unit
        // and refits.
        connect(edit, &QLineEdit::textChanged, this, [this, &column, index](const QString& text) {
            column.given[index].typed = {text.toStdString(), unit_};
            refresh();
        });
        column.given.push_back(box);
        row += kRowHeight;
    }
    // The header row is placed after rows.given, not after this column's own givens, so the
    // headers stand level across columns.
    row = 300 + rows.given * kRowHeight;
    for (const auto& [text, place] : {std::pair{"SE", UnitsRect(kErrorLeft, row, kErrorWidth, 270)},
                                      std::pair{"95 % interval", UnitsRect(kIntervalLeft, row, kIntervalWidth, 270)}}) {
        auto* head = Caption(text, group, place, Qt::AlignHCenter);
        head->setFont(ArialFont(8.25, true));
    }
    row += kRowHeight;
    // Value rows start blank; fit names them from the fitted values, because a criterion's values
    // differ between fits that type boxes and fits that keep their own.
    for (int i = 0; i < rows.values; ++i) {
        ValueRow value;
        value.value = ResultBox(QString(), group, UnitsRect(kValueLeft, row, kValueWidth, kBoxHeight));
        value.unit = Caption(QString(), group, UnitsRect(kUnitLeft, row, kUnitWidth, kBoxHeight), Qt::AlignLeft);
        value.standardError = ResultBox(QString(), group, UnitsRect(kErrorLeft, row, kErrorWidth, kBoxHeight));
        value.interval = ResultBox(QString(), group, UnitsRect(kIntervalLeft, row, kIntervalWidth, kBoxHeight));
        value.caption = Caption(QString(), group, UnitsRect(kCaptionLeft, row, kCaptionWidth, kBoxHeight), Qt::AlignRight);
        value.caption->setBuddy(value.value);
        column.values.push_back(value);
        row += kRowHeight;
    }
    // Each quality row takes the next row and moves row on. Only the τ standard error gets a unit
    // caption.
    auto quality = [&](const QString& name, QLabel** unit, const QString& caption) {
        Caption(caption, group, UnitsRect(kCaptionLeft, row, kCaptionWidth, kBoxHeight), Qt::AlignRight);
        QLineEdit* box = ResultBox(title + " " + name, group, UnitsRect(kValueLeft, row, kValueWidth, kBoxHeight));
        if (unit)
            *unit = Caption(QString(), group, UnitsRect(kUnitLeft, row, kUnitWidth, kBoxHeight), Qt::AlignLeft);
        row += kRowHeight;
        return box;
    };
    column.r2 = quality("r² of τ", nullptr, "r² of τ");
    column.tauError = quality("Standard error of τ", &column.tauErrorUnit, "SE of τ");
    column.tauError->setToolTip("The standard error of τ, √(SSR / (n − p)); a fit with as many tests as values has none");
    column.tests = quality("Tests used", nullptr, "Tests used");
    column.leftOut = Note(title + " tests left out", group, UnitsRect(kCaptionLeft, row, kColumnWidth - 240, 270));
    row += 270;
    column.refusal = Note(title + " fit refused", group, UnitsRect(kCaptionLeft, row, kColumnWidth - 240, 540));
    column.refusal->setStyleSheet(QString("QLabel { color: %1; }").arg(CssColour(kRefusalRed)));
    row += 540;
    column.useAndPlot = Button("Use and plot", "Use and plot the " + title + " fit", group,
                               UnitsRect(kColumnWidth - kButtonWidth - 120, row, kButtonWidth, kButtonHeight));
    connect(column.useAndPlot, &QPushButton::clicked, this, [this, &column] { useAndPlot(column); });
    return top + fitHeight;
}

void ShearFitWindow::showEvent(QShowEvent* event)
{
    // refresh skips hidden windows, so showing the window brings its fits up to date.
    refresh();
    QWidget::showEvent(event);
}

void ShearFitWindow::refresh()
{
    // A hidden window does no fitting; showEvent catches up.
    if (!isVisible())
        return;
    const auto points = document_.shearPoints();
    const bool none = !points || points->points.empty();
    noData_->setText(none ? QString("No shear data to fit: open a file of σn, τ and type lines under “Shear data”, or "
                                    "import a table with σn and τ columns.")
                          : QString());
    // With no points there are no tests, and each column is only cleared.
    const std::optional<ShearTests> tests =
        none ? std::nullopt : std::optional<ShearTests>(SelectShearTests(*points, types_->chosen()));
    for (Column& column : columns_)
        fit(column, tests ? &*tests : nullptr);
}

void ShearFitWindow::clearResults(Column& column)
{
    // Hiding every value row first means a fit with fewer values than rows.values leaves the extra
    // rows hidden.
    for (const ValueRow& row : column.values)
        showRow(row, false);
    for (QLineEdit* box : {column.r2, column.tauError, column.tests})
        box->clear();
    column.leftOut->clear();
    column.refusal->clear();
    // Dropping shown and disabling the button keeps "Use and plot" from using a fit that no longer
    // matches the boxes.
    column.shown.reset();
    column.useAndPlot->setEnabled(false);
}

// A row stands empty and hidden until a fit has a value for it.
void ShearFitWindow::showRow(const ValueRow& row, bool shown)
{
    // A hidden box is also cleared, so no value from an earlier fit stays in it.
    for (QLineEdit* box : {row.value, row.standardError, row.interval}) {
        if (!shown)
            box->clear();
        box->setVisible(shown);
    }
    for (QLabel* label : {row.caption, row.unit})
        label->setVisible(shown);
}

void ShearFitWindow::fit(Column& column, const ShearTests* tests)
{
    clearResults(column);
    if (!tests)
        return;
    const CriterionShearFit& shearFit = *column.criterion->shearFit;
    // A given value that is no number is refused by the fit as one out of its range is.
    std::vector<double> given;
    // A box that holds no number passes NaN, which the fit refuses as it refuses a value out of
    // range.
    for (const GivenBox& box : column.given)
        given.push_back(NumberInBox(box.box).value_or(std::numeric_limits<double>::quiet_NaN()));
    FitOutcome<FittedShear> outcome = shearFit.fit(*tests, given);
    // The outcome is either a Message, shown as "title: text" in the refusal note with the results
    // left cleared, or a FittedShear.
    if (const Message* refusal = std::get_if<Message>(&outcome)) {
        column.refusal->setText(QString::fromStdString(refusal->title + ": " + refusal->text));
        return;
    }
    FittedShear& fitted = std::get<FittedShear>(outcome);
    const QString unit = QString::fromUtf8(StressUnitName(unit_));
    for (std::size_t i = 0; i < column.values.size(); ++i) {
        const ValueRow& row = column.values[i];
        // Rows past this fit's values stay hidden from clearResults.
        if (i >= fitted.values.size())
            continue;
        showRow(row, true);
        const ShearFitValue& value = fitted.values[i];
        const QString name = QString::fromStdString(value.name);
        // A stress value takes the window's unit, an angle takes "°", and any other value takes no
        // unit.
        const QString valueUnit = value.unit == ShearFitValue::Unit::Stress    ? unit
                                  : value.unit == ShearFitValue::Unit::Degrees ? QString("°")
                                                                               : QString();
        row.caption->setText(name);
        row.unit->setText(valueUnit);
        const QString title = QString::fromStdString(column.criterion->title);
        // The accessible name carries the unit in brackets only when there is one.
        row.value->setAccessibleName(QString("%1 %2%3").arg(title, name, valueUnit.isEmpty() ? "" : " (" + valueUnit + ")"));
        row.standardError->setAccessibleName(QString("%1 %2 standard error").arg(title, name));
        row.interval->setAccessibleName(QString("%1 %2 95 % interval").arg(title, name));
        WriteBoxText(*row.value, FitValueBoxText(value.value));
        // A value given or held has no spread; a fitted one without degrees of freedom has none
        // either, and its boxes stand empty but enabled.
        row.standardError->setEnabled(value.fitted);
        row.interval->setEnabled(value.fitted);
        // No spread leaves both boxes empty.
        WriteBoxText(*row.standardError, value.spread ? FitValueBoxText(value.spread->standardError) : QString());
        WriteBoxText(*row.interval,
                     value.spread ? QString("%1 to %2").arg(ReadableFitValue(value.spread->low), ReadableFitValue(value.spread->high)) : QString());
    }
    const ShearFitQuality& quality = fitted.quality;
    WriteBoxText(*column.r2, FitValueBoxText(quality.r2));
    WriteBoxText(*column.tauError, quality.standardError ? FitValueBoxText(*quality.standardError) : QString());
    // The τ error box is disabled when the fit reports no standard error.
    column.tauError->setEnabled(quality.standardError.has_value());
    WriteBoxText(*column.tests, QString::number(qulonglong(quality.points)));
    column.leftOut->setText(QString("Tests ") + QString::fromStdString(ShearLeftOutText(quality.leftOut)));
    // The fitted result is kept for "Use and plot", and the button is enabled only once a fit has
    // succeeded.
    column.shown = std::move(fitted);
    column.useAndPlot->setEnabled(true);
}

// The typed values through the entry's checks and the document's plot: a refusal is shown as
// the document shows its messages, titled with the criterion's title.
void ShearFitWindow::plotTyped(const Column& column)
{
    // The texts go as typed, in the window's current unit; the document's checks decide whether
    // they plot.
    std::vector<std::string> texts;
    for (const QLineEdit* box : column.typed)
        texts.push_back(box->text().toStdString());
    document_.plotCriterionValues(*column.criterion, texts);
}

void ShearFitWindow::useAndPlot(Column& column)
{
    // Nothing happens unless the last fit succeeded.
    if (!column.shown)
        return;
    // The plot that follows refits the data; the fit used is this one.
    const FittedShear fitted = *column.shown;
    // Only columns with their own boxes get the plotted values written back; for the others typed
    // is empty and the loop does nothing.
    for (std::size_t i = 0; i < column.typed.size() && i < fitted.plotted.size(); ++i)
        WriteBoxText(*column.typed[i], FitValueBoxText(fitted.plotted[i]));
    document_.useAndPlotShearFit(*column.criterion, fitted);
}

// For example, a given box typed "10" in one unit keeps that record through any number of unit
// changes, and each change shows "10" converted afresh, so rounding does not pile up. A box whose
// text no longer matches its record converted from the old unit was written over, and its current
// text becomes the new record in the old unit.
void ShearFitWindow::stressUnitChanged()
{
    const StressUnit from = unit_;
    unit_ = document_.stressUnit();
    for (Column& column : columns_) {
        // The given values convert from what was typed in them, as the main window's boxes do.
        for (GivenBox& given : column.given) {
            if (!given.unit)
                continue;
            if (ConvertedStressText(given.typed.text, given.typed.unit, from) != given.box->text().toStdString())
                given.typed = {given.box->text().toStdString(), from};
            // Without the blocker, textChanged would overwrite the typed record with the converted
            // text in the new unit, and the next change would convert a conversion.
            const QSignalBlocker quiet(given.box);
            WriteBoxText(*given.box, QString::fromStdString(ConvertedStressText(given.typed.text, given.typed.unit, unit_)));
        }
        // The typed values too, each stress as a stress box converts, from what was typed.
        std::vector<std::string> shown;
        for (const QLineEdit* box : column.typed)
            shown.push_back(box->text().toStdString());
        TypedTexts& typed = column.typedAs;
        // The typed boxes have no textChanged record, so a typed record that no longer converts to
        // the shown texts is replaced by the shown texts in the old unit.
        if (CriterionTextsIn(*column.criterion, typed.texts, typed.unit, from) != shown)
            typed = {shown, from};
        const std::vector<std::string> texts = CriterionTextsIn(*column.criterion, typed.texts, typed.unit, unit_);
        for (std::size_t i = 0; i < texts.size(); ++i)
            WriteBoxText(*column.typed[i], QString::fromStdString(texts[i]));
    }
    // The captions name the new unit, and the refit shows the fitted stresses in it.
    showStressUnit();
    refresh();
}

void ShearFitWindow::showStressUnit()
{
    // A unit label marks a stress box: its accessible name and tooltip name the unit, and other
    // boxes name none.
    const QString unit = QString::fromUtf8(StressUnitName(unit_));
    for (const Column& column : columns_) {
        const QString title = QString::fromStdString(column.criterion->title);
        for (std::size_t i = 0; i < column.typed.size(); ++i) {
            const QString name = QString::fromStdString(column.criterion->inputs[i].name);
            QLabel* label = column.typedUnits[i];
            if (label)
                label->setText(unit);
            column.typed[i]->setAccessibleName(label ? QString("%1 %2 (%3)").arg(title, name, unit) : title + " " + name);
            SetOwnToolTip(*column.typed[i], label ? QString("%1 of the %2 to plot, in %3").arg(name, title, unit)
                                                  : QString("%1 of the %2 to plot").arg(name, title));
        }
        for (std::size_t i = 0; i < column.given.size(); ++i) {
            const GivenBox& given = column.given[i];
            const QString name = QString::fromStdString(column.criterion->shearFit->given[i].name);
            if (given.unit)
                given.unit->setText(unit);
            given.box->setAccessibleName(given.unit ? QString("%1 fit %2 (%3)").arg(title, name, unit)
                                                    : QString("%1 fit %2").arg(title, name));
            SetOwnToolTip(*given.box, given.unit ? QString("The %1 the %2 fit holds, in %3").arg(name, title, unit)
                                                 : QString("The %1 the %2 fit holds").arg(name, title));
        }
        // Every column has a τ error unit caption, set in buildColumn.
        column.tauErrorUnit->setText(unit);
    }
}

// Matches by address, so only the registry's own entry finds its column. All the accessors below
// return nullptr for a criterion without a shear fit or for an index past the column's rows.
const ShearFitWindow::Column* ShearFitWindow::columnOf(const CriterionEntry& criterion) const
{
    for (const Column& column : columns_)
        if (column.criterion == &criterion)
            return &column;
    return nullptr;
}

QLineEdit* ShearFitWindow::typedBox(const CriterionEntry& criterion, std::size_t input) const
{
    const Column* column = columnOf(criterion);
    return column && input < column->typed.size() ? column->typed[input] : nullptr;
}

QPushButton* ShearFitWindow::plotButton(const CriterionEntry& criterion) const
{
    const Column* column = columnOf(criterion);
    return column ? column->plot : nullptr;
}

QLineEdit* ShearFitWindow::givenBox(const CriterionEntry& criterion, std::size_t given) const
{
    const Column* column = columnOf(criterion);
    return column && given < column->given.size() ? column->given[given].box : nullptr;
}

QLineEdit* ShearFitWindow::valueBox(const CriterionEntry& criterion, std::size_t value) const
{
    const Column* column = columnOf(criterion);
    return column && value < column->values.size() ? column->values[value].value : nullptr;
}

QLineEdit* ShearFitWindow::standardErrorBox(const CriterionEntry& criterion, std::size_t value) const
{
    const Column* column = columnOf(criterion);
    return column && value < column->values.size() ? column->values[value].standardError : nullptr;
}

QLineEdit* ShearFitWindow::intervalBox(const CriterionEntry& criterion, std::size_t value) const
{
    const Column* column = columnOf(criterion);
    return column && value < column->values.size() ? column->values[value].interval : nullptr;
}

QLineEdit* ShearFitWindow::r2Box(const CriterionEntry& criterion) const
{
    const Column* column = columnOf(criterion);
    return column ? column->r2 : nullptr;
}

QLineEdit* ShearFitWindow::tauErrorBox(const CriterionEntry& criterion) const
{
    const Column* column = columnOf(criterion);
    return column ? column->tauError : nullptr;
}

QLineEdit* ShearFitWindow::testsBox(const CriterionEntry& criterion) const
{
    const Column* column = columnOf(criterion);
    return column ? column->tests : nullptr;
}

QLabel* ShearFitWindow::leftOutText(const CriterionEntry& criterion) const
{
    const Column* column = columnOf(criterion);
    return column ? column->leftOut : nullptr;
}

QLabel* ShearFitWindow::refusalText(const CriterionEntry& criterion) const
{
    const Column* column = columnOf(criterion);
    return column ? column->refusal : nullptr;
}

QPushButton* ShearFitWindow::useAndPlotButton(const CriterionEntry& criterion) const
{
    const Column* column = columnOf(criterion);
    return column ? column->useAndPlot : nullptr;
}

void AddShearFitItem(QMenu& menu, ChartDocument& document, QWidget* owner)
{
    // The item opens the owner's one window through ShowFor, creating it on first use.
    QAction* item = menu.addAction(QString::fromUtf8("Fit to shear data…"));
    item->setObjectName("mnuFitShear");
    QObject::connect(item, &QAction::triggered, owner, [owner, &document] { ShearFitWindow::ShowFor(owner, document); });
}

} // namespace tq
