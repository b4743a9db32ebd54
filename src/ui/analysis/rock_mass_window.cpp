/*
 * Reads the generalized Hoek-Brown inputs of a rock mass and shows, while the user types, its
 * constants, strengths, moduli and equivalent Mohr-Coulomb line. The buttons send the same inputs
 * to the document to plot or to load into the Hoek-Brown panel. Every input edit calls
 * updateResults, which gathers texts() and passes them through the Read functions. Captions naming
 * the stress unit are kept in unitTexts_ for showStressUnit, and typedStresses_ remembers the
 * typed stresses so stressUnitChanged converts from them. ShowFor reuses a window already among
 * the owner's children.
 */
#include "ui/analysis/rock_mass_window.h"

#include "core/criteria/intact_rock_mi.h"
#include "core/document/chart_document.h"
#include "core/text/numeric_text.h"
#include "ui/common/box_text.h"
#include "ui/common/window_colours.h"
#include "ui/common/window_layout.h"
#include "ui/help/guide_links.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>


namespace tq {

namespace {

// Layout in chart units (1/1440 inch), as the main window's.
constexpr int kPanelWidth = 3480;
constexpr int kLeftPanel = 120;
// The right panel starts 120 units after the left panel's 3480 units end, and the window width of
// 7320 leaves another 120 after it.
constexpr int kRightPanel = 3720;
constexpr int kRowHeight = 405;
constexpr int kCaptionWidth = 1800;
constexpr int kBoxWidth = 1440;
constexpr int kBoxHeight = 315;
// This is the width taken from the mi box for the label showing the rock type's spread.
constexpr int kSpreadWidth = 570;
// A panel's heading and margins, and a row of a box for each of its fields.
constexpr int kFirstRow = 420;
// For example, PanelHeight(7) is 420 + 7 × 405 + 30 = 3285 units.
constexpr int PanelHeight(int rows) { return kFirstRow + rows * kRowHeight + 30; }
constexpr int kGap = 120;
constexpr int kRockMassRows = 7;
// kRangeTop = 120 + 3285 + 120 = 3525. A four-row panel is 2070 high, so kCutoffTop = 3525 + 2070
// + 120 = 5715.
constexpr int kRangeTop = 120 + PanelHeight(kRockMassRows) + kGap;
constexpr int kCutoffTop = kRangeTop + PanelHeight(4) + kGap;
constexpr int kResultRows = 12;
// PanelHeight(12) is 5310, so the problem label starts at 120 + 5310 + 120 = 5550, under the
// results panel.
constexpr int kProblemTop = 120 + PanelHeight(kResultRows) + kGap;
// The buttons sit under the 840-unit cutoff panel, at 5715 + 840 + 180 = 6735. The note follows at
// 7305 and the Close button at 8025, which makes the window 8655 units high.
constexpr int kButtonsTop = kCutoffTop + 840 + 180;
constexpr int kNoteTop = kButtonsTop + 570;
constexpr int kCloseTop = kNoteTop + 720;
constexpr int kWindowWidth = 7320;
constexpr int kWindowHeight = kCloseTop + 495 + 135;

// The panels take the colours of the main window's: Hoek-Brown for the rock mass and its curve,
// Mohr-Coulomb for the range of the equivalent line.
using namespace window_colours;
const QColor kResultsPanel(255, 255, 224);

// The value as the results show it: 5 significant digits.
QString FiveDigits(double value)
{
    return QString::fromStdString(NumberText(RoundToSignificant(value, 5)));
}

// "32 ± 3", or "(19 ± 4)" for a value the table estimates.
QString SpreadText(const IntactRockMi& rock)
{
    const QString text = QString("%1 ± %2").arg(rock.mi).arg(rock.spread);
    return rock.estimated ? "(" + text + ")" : text;
}

const char* const kApproximationNote =
    "The Hoek-Brown panel draws its curve with a = ½, so with these values it approximates this rock mass "
    "(a = %1).";

} // namespace

RockMassWindow::RockMassWindow(ChartDocument& document, QWidget* owner)
    : AnalysisWindow(owner, "frmRockMass", "Rock mass (generalized Hoek-Brown)"), document_(document),
      unit_(document.stressUnit())
{
    // The size is fixed because every control is placed at absolute chart-unit positions.
    setFixedSize(UnitsToPixels(kWindowWidth), UnitsToPixels(kWindowHeight));

    buildInputs();
    buildResults();
    buildButtons();
    // This runs after all three builders, so every line edit they made, inputs and results alike,
    // gets the same treatment.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        KeepWholeTextAtHand(*box);
    // The stresses typed, which a change of unit converts from.
    for (QLineEdit* box : {inputs_.sigci, inputs_.intactModulus, inputs_.sig3Max, inputs_.cutoff}) {
        // Each stress box starts with an empty typed text recorded in the current unit.
        typedStresses_[box] = {std::string(), unit_};
        connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            // The record is skipped while stressUnitChanged writes converted text. It therefore
            // keeps the user's own text and its unit, and later conversions start from that.
            if (!converting_)
                typedStresses_[box] = {text.toStdString(), unit_};
        });
    }
    // showStressUnit needs unitTexts_ and every control built, since it also sets the tooltips.
    // applicationChosen sets which boxes are enabled before the first results are shown.
    showStressUnit();
    applicationChosen();
    updateResults();
}

RockMassWindow* RockMassWindow::ShowFor(QWidget* owner, ChartDocument& document)
{
    // Only direct children are searched, so a window is found again for the owner that created it,
    // along with the values typed in it.
    auto* window = owner->findChild<RockMassWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr)
        window = new RockMassWindow(document, owner);
    window->showAndRaise();
    return window;
}

namespace {

QFrame* Panel(QWidget* parent, int left, int top, int height, const QColor& colour)
{
    auto* panel = new QFrame(parent);
    panel->setGeometry(UnitsRect(left, top, kPanelWidth, height));
    panel->setStyleSheet(PanelStyle("QFrame", colour));
    // Lowered beneath every sibling, the panel stays behind the heading, captions and boxes drawn
    // over it.
    panel->lower();
    return panel;
}

QLabel* Heading(QWidget* parent, const QString& text, int left, int top, const QColor& colour)
{
    auto* heading = new QLabel(text, parent);
    heading->setGeometry(UnitsRect(left, top, kPanelWidth, 300));
    heading->setFont(ArialFont(9.75, true));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(PanelStyle("QLabel", colour));
    heading->setAccessibleName(text);
    return heading;
}

// A caption (rich text, for the subscripts) right-aligned before its box.
QLabel* Caption(QWidget* parent, const QString& richText, const QString& accessibleName, int left, int top)
{
    auto* caption = new QLabel(richText, parent);
    caption->setTextFormat(Qt::RichText);
    // The caption takes 1800 units from 60 units in; the box starts at left + 1980, leaving a
    // 120-unit gap after the caption.
    caption->setGeometry(UnitsRect(left + 60, top, kCaptionWidth, kBoxHeight));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setAccessibleName(accessibleName);
    caption->setStyleSheet("QLabel { background: transparent; border: none; }");
    return caption;
}

QLineEdit* Box(QWidget* parent, const QString& accessibleName, int left, int top)
{
    auto* box = new QLineEdit(parent);
    box->setGeometry(UnitsRect(left + kCaptionWidth + 180, top, kBoxWidth, kBoxHeight));
    box->setFont(DialogFont(8.25));
    box->setAccessibleName(accessibleName);
    return box;
}

// Results are texts to read and copy, never to type into.
QLineEdit* ResultBox(QWidget* parent, const QString& accessibleName, int left, int top)
{
    QLineEdit* box = Box(parent, accessibleName, left, top);
    box->setReadOnly(true);
    box->setToolTip(accessibleName);
    box->setStyleSheet("QLineEdit { background: white; }");
    return box;
}

QPushButton* Button(QWidget* parent, const QString& caption, QRect geometry, const QColor& colour)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setFont(ArialFont(9, true));
    button->setStyleSheet(ColouredButtonStyle(colour));
    button->setAccessibleName(caption);
    return button;
}

int Row(int first, int index)
{
    // For example, Row(540, 2) = 540 + 810 = 1350. Here 540 is the panel top of 120 plus
    // kFirstRow.
    return first + index * kRowHeight;
}

} // namespace

void RockMassWindow::buildInputs()
{
    Panel(this, kLeftPanel, 120, PanelHeight(kRockMassRows), kHoekBrownPanel);
    Heading(this, "Rock mass", kLeftPanel, 120, kHoekBrownPanel);
    // box is a reference to the pointer member, so assigning field.box fills inputs_ or results_
    // directly.
    struct Field {
        QLineEdit*& box;
        const char* caption;
        const char* name;
    };
    // The ordering of this array sets the top-to-bottom order of the rows.
    const Field rockMassFields[] = {
        {inputs_.sigci, "σ<sub>ci</sub> (%1)", "Intact uniaxial compressive strength σci (%1)"},
        {inputs_.mi, "m<sub>i</sub>", "mi of the intact rock"},
        {inputs_.gsi, "GSI", "Geological Strength Index GSI (0 to 100)"},
        {inputs_.disturbance, "D", "Disturbance factor D (0 to 1)"},
        {inputs_.intactModulus, "E<sub>i</sub> (%1)", "Intact rock modulus Ei (%1), for the rock mass modulus"},
        {inputs_.modulusRatio, "or MR", "Modulus ratio MR, Ei = MR × σci"},
    };
    // The rock type's row stands between sigma-ci and mi, which it fills.
    for (int i = 0, row = 0; i < kRockMassRows - 1; ++i, ++row) {
        const Field& field = rockMassFields[i];
        // Comparing the referenced member's address with inputs_.mi picks out the mi field.
        if (&field.box == &inputs_.mi)
            buildRockTypes(Row(540, row++));
        QLabel* caption = Caption(this, field.caption, field.name, kLeftPanel, Row(540, row));
        field.box = Box(this, field.name, kLeftPanel, Row(540, row));
        namesUnit(caption, field.caption, field.box, field.name);
    }
    // The spread of the rock type's mi stands beside the value, in the room the box gives up.
    inputs_.mi->resize(UnitsToPixels(kBoxWidth - kSpreadWidth), inputs_.mi->height());
    miSpread_ = new QLabel(this);
    // right() + 1 is the first pixel after the narrowed box.
    miSpread_->setGeometry(inputs_.mi->geometry().right() + 1, inputs_.mi->y(), UnitsToPixels(kSpreadWidth), inputs_.mi->height());
    miSpread_->setAlignment(Qt::AlignCenter);
    miSpread_->setAccessibleName("Spread of mi for the rock type");
    miSpread_->setStyleSheet("QLabel { background: transparent; border: none; }");
    connect(inputs_.mi, &QLineEdit::textChanged, this, &RockMassWindow::miTyped);
    // D starts at 0, and the modulus boxes start empty, with "none" shown as a hint.
    inputs_.disturbance->setText("0");
    inputs_.intactModulus->setPlaceholderText("none");
    inputs_.modulusRatio->setPlaceholderText("none");

    // This mirrors the 540 used for the top panels: the range panel's top plus kFirstRow.
    const int rangeRows = kRangeTop + kFirstRow;
    Panel(this, kLeftPanel, kRangeTop, PanelHeight(4), kMohrCoulombPanel);
    Heading(this, "Range of the equivalent MC", kLeftPanel, kRangeTop, kMohrCoulombPanel);
    Caption(this, "Application", "Application", kLeftPanel, Row(rangeRows, 0));
    inputs_.application = new QComboBox(this);
    // The index is cast straight to RockMassApplication in applicationChosen and texts(), so these
    // items must stay in that enum's order.
    inputs_.application->addItems({"General", "Tunnel", "Slope", "Custom σ3max"});
    inputs_.application->setGeometry(UnitsRect(kLeftPanel + kCaptionWidth + 180, Row(rangeRows, 0), kBoxWidth, kBoxHeight + 15));
    inputs_.application->setAccessibleName("Application");
    Caption(this, "γ (MN/m³)", "Unit weight γ (MN/m³)", kLeftPanel, Row(rangeRows, 1));
    inputs_.unitWeight = Box(this, "Unit weight γ (MN/m³)", kLeftPanel, Row(rangeRows, 1));
    // The unit weight starts at 0.027 MN/m³.
    inputs_.unitWeight->setText("0.027");
    depthCaption_ = Caption(this, "H (m)", "H (m)", kLeftPanel, Row(rangeRows, 2));
    inputs_.depth = Box(this, "H (m)", kLeftPanel, Row(rangeRows, 2));
    QLabel* sig3MaxCaption = Caption(this, "σ<sub>3max</sub> (%1)", "σ3max (%1)", kLeftPanel, Row(rangeRows, 3));
    inputs_.sig3Max = Box(this, "σ3max (%1)", kLeftPanel, Row(rangeRows, 3));
    namesUnit(sig3MaxCaption, "σ<sub>3max</sub> (%1)", inputs_.sig3Max, "σ3max (%1)");

    Panel(this, kLeftPanel, kCutoffTop, 840, kHoekBrownPanel);
    QLabel* cutoffCaption = Caption(this, "Tension cutoff (%1)", "Tension cutoff (%1)", kLeftPanel, kCutoffTop + 60);
    inputs_.cutoff = Box(this, "Tension cutoff (%1), empty for none", kLeftPanel, kCutoffTop + 60);
    namesUnit(cutoffCaption, "Tension cutoff (%1)", inputs_.cutoff, "Tension cutoff (%1), empty for none");
    inputs_.cutoff->setPlaceholderText("none");
    auto* cutoffHint = new QLabel("Empty: the curve starts at its uniaxial tensile point", this);
    cutoffHint->setGeometry(UnitsRect(kLeftPanel + 60, kCutoffTop + 435, kPanelWidth - 120, 300));
    cutoffHint->setFont(ArialFont(6.75));
    cutoffHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cutoffHint->setAccessibleName(cutoffHint->text());
    cutoffHint->setStyleSheet("QLabel { background: transparent; border: none; }");

    // Every input box recomputes the results on each edit. The application list first runs
    // applicationChosen, so the enabled boxes match the choice before recomputing.
    for (QLineEdit* box : {inputs_.sigci, inputs_.mi, inputs_.gsi, inputs_.disturbance, inputs_.intactModulus,
                           inputs_.modulusRatio, inputs_.unitWeight, inputs_.depth, inputs_.sig3Max, inputs_.cutoff})
        connect(box, &QLineEdit::textChanged, this, &RockMassWindow::updateResults);
    connect(inputs_.application, &QComboBox::currentIndexChanged, this, [this] {
        applicationChosen();
        updateResults();
    });
}

void RockMassWindow::buildRockTypes(int top)
{
    Caption(this, "Rock type", "Rock type", kLeftPanel, top);
    rockTypes_ = new QComboBox(this);
    rockTypes_->setGeometry(UnitsRect(kLeftPanel + kCaptionWidth + 180, top, kBoxWidth, kBoxHeight + 15));
    rockTypes_->setAccessibleName("Rock type");
    // The list's own width is that of its longest entry, wider than the box.
    rockTypes_->view()->setMinimumWidth(UnitsToPixels(3600));
    // QComboBox's default model is a QStandardItemModel, which lets the group headings be disabled
    // and set in bold.
    auto* model = qobject_cast<QStandardItemModel*>(rockTypes_->model());
    // The prompt at index 0 carries no data, so chosenRock returns null while it is current.
    rockTypes_->addItem("Choose to fill mi");
    std::string_view group;
    for (const IntactRockMi& rock : IntactRockMiTable()) {
        // A heading is added whenever the group differs from the previous rock's, so each group's
        // rocks must be adjacent in the table or its heading repeats.
        if (rock.group != group) {
            group = rock.group;
            // The group's name heads its rocks and cannot be chosen itself.
            rockTypes_->addItem(QString::fromUtf8(group.data(), qsizetype(group.size())));
            // The heading just added is the last item in the model.
            QStandardItem* heading = model->item(rockTypes_->count() - 1);
            heading->setFlags(heading->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
        }
        // The item's data is the address of the table entry, which chosenRock casts back, so the
        // table entries must outlive the list. Headings carry no data.
        rockTypes_->addItem(QString::fromUtf8(rock.name.data(), qsizetype(rock.name.size())) + "   " + SpreadText(rock),
                            QVariant::fromValue(static_cast<const void*>(&rock)));
    }
    // activated fires only on a user's choice, not on the setCurrentIndex(0) in miTyped, so
    // letting go of a rock never refills mi.
    connect(rockTypes_, &QComboBox::activated, this, &RockMassWindow::rockTypeChosen);
}

const IntactRockMi* RockMassWindow::chosenRock() const
{
    // For the prompt and the headings, currentData is an empty QVariant, and value<const void*>()
    // gives null.
    return static_cast<const IntactRockMi*>(rockTypes_->currentData().value<const void*>());
}

void RockMassWindow::rockTypeChosen()
{
    if (const IntactRockMi* rock = chosenRock())
        inputs_.mi->setText(QString::fromStdString(NumberText(rock->mi)));
    // mi may hold that value already, and then its text does not change.
    miTyped();
}

// The spread stands beside mi while mi is the chosen rock's value; another value is the user's
// own, and the list lets go of the rock.
void RockMassWindow::miTyped()
{
    const IntactRockMi* rock = chosenRock();
    // For example, with a rock whose mi is 32, typing 30, or even "32.0", differs from
    // NumberText(32). The list then returns to its prompt and the spread label clears.
    if (rock && inputs_.mi->text() != QString::fromStdString(NumberText(rock->mi))) {
        rockTypes_->setCurrentIndex(0);
        rock = nullptr;
    }
    // An estimated spread is shown in brackets, such as "(± 4)"; with no rock chosen, the label is
    // empty.
    miSpread_->setText(rock ? QString(rock->estimated ? "(± %1)" : "± %1").arg(rock->spread) : QString());
}

void RockMassWindow::buildResults()
{
    Panel(this, kRightPanel, 120, PanelHeight(kResultRows), kResultsPanel);
    Heading(this, "Results", kRightPanel, 120, kResultsPanel);
    struct Field {
        QLineEdit*& box;
        const char* caption;
        const char* name;
    };
    const Field fields[] = {
        {results_.mb, "m<sub>b</sub>", "mb of the rock mass"},
        {results_.s, "s", "s of the rock mass"},
        {results_.a, "a", "a of the rock mass"},
        {results_.tensileStrength, "σ<sub>t</sub> (%1)", "Tensile strength σt (%1)"},
        {results_.uniaxialStrength, "σ<sub>c</sub> (%1)", "Uniaxial compressive strength σc (%1)"},
        {results_.globalStrength, "σ<sub>cm</sub> (%1)", "Global strength σcm (%1)"},
        {results_.sig3Max, "σ<sub>3max</sub> (%1)", "σ3max of the equivalent MC (%1)"},
        {results_.cohesion, "c′ (%1)", "Equivalent cohesion c′ (%1)"},
        {results_.frictionAngle, "φ′ (degrees)", "Equivalent friction angle φ′ (degrees)"},
        {results_.simplifiedModulus, "E<sub>rm</sub> simplified (%1)", "Rock mass modulus Erm, simplified (%1)"},
        {results_.intactModulus, "E<sub>i</sub> (%1)", "Intact rock modulus Ei (%1)"},
        {results_.rockMassModulus, "E<sub>rm</sub> (%1)", "Rock mass modulus Erm from Ei (%1)"},
    };
    // The twelve result rows use the same Row(540, i) positions as the input rows in the left
    // panel.
    for (int i = 0; i < kResultRows; ++i) {
        const Field& field = fields[i];
        QLabel* caption = Caption(this, field.caption, field.name, kRightPanel, Row(540, i));
        field.box = ResultBox(this, field.name, kRightPanel, Row(540, i));
        namesUnit(caption, field.caption, field.box, field.name);
    }

    problem_ = new QLabel(this);
    // The label fills the space from 5550 down to 60 units above the buttons: 6735 − 5550 − 60 =
    // 1125 units.
    problem_->setGeometry(UnitsRect(kRightPanel, kProblemTop, kPanelWidth, kButtonsTop - kProblemTop - 60));
    problem_->setWordWrap(true);
    problem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    problem_->setStyleSheet("QLabel { color: rgb(160, 0, 0); }");
    problem_->setAccessibleName("Problem with the values");
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void RockMassWindow::buildButtons()
{
    plot_ = Button(this, "Plot", UnitsRect(120, kButtonsTop, 2280, 495), kHoekBrownPanel);
    plotEquivalent_ = Button(this, "Plot equivalent MC", UnitsRect(2520, kButtonsTop, 2280, 495), kMohrCoulombPanel);
    useInHoekBrown_ = Button(this, "Use in Hoek-Brown panel", UnitsRect(4920, kButtonsTop, 2280, 495), kHoekBrownPanel);
    // Under the commands and their note, at the right, as dialogs place it.
    addCloseButton(UnitsRect(kWindowWidth - 120 - 1440, kCloseTop, 1440, 495));
    // Each button hands the document the raw texts of the boxes at the time of the click, not the
    // results shown.
    connect(plot_, &QPushButton::clicked, this, [this] { document_.plotRockMass(texts()); });
    connect(plotEquivalent_, &QPushButton::clicked, this, [this] { document_.plotEquivalentMohrCoulomb(texts()); });
    connect(useInHoekBrown_, &QPushButton::clicked, this, [this] { document_.useRockMassInHoekBrownPanel(texts()); });

    approximationNote_ = new QLabel(this);
    approximationNote_->setGeometry(UnitsRect(120, kNoteTop, 7080, 600));
    approximationNote_->setWordWrap(true);
    approximationNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    approximationNote_->setAccessibleName("Note on the Hoek-Brown panel");
    approximationNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// Each control's hint (meaning, unit, range) and its section of the user guide.
void RockMassWindow::linkToGuide(const QString& unit)
{
    // Line edits get their hint through SetOwnToolTip, and other controls through setToolTip.
    // Either way the hint and the guide section go to LinkToGuide.
    const auto link = [](QWidget* control, const char* section, const QString& hint) {
        if (auto* box = qobject_cast<QLineEdit*>(control))
            SetOwnToolTip(*box, hint);
        else
            control->setToolTip(hint);
        LinkToGuide(*control, section, hint);
    };
    link(inputs_.sigci, "sigci", QString("Uniaxial compressive strength of the intact rock σci, in %1; above 0").arg(unit));
    link(rockTypes_, "rock-type", "Fills mi with the typical value of Hoek and colleagues for the rock; values in "
                                  "brackets are their estimates");
    link(inputs_.mi, "mi", "Hoek-Brown constant of the intact rock mi; no unit, above 0 (about 4 to 33, by rock type)");
    link(inputs_.gsi, "gsi", "Geological Strength Index GSI; 0 to 100");
    link(inputs_.disturbance, "disturbance", "Disturbance factor D; 0 (undisturbed) to 1 (heavily disturbed)");
    link(inputs_.intactModulus, "intact-modulus",
         QString("Modulus of the intact rock Ei, in %1, for the rock mass modulus; above 0, empty for none").arg(unit));
    link(inputs_.modulusRatio, "intact-modulus",
         "Modulus ratio MR = Ei / σci, instead of Ei; no unit, above 0 (mostly 200 to 550), empty for none");
    link(inputs_.application, "application",
         "General: σ3max = σci/4; a tunnel or a slope: σ3max from its depth or height; or a σ3max of your own");
    link(inputs_.unitWeight, "unit-weight", "Unit weight of the rock mass γ, in MN/m³; above 0 (0.027 for 2.7 t/m³)");
    link(inputs_.depth, "unit-weight", "Depth of the tunnel or height of the slope H, in m; above 0");
    link(inputs_.sig3Max, "application", QString("σ3max of your own, in %1; above the tensile strength σt").arg(unit));
    link(inputs_.cutoff, "rock-mass-cutoff", QString("Tension cutoff of the curve, in %1; empty for none").arg(unit));
    // A result's hint is its accessible name. showStressUnit has already filled the unit into that
    // name before it calls this method.
    for (QLineEdit* result : {results_.mb, results_.s, results_.a, results_.tensileStrength, results_.uniaxialStrength,
                              results_.globalStrength, results_.sig3Max, results_.cohesion, results_.frictionAngle,
                              results_.simplifiedModulus, results_.intactModulus, results_.rockMassModulus})
        link(result, "rock-mass-results", result->accessibleName());
    LinkControlsToGuide(*this, "rock-mass-results");
}

void RockMassWindow::namesUnit(QLabel* caption, const QString& captionText, QLineEdit* box, const QString& name)
{
    // Only texts with a %1 unit placeholder are kept; showStressUnit fills it with the unit name,
    // for both the captions and the accessible names.
    if (name.contains("%1"))
        unitTexts_.push_back({caption, captionText, box, name});
}

void RockMassWindow::stressUnitChanged()
{
    const StressUnit unit = document_.stressUnit();
    // While this is set, the textChanged handler leaves typedStresses_ alone, so the converted
    // text is not recorded as typed.
    converting_ = true;
    for (auto& [box, typed] : typedStresses_) {
        // What the program wrote rather than typed (nothing yet) stands for itself.
        if (ConvertedStressText(typed.text, typed.unit, unit_) != box->text().toStdString())
            typed = {box->text().toStdString(), unit_};
        // Each conversion starts from the recorded text and its unit, not from the box's current
        // text.
        box->setText(QString::fromStdString(ConvertedStressText(typed.text, typed.unit, unit)));
    }
    converting_ = false;
    // unit_ changes only after the loop, because the check above must convert to the old unit.
    unit_ = unit;
    showStressUnit();
    updateResults();
}

void RockMassWindow::showStressUnit()
{
    const QString unit = QString::fromUtf8(StressUnitName(unit_));
    for (const UnitText& text : unitTexts_) {
        text.caption->setText(text.captionText.arg(unit));
        text.caption->setAccessibleName(text.name.arg(unit));
        text.box->setAccessibleName(text.name.arg(unit));
    }
    linkToGuide(unit);
}

// This changes only which boxes are enabled and the H caption; texts() still reads the disabled
// boxes.
void RockMassWindow::applicationChosen()
{
    const auto application = static_cast<RockMassApplication>(inputs_.application->currentIndex());
    // The unit weight and H apply only to a tunnel or a slope, and the own sigma3max only to
    // Custom. General enables none of the three.
    const bool fromOverburden = application == RockMassApplication::Tunnel || application == RockMassApplication::Slope;
    inputs_.unitWeight->setEnabled(fromOverburden);
    inputs_.depth->setEnabled(fromOverburden);
    inputs_.sig3Max->setEnabled(application == RockMassApplication::Custom);
    const QString depthName = application == RockMassApplication::Slope ? "Slope height H (m)" : "Depth H (m)";
    depthCaption_->setText(depthName);
    depthCaption_->setAccessibleName(depthName);
    inputs_.depth->setAccessibleName(depthName);
}

RockMassTexts RockMassWindow::texts() const
{
    RockMassTexts texts;
    texts.sigci = inputs_.sigci->text().toStdString();
    texts.mi = inputs_.mi->text().toStdString();
    texts.gsi = inputs_.gsi->text().toStdString();
    texts.disturbance = inputs_.disturbance->text().toStdString();
    texts.application = static_cast<RockMassApplication>(inputs_.application->currentIndex());
    texts.unitWeight = inputs_.unitWeight->text().toStdString();
    texts.depth = inputs_.depth->text().toStdString();
    texts.sig3Max = inputs_.sig3Max->text().toStdString();
    texts.cutoff = inputs_.cutoff->text().toStdString();
    texts.intactModulus = inputs_.intactModulus->text().toStdString();
    texts.modulusRatio = inputs_.modulusRatio->text().toStdString();
    return texts;
}

// The results follow every keystroke; what stands in their way is said beside them, without a
// message box in the middle of typing.
void RockMassWindow::updateResults()
{
    // Every result and message is cleared first, so no value from an earlier input stays beside a
    // new problem.
    for (QLineEdit* box : {results_.mb, results_.s, results_.a, results_.tensileStrength, results_.uniaxialStrength,
                           results_.globalStrength, results_.sig3Max, results_.cohesion, results_.frictionAngle,
                           results_.simplifiedModulus, results_.intactModulus, results_.rockMassModulus})
        box->clear();
    problem_->clear();
    approximationNote_->clear();

    const RockMassTexts typed = texts();
    // When all three main inputs are empty, a prompt is shown instead of an error. If only some
    // are empty, ReadRockMass judges them.
    if (typed.sigci.empty() && typed.mi.empty() && typed.gsi.empty()) {
        problem_->setText("Type σci, mi and GSI to see the results.");
        return;
    }
    const ReadResult<RockMass> read = ReadRockMass(typed);
    // A refused rock mass stops here, before any result box is written.
    if (const auto* refusal = std::get_if<Message>(&read)) {
        problem_->setText(QString::fromStdString(refusal->text));
        return;
    }
    const RockMass& rockMass = std::get<RockMass>(read);
    WriteBoxText(*results_.mb, FiveDigits(rockMass.mb));
    WriteBoxText(*results_.s, FiveDigits(rockMass.s));
    WriteBoxText(*results_.a, FiveDigits(rockMass.a));
    WriteBoxText(*results_.tensileStrength, FiveDigits(rockMass.tensileStrength));
    WriteBoxText(*results_.uniaxialStrength, FiveDigits(rockMass.uniaxialStrength));
    WriteBoxText(*results_.globalStrength, FiveDigits(rockMass.globalStrength));
    // The note shows when a exceeds ½ by more than 0.001. For example, a = 0.5057 shows it, while
    // a = 0.5005 does not.
    if (rockMass.a - 0.5 > 0.001)
        approximationNote_->setText(QString(kApproximationNote).arg(FiveDigits(rockMass.a)));

    // From here on, problems are collected rather than returned, so the rock mass results above
    // stay visible beside them.
    QStringList problems;
    const ReadResult<std::optional<double>> intact = ReadIntactModulus(rockMass, typed);
    const auto* intactRefusal = std::get_if<Message>(&intact);
    if (intactRefusal)
        problems << QString::fromStdString(intactRefusal->text);
    const RockMassModulus modulus =
        RockMassModulusOf(rockMass.input.gsi, rockMass.input.disturbance,
                          intactRefusal ? std::nullopt : std::get<std::optional<double>>(intact), unit_);
    WriteBoxText(*results_.simplifiedModulus, FiveDigits(modulus.simplified));
    if (modulus.intact) {
        WriteBoxText(*results_.intactModulus, FiveDigits(*modulus.intact));
        WriteBoxText(*results_.rockMassModulus, FiveDigits(*modulus.generalized));
    }
    // The equivalent line is read independently of the moduli, so a problem with one still lets
    // the other show.
    const ReadResult<EquivalentMohrCoulomb> equivalent = ReadEquivalentMohrCoulomb(rockMass, typed, unit_);
    if (const auto* refusal = std::get_if<Message>(&equivalent)) {
        problems << QString::fromStdString(refusal->text);
    } else {
        const EquivalentMohrCoulomb& line = std::get<EquivalentMohrCoulomb>(equivalent);
        WriteBoxText(*results_.sig3Max, FiveDigits(line.sig3Max));
        WriteBoxText(*results_.cohesion, FiveDigits(line.cohesion));
        WriteBoxText(*results_.frictionAngle, FiveDigits(line.frictionAngle));
    }
    // The cutoff is only checked here; its value is used only when plotting.
    const ReadResult<std::optional<double>> cutoff = ReadRockMassCutoff(typed.cutoff);
    if (const auto* refusal = std::get_if<Message>(&cutoff))
        problems << QString::fromStdString(refusal->text);
    // The problems are listed one per line; an empty list leaves the label empty.
    problem_->setText(problems.join('\n'));
}

void AddRockMassItem(QMenu& menu, ChartDocument& document, QWidget* owner)
{
    QAction* item = menu.addAction(QString::fromUtf8("Rock mass (generalized Hoek-Brown)…"));
    item->setObjectName("mnuRockMass");
    // The lambda holds the document by reference, so the document must outlive the owner, which is
    // the connection's context and ends it when destroyed.
    QObject::connect(item, &QAction::triggered, owner, [owner, &document] { RockMassWindow::ShowFor(owner, document); });
}

} // namespace tq
