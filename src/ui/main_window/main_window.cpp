/*
 * Builds the main window's form at a fixed size in layout units: the chart view, the parameter
 * boxes, the pen lists, the points row and box, and the command buttons. It then wraps the form in
 * a stage that scales it with the window, and adds the menus. Edits flow from the widgets to the
 * ChartDocument through the connections made in connectEdits. The methods named …Changed re-read
 * the document and show its values, with signals blocked so nothing is handed back. The
 * constructor's order matters: widgets are built before the stage, scale and menus that use them,
 * and the document's start-up values are shown before edits are forwarded. Closing always runs
 * through endNow, which the ending_ flag keeps to a single run.
 */
#include "ui/main_window/main_window.h"

#include "core/document/chart_data.h"
#include "core/document/project_file.h"
#include "render/atomic_write.h"
#include "render/chart_export.h"
#include "render/native_path.h"
#include "ui/analysis/rock_mass_window.h"
#include "ui/analysis/shear_fit_window.h"
#include "ui/analysis/shear_window.h"
#include "ui/common/assets.h"
#include "ui/common/box_text.h"
#include "ui/common/picture_frame.h"
#include "ui/common/window_colours.h"
#include "ui/common/window_layout.h"
#include "ui/file_windows/import_table_window.h"
#include "ui/file_windows/points_text_box.h"
#include "ui/help/guide_links.h"
#include "ui/help/guide_window.h"
#include "ui/main_window/chart_clipboard.h"
#include "ui/main_window/window_printing.h"
#include "ui/main_window/window_scale.h"
#include "ui/splash/about_window.h"
#include "ui/splash/slideshow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QWhatsThis>

namespace tq {

namespace {

// The whole form's fixed size in layout units; UnitsToPixels turns it into the 100 % pixel size
// that the stage then scales.
constexpr int kClientWidth = 11655;
constexpr int kClientHeight = 8340;

// The row above the points box: the path of the points file, and the note of lines left out.
QRect PointsRow() { return UnitsRect(5280, 6360, 6255, 255); }

using namespace window_colours;

// Vertical centring is always added to the alignment the caller gives, so callers pass only the
// horizontal part. The label belongs to the parent and is not kept by this helper.
QLabel* MakeLabel(QWidget* parent, const QString& text, QRect geometry, const QFont& font, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// A plain coloured rectangle placed behind a group of boxes; paperTargets later turns all of these
// white on paper.
QFrame* MakePanelRectangle(QWidget* parent, QRect geometry, const QColor& colour)
{
    auto* rectangle = new QFrame(parent);
    rectangle->setGeometry(geometry);
    rectangle->setStyleSheet(PanelStyle("QFrame", colour));
    return rectangle;
}

// The font is always bold. The accessible name is the caption, which later becomes the base of the
// shortcut tooltips and the guide hint, even where the shown text is changed afterwards.
QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect geometry, const QColor& colour, double points,
                        bool italic = false)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setFont(ArialFont(points, true, italic));
    button->setStyleSheet(ColouredButtonStyle(colour));
    button->setAccessibleName(caption);
    return button;
}

// An editable combo box filled from any range of entries, with entryText giving each entry's text
// as a string_view. NoInsert keeps typed text from being added as a new entry, and the shown text
// starts as the first item's.
template <typename Entries, typename EntryText>
QComboBox* MakeList(QWidget* parent, const Entries& entries, EntryText entryText, QRect geometry, const QColor& colour,
                    const QString& accessibleName)
{
    auto* list = new QComboBox(parent);
    list->setEditable(true);
    for (const auto& entry : entries)
    {
        // The length is passed explicitly because a string_view need not end in a terminating
        // zero.
        const std::string_view text = entryText(entry);
        list->addItem(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    list->setEditText(list->itemText(0));
    list->setGeometry(geometry);
    list->setFont(ArialFont(8.25));
    list->setStyleSheet(QString("QComboBox { background: %1; }").arg(CssColour(colour)));
    list->setAccessibleName(accessibleName);
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

// One parameter box with its caption, its unit above it and its symbol to its right.
struct ParameterLayout {
    ParameterBox box;
    const char* objectName;
    const char* caption;
    QRect captionRect;
    Qt::Alignment captionAlignment;
    QPoint boxPosition;
    // An empty unit means no caption above the box. A non-empty one is also appended to the box's
    // accessible name.
    const char* unit;    // may be empty
    QString symbol;      // resource of the symbol picture, may be empty
    // False marks a derived result box, made read-only and click-focus only.
    bool enabled;
    // Handed to LinkToGuide, which GuideSectionOf later reads back when the hints are renewed.
    const char* section; // of the user guide
};

// What a parameter box holds, its unit and its range, for its tooltip and What's This.
QString ParameterHint(ParameterBox box, const QString& unit)
{
    switch (box) {
    case ParameterBox::RockmassStrength:
        return QString("Rock-mass strength σc: σ1 of the Mohr-Coulomb line at σ3 = 0, in %1; above 0").arg(unit);
    case ParameterBox::Saai:
        return "Saai ψ: the line's angle to the σ3 axis, tan ψ = q, in degrees; written by Plot MC";
    case ParameterBox::StrengthFactor:
        return "Strengthening factor q = tan ψ: the slope of the Mohr-Coulomb line; no unit, 0 or more";
    case ParameterBox::TensionCutoffMc:
        return QString("Tension cutoff T0 of the Mohr-Coulomb line, in %1; 0 or negative (tension), not left of the "
                       "σ3 axis's end").arg(unit);
    case ParameterBox::Cohesion:
        return QString("Cohesion c = σc / (2√q) of the Mohr-Coulomb line, in %1 (C0 is the cohesion, not the uniaxial "
                       "strength); written by Plot MC").arg(unit);
    case ParameterBox::FrictionAngle:
        return "Friction angle φ, sin φ = (q − 1) / (q + 1), in degrees; written by Plot MC";
    case ParameterBox::Ucs:
        return QString("Uniaxial compressive strength σc of the intact rock, in %1; above 0").arg(unit);
    case ParameterBox::HoekBrownM:
        return "Hoek-Brown constant m; no unit, above 0 (intact rock: mi, about 4 to 33)";
    case ParameterBox::TensionCutoffHb:
        return QString("Tension cutoff T0 of the Hoek-Brown curve, in %1; 0 or negative (tension), not left of the "
                       "σ3 axis's end").arg(unit);
    case ParameterBox::HoekBrownS:
        return "Hoek-Brown constant s; no unit, 0 to 1 (1 for intact rock)";
    }
    return {};
}

// Text boxes claim some keys of their own before shortcuts see them (Ctrl+E moves to the end of
// the line on X11 desktops). The menus' keys go to the menus from anywhere in the window, so a
// user in a box can still export, print or end with the keys the menus show.
class MenuKeysFirst : public QObject {
public:
    // Parented to the window so it is deleted with it. It is installed on the whole application
    // (see the constructor), so it sees events for every widget and first narrows them to this
    // window's.
    explicit MenuKeysFirst(QMainWindow* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only ShortcutOverride matters here: a text box accepts it to keep a key for itself.
        // Returning true stops it from reaching the box, so the key goes on to the shortcut.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Widgets of other windows, such as the analysis windows, keep their own keys, and objects
        // that are not widgets are passed through.
        if (!widget || widget->window() != window_)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        // findChildren searches the menu bar recursively, so submenu items count too. A disabled
        // item does not claim its key: while "Redraw at current scale" is disabled, Ctrl+R stays
        // with the box.
        for (const QAction* action : window_->menuBar()->findChildren<QAction*>())
            if (action->isEnabled() && action->shortcuts().contains(pressed))
                return true; // left unaccepted, so the shortcut runs
        return false;
    }

private:
    QMainWindow* window_;
};

} // namespace

// Built in dependency order: the panels create chart_ and boxes_ before buildCommands looks up
// boxes_, the stage and scale exist before buildMenus connects zoom items to scale_, and the
// document's values are shown before edits are connected.
MainWindow::MainWindow(MessageSeam& messages, QWidget* parent) : QMainWindow(parent), messages_(messages)
{
    setObjectName("frmFC");
    // The title starts with the project's name and its modified marker.
    project_ = new ChartProject(document_, messages_, *this,
                                QString::fromUtf8("Tolvane Quarnel – rock failure envelopes – maintainers@tolvane-quarnel.example"));
    // A dropped file is routed by its suffix in openFileOfAnyKind.
    setAcceptDrops(true);
    // The window keeps just the title, system menu, minimise, maximise and close decorations.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setStyleSheet("QMainWindow { background: rgb(200, 200, 200); }"); // the scroll-bar colour of the classic desktop

    // The form is laid out at 100 %; the stage around it scales it with the window.
    auto* central = new QWidget;
    // The form keeps this size at every scale; FormStage scales the whole of it rather than
    // letting a layout stretch the widgets.
    central->setFixedSize(UnitsToPixels(kClientWidth), UnitsToPixels(kClientHeight));
    // buildCommands reads boxes_ and chart_'s arrows, so the panels must exist first.
    buildPanels(central);
    buildCommands(central);
    // WindowScale needs both the stage and chart_, so it comes after them and before buildMenus,
    // which connects the zoom items to it.
    stage_ = new FormStage(central, this);
    setCentralWidget(stage_);
    scale_ = new WindowScale(*this, *stage_, *chart_);
    buildMenus();
    // Installed on qApp rather than the window so that it sees key events headed for the text
    // boxes themselves.
    qApp->installEventFilter(new MenuKeysFirst(this));
    setTabOrderChain();
    // Comes before showStressUnit, which reads each control's guide section back through
    // GuideSectionOf for the maxima and the points box linked here.
    linkToGuide();
    showStressUnit();

    // The document has set the start-up values and drawn the empty frame; the widgets show them
    // before they start forwarding edits.
    showDocument();
    // Applied to every parameter box and both maximum boxes.
    for (const auto& [which, box] : boxes_)
        KeepWholeTextAtHand(*box);
    KeepWholeTextAtHand(*chart_->sig1MaxBox());
    KeepWholeTextAtHand(*chart_->sig3MaxBox());
    // The document's callbacks start reaching the window only now, after every widget exists.
    document_.setListener(this);
    // A change to the surface only needs the chart repainted.
    document_.surface().setChangeListener([this] { chart_->update(); });
    // Connected last, so the start-up values shown above are not sent back to the document as
    // edits.
    connectEdits();

    // The window takes the stage's preferred size before it is centred, so centring uses the final
    // size.
    adjustSize();
    CentreOnScreen(*this);
}

// Both the document and its surface drop their callbacks into this window before its members go.
MainWindow::~MainWindow()
{
    document_.setListener(nullptr);
    document_.surface().setChangeListener({});
}

// Widgets are created in stacking order, each later sibling above the earlier ones. The rectangles
// come before the headings and boxes laid over them.
void MainWindow::buildPanels(QWidget* central)
{
    chart_ = new ChartView(document_, central);
    chart_->setGeometry(UnitsRect(120, 240, 5055, 7935));

    topStrip_ = new QFrame(central);
    topStrip_->setObjectName("Frame1");
    // The strip starts above the form's top edge, so of its 360 units only the lower 40 show (from
    // −320 to 40). lower() keeps it under every sibling.
    topStrip_->setGeometry(UnitsRect(0, -320, 11895, 360));
    topStrip_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    topStrip_->lower();

    header_ = new QLineEdit(central);
    header_->setObjectName("txtHeader");
    header_->setGeometry(UnitsRect(5280, 240, 6248, 345));
    header_->setFont(ArialFont(12, true));
    header_->setAlignment(Qt::AlignCenter);
    header_->setAccessibleName("Heading");

    // All four go white on paper through paperTargets. The two Mohr-Coulomb shades split that
    // panel around its upper right part.
    panelRectangles_ = {
        MakePanelRectangle(central, UnitsRect(5295, 720, 3000, 2175), kMohrCoulombPanel),
        MakePanelRectangle(central, UnitsRect(8280, 1620, 3225, 1275), kMohrCoulombPanel),
        MakePanelRectangle(central, UnitsRect(8280, 720, 3225, 915), kMohrCoulombPanelDark),
        MakePanelRectangle(central, UnitsRect(6960, 3000, 4545, 1455), kHoekBrownPanel),
    };

    // Each heading takes its panel's colour. paperTargets lists the headings for grey on paper.
    auto makeHeading = [central](const char* name, const char* text, QRect geometry, const QColor& colour) {
        QLabel* heading = MakeLabel(central, text, geometry, ArialFont(9.75, true), Qt::AlignHCenter);
        heading->setObjectName(name);
        heading->setStyleSheet(PanelStyle("QLabel", colour));
        return heading;
    };
    headings_ = {
        makeHeading("Label17", "Mohr-Coulomb", UnitsRect(5295, 720, 6210, 300), kMohrCoulombPanel),
        makeHeading("Label18", "Hoek-Brown", UnitsRect(6960, 3000, 4545, 300), kHoekBrownPanel),
    };

    const Qt::Alignment right = Qt::AlignRight;
    // Saai, Cohesion and FrictionAngle are disabled in this table because the document writes
    // them. Their hints say Plot MC writes them.
    const std::vector<ParameterLayout> layouts{
        {ParameterBox::RockmassStrength, "txtRockmassStrength_MC", "Rockmass strength", UnitsRect(5328, 1332, 1548, 252), right, {6960, 1305}, "MPa", asset::kSymbolSigmaC, true, "rockmass-strength"},
        {ParameterBox::Saai, "txtSaai_MC", "Saai", UnitsRect(6360, 1932, 492, 252), right, {6960, 1905}, "Degrees", asset::kSymbolPsi, false, "saai"},
        {ParameterBox::StrengthFactor, "txtStrFac_MC", "Strengthening factor", UnitsRect(5280, 2415, 1575, 255), right, {6960, 2400}, "tan(Saai)", asset::kSymbolQ, true, "strengthening-factor"},
        {ParameterBox::TensionCutoffMc, "txtTensionCutoff_MC", "Tension cutoff", UnitsRect(8532, 1236, 1332, 252), right, {9960, 1200}, "MPa", asset::kSymbolT0, true, "mc-cutoff"},
        {ParameterBox::Cohesion, "txtCohesion_MC", "Cohesion of rockmass", UnitsRect(8328, 1896, 1812, 252), right, {10245, 1860}, "MPa", asset::kSymbolCo, false, "cohesion"},
        {ParameterBox::FrictionAngle, "txtFrictionAngle_MC", "Friction angle", UnitsRect(8925, 2490, 1215, 255), right, {10200, 2460}, "Degrees", asset::kSymbolPhi, false, "friction-angle"},
        {ParameterBox::Ucs, "txtUCS_HB", "UCS", UnitsRect(7170, 3690, 405, 255), Qt::AlignHCenter, {7695, 3645}, "MPa", asset::kSymbolSigmaC, true, "ucs"},
        {ParameterBox::HoekBrownM, "txt_m_HB", "m", UnitsRect(7440, 4035, 135, 255), right, {7695, 3990}, "", QString(), true, "hb-m"},
        {ParameterBox::TensionCutoffHb, "txtTensionCutoff_HB", "Tension cutoff", UnitsRect(9000, 3690, 1215, 255), right, {10320, 3645}, "MPa", asset::kSymbolT0, true, "hb-cutoff"},
        {ParameterBox::HoekBrownS, "txt_s_HB", "s", UnitsRect(10080, 4035, 135, 255), right, {10320, 3990}, "", QString(), true, "hb-s"},
    };
    // One box size for every parameter, in layout units. A symbol starts 45 units right of the
    // box, so the RockmassStrength symbol sits at x 6960 + 735 + 45 = 7740.
    constexpr int kBoxWidth = 735, kBoxHeight = 285;
    for (const ParameterLayout& layout : layouts) {
        // The caption label is neither named nor kept; nothing changes it later.
        MakeLabel(central, layout.caption, layout.captionRect, ArialFont(8.25), layout.captionAlignment);

        auto* box = new QLineEdit(central);
        box->setObjectName(layout.objectName);
        box->setGeometry(UnitsRect(layout.boxPosition.x(), layout.boxPosition.y(), kBoxWidth, kBoxHeight));
        box->setFont(DialogFont(8.25));
        if (!layout.enabled) {
            // The derived values are results: read-only rather than disabled, so they keep the
            // full text contrast and can be selected and copied, yet Tab passes them by.
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::ClickFocus);
        }
        const QString unit = QString::fromUtf8(layout.unit);
        // For example "Rockmass strength (MPa)". showStressUnit later replaces the part from the
        // last " (" for the stress boxes.
        box->setAccessibleName(unit.isEmpty() ? QString(layout.caption) : QString("%1 (%2)").arg(layout.caption, unit));
        // The hint, which names the stress unit, comes with the unit (showStressUnit).
        LinkToGuide(*box, layout.section, layout.caption);
        // The window filters each box's events to select the whole text when focus arrives (see
        // eventFilter).
        box->installEventFilter(this);
        // Keyed by ParameterBox, so each box appears once and is found by kind everywhere else.
        boxes_[layout.box] = box;

        if (!unit.isEmpty()) {
            // The unit sits 210 units above the box and reaches 120 units past each side. The
            // RockmassStrength box at (6960, 1305) gets its caption at (6840, 1095), 975 by 195.
            QLabel* caption = MakeLabel(central, unit, UnitsRect(layout.boxPosition.x() - 120, layout.boxPosition.y() - 210,
                                                                 kBoxWidth + 240, 195),
                                        ArialFont(6.75, true), Qt::AlignHCenter);
            // Only the stress boxes keep their caption so showStressUnit can rewrite it; "Degrees"
            // and "tan(Saai)" stay as built.
            if (IsStressBox(layout.box))
                unitCaptions_[layout.box] = caption;
        }
        if (!layout.symbol.isEmpty()) {
            // The symbol picture is placed in layout units beside the box and is not kept either.
            auto* symbol = new PictureFrame(layout.symbol, PictureFrame::Border::None, central);
            symbol->setGeometry(UnitsRect(layout.boxPosition.x() + kBoxWidth + 45, layout.boxPosition.y(), 300, kBoxHeight));
        }
    }

    auto makeListCaption = [central](const char* name, const char* text, QRect geometry, Qt::Alignment alignment) {
        QLabel* caption = MakeLabel(central, text, geometry, ArialFont(8.25), alignment);
        caption->setObjectName(name);
        caption->setAutoFillBackground(true);
        return caption;
    };
    // The size entries are already text; the colours give their name.
    const auto sizeText = [](std::string_view entry) { return entry; };
    const auto colourName = [](const NamedColour& colour) { return colour.name; };
    // listCaptions_ is filled in the order width, point size, colour; paperTargets relies on
    // indexes 0 to 2.
    listCaptions_.push_back(makeListCaption("Label1_15", "Line width", UnitsRect(5520, 3045, 765, 255), Qt::AlignLeft));
    lineWidthList_ = MakeList(central, kPenSizeEntries, sizeText, UnitsRect(6360, 3000, 492, 330), Qt::white, "Line width");
    lineWidthList_->setObjectName("Combo1");
    listCaptions_.push_back(makeListCaption("Label1_16", "Point size", UnitsRect(5520, 3525, 765, 255), Qt::AlignLeft));
    // The point size list takes the points panel's colour, unlike the two white lists, which is
    // why paperTargets lists it for white on paper.
    pointSizeList_ = MakeList(central, kPenSizeEntries, sizeText, UnitsRect(6360, 3480, 492, 330), kPointsPanel, "Point size");
    pointSizeList_->setObjectName("Combo2");
    listCaptions_.push_back(makeListCaption("Label1_17", "Line Colour", UnitsRect(5520, 3840, 1005, 255), Qt::AlignHCenter));
    colourList_ = MakeList(central, kColourList, colourName, UnitsRect(5520, 4080, 1095, 330), Qt::white, "Line Colour");
    colourList_->setObjectName("Combo3");

    // The path label and the note start on the same row; showPointsRow splits it between them.
    pointsLabel_ = MakeLabel(central, "", PointsRow(), ArialFont(8.25), Qt::AlignLeft);
    pointsLabel_->setObjectName("lblMainShowData");
    pointsLabel_->setFrameStyle(QFrame::Box | QFrame::Plain);
    pointsLabel_->setAutoFillBackground(true);
    pointsLabel_->setAccessibleName("Points file");

    // Shares the row above the points box with the path while Plot Points left lines out.
    pointsNote_ = MakeLabel(central, "", PointsRow(), ArialFont(8.25), Qt::AlignLeft);
    pointsNote_->setObjectName("lblPointsLeftOut");
    pointsNote_->setFrameStyle(QFrame::Box | QFrame::Plain);
    pointsNote_->setAutoFillBackground(true);
    pointsNote_->setAccessibleName("Lines left out");
    // Lets the user select and copy the note.
    pointsNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pointsNote_->hide();

    // The points box scrolls vertically and is shown in the points panel's colour.
    pointsBox_ = new PointsTextBox(PointsTextBox::Scrolling::Vertical, central);
    pointsBox_->setObjectName("txtMainShowData");
    pointsBox_->setGeometry(UnitsRect(5280, 6600, 2385, 1575));
    pointsBox_->setFont(ArialFont(8.25));
    pointsBox_->setStyleSheet(QString("tq--PointsTextBox { background: %1; }").arg(CssColour(kPointsPanel)));
    pointsBox_->setAccessibleName("Points");

    // The slideshow fills the space under the points buttons.
    slideshow_ = new Slideshow(central, UnitsRect(7875, 6758, 1800, 1350));
}

void MainWindow::buildCommands(QWidget* central)
{
    // Returns the new button so a caller can chain setText, as the three two-line captions do.
    auto add = [central](QPushButton*& member, const char* name, const char* caption, QRect geometry, const QColor& colour,
                         double points, bool italic = false) {
        member = MakeButton(central, caption, geometry, colour, points, italic);
        member->setObjectName(name);
        return member;
    };
    CommandButtons& b = buttons_;
    add(b.plotPoints, "cmdPlotPoints", "Plot Points", UnitsRect(5280, 4560, 1455, 615), kPointsPanel, 12);
    add(b.plotMohrCoulomb, "cmdCalculateMC", "Plot MC", UnitsRect(6840, 4560, 1455, 615), kMohrCoulombPanel, 12);
    add(b.plotHoekBrown, "cmdCalculateHB", "Plot HB", UnitsRect(8400, 4560, 1455, 615), kHoekBrownPanel, 12);
    add(b.clearAll, "cmdClearGraphs", "CLEAR ALL", UnitsRect(9960, 4560, 1568, 1695), kClearAllGrey, 9.75);
    add(b.clearPoints, "cmdClearPoints", "Clear points", UnitsRect(5280, 5160, 1455, 375), kPointsPanel, 8.25);
    add(b.clearMohrCoulombValues, "cmdClearMCValues", "Clear MC values", UnitsRect(6840, 5160, 1455, 375), kMohrCoulombPanel, 8.25);
    add(b.clearHoekBrownValues, "cmdClearHBValues", "Clear HB values", UnitsRect(8400, 5160, 1455, 375), kHoekBrownPanel, 8.25);
    // Only the shown text breaks into two lines; the accessible name, hint and guide entry keep
    // the one-line caption.
    add(b.clearAllExceptPoints, "cmdClearMCHB", "Clear all except points", UnitsRect(5280, 5640, 1455, 615), kPointsPanel, 8.25, true)
        ->setText("Clear all\nexcept points");
    add(b.clearAllExceptMohrCoulomb, "cmdClearMCPoints", "Clear all except MC", UnitsRect(6840, 5640, 1455, 615), kMohrCoulombPanel, 8.25, true)
        ->setText("Clear all\nexcept MC");
    add(b.clearAllExceptHoekBrown, "cmdClearHBPoints", "Clear all except HB", UnitsRect(8400, 5640, 1455, 615), kHoekBrownPanel, 8.25, true)
        ->setText("Clear all\nexcept HB");
    add(b.loadPointsFile, "cmdLoadPointsFile", "Load points file", UnitsRect(9840, 6720, 1695, 495), kPointsPanel, 9);
    add(b.mergePointsFiles, "cmdMergePointsFile", "Merge points files", UnitsRect(9840, 7200, 1695, 495), kPointsPanel, 9);
    add(b.savePointsFile, "cmdSavePointsFile", "Save points file", UnitsRect(9840, 7680, 1695, 495), kPointsPanel, 9);
    // NativeText writes the keys as the platform shows them, giving a tooltip such as "Load points
    // file (Ctrl+O)".
    const auto giveShortcut = [](QPushButton* button, const QKeySequence& keys) {
        button->setShortcut(keys);
        button->setToolTip(QString("%1 (%2)").arg(button->accessibleName(), keys.toString(QKeySequence::NativeText)));
    };
    giveShortcut(b.loadPointsFile, QKeySequence(Qt::CTRL | Qt::Key_O));
    giveShortcut(b.mergePointsFiles, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    giveShortcut(b.savePointsFile, QKeySequence(Qt::CTRL | Qt::Key_S));

    // boxes_.at requires buildPanels to have run. After a Mohr-Coulomb command the focus returns
    // to the strength box, and after a Hoek-Brown command to the UCS box.
    QLineEdit* strength = boxes_.at(ParameterBox::RockmassStrength);
    QLineEdit* ucs = boxes_.at(ParameterBox::Ucs);
    connectCommand(b.clearAll, &ChartDocument::clearAll);
    connectCommand(b.plotPoints, &ChartDocument::plotPoints);
    // Goes through the window rather than straight to the document, so that the open window's
    // preview is cleared too.
    connect(b.clearPoints, &QPushButton::clicked, this, &MainWindow::clearPoints);
    connectCommand(b.clearAllExceptPoints, &ChartDocument::clearAllExceptPoints);
    connect(b.loadPointsFile, &QPushButton::clicked, &fileWindows_, &FileWindows::showOpen);
    connect(b.mergePointsFiles, &QPushButton::clicked, &fileWindows_, &FileWindows::showMerge);
    connect(b.savePointsFile, &QPushButton::clicked, &fileWindows_, &FileWindows::showSave);
    connectCommand(b.plotMohrCoulomb, &ChartDocument::plotMohrCoulomb, strength);
    connectCommand(b.clearMohrCoulombValues, &ChartDocument::clearMohrCoulombValues, strength);
    connectCommand(b.clearAllExceptMohrCoulomb, &ChartDocument::clearAllExceptMohrCoulomb, strength);
    connectCommand(b.plotHoekBrown, &ChartDocument::plotHoekBrown, ucs);
    connectCommand(b.clearHoekBrownValues, &ChartDocument::clearHoekBrownValues, ucs);
    connectCommand(b.clearAllExceptHoekBrown, &ChartDocument::clearAllExceptHoekBrown, ucs);
    // The arrows are the chart's buttons, but they move the axis in the document; the new place
    // returns through axisShiftChanged.
    connectCommand(chart_->rightArrow(), &ChartDocument::moveAxisRight);
    connectCommand(chart_->leftArrow(), &ChartDocument::moveAxisLeft);
}

// Runs a ChartDocument member through its pointer on each click. With focusAfter null, the focus
// stays where the click left it.
void MainWindow::connectCommand(QPushButton* button, void (ChartDocument::*command)(), QLineEdit* focusAfter)
{
    connect(button, &QPushButton::clicked, this, [this, command, focusAfter] {
        (document_.*command)();
        if (focusAfter)
            focusAfter->setFocus();
    });
}

// The 13 command buttons, without the chart's arrows. linkToGuide and paperTargets walk this list,
// so a new button must be added here to get a guide entry and turn white on paper.
std::vector<QPushButton*> CommandButtons::all() const
{
    return {plotPoints,     plotMohrCoulomb,          plotHoekBrown,          clearAll,
            clearPoints,    clearMohrCoulombValues,   clearHoekBrownValues,   clearAllExceptPoints,
            clearAllExceptMohrCoulomb, clearAllExceptHoekBrown, loadPointsFile, mergePointsFiles,
            savePointsFile};
}

// Builds the menus File, Analysis, View and Help. The project adds Edit and is handed the Analysis
// menu's action for its place.
void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    // The table import item comes first in File, ahead of the project's own items.
    AddImportTableItem(*file, document_, sink_, this);
    project_->addFileItems(*file);
    file->addSeparator();
    QAction* print = file->addAction("Print");
    print->setObjectName("mnuPrint");
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(print, &QAction::triggered, this, [this] { PrintWindow(*this, messages_); });
    QAction* printToPdf = file->addAction(QString::fromUtf8("Print to PDF…"));
    printToPdf->setObjectName("mnuPrintToPdf");
    printToPdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    connect(printToPdf, &QAction::triggered, this, &MainWindow::printToPdf);
    QAction* exportChart = file->addAction(QString::fromUtf8("Export chart…"));
    exportChart->setObjectName("mnuExportChart");
    // Ctrl+E is one of the keys text boxes claim for themselves; MenuKeysFirst keeps it for this
    // item.
    exportChart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(exportChart, &QAction::triggered, this, &MainWindow::exportChart);
    QAction* exportData = file->addAction(QString::fromUtf8("Export chart data…"));
    exportData->setObjectName("mnuExportChartData");
    connect(exportData, &QAction::triggered, this, &MainWindow::exportChartData);
    file->addSeparator();
    QAction* exit = file->addAction("Exit");
    exit->setObjectName("mnuExit");
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Exit asks about unsaved changes through endProgram before anything ends.
    connect(exit, &QAction::triggered, this, &MainWindow::endProgram);
    analysisMenu_ = menuBar()->addMenu("&Analysis");
    QAction* fitMohrCoulomb = analysisMenu_->addAction(QString::fromUtf8("Fit Mohr-Coulomb to points…"));
    fitMohrCoulomb->setObjectName("mnuFitMC");
    connect(fitMohrCoulomb, &QAction::triggered, this, [this] { fitWindows_.showMohrCoulomb(); });
    QAction* fitHoekBrown = analysisMenu_->addAction(QString::fromUtf8("Fit Hoek-Brown to points…"));
    fitHoekBrown->setObjectName("mnuFitHB");
    connect(fitHoekBrown, &QAction::triggered, this, [this] { fitWindows_.showHoekBrown(); });
    AddShearFitItem(*analysisMenu_, document_, this);
    analysisMenu_->addSeparator();
    AddRockMassItem(*analysisMenu_, document_, this);
    analysisMenu_->addSeparator();
    AddShearItem(*analysisMenu_, document_, messages_, this);
    QMenu* view = menuBar()->addMenu("&View");
    view->setObjectName("mnuView");
    legend_ = view->addAction("Legend");
    legend_->setObjectName("mnuLegend");
    // Off at the start, so that the chart looks as it always has until the legend is asked for.
    legend_->setCheckable(true);
    // toggled fires on programmatic changes too, which is why viewChanged blocks the item's
    // signals while it mirrors the document.
    connect(legend_, &QAction::toggled, this, [this](bool shown) { document_.setLegendShown(shown); });
        QMenu* legendPosition = view->addMenu("Legend position");
    legendPosition->setObjectName("mnuLegendPosition");
    // An action group is exclusive by default, so only one position stays ticked.
    auto* positions = new QActionGroup(legendPosition);
    // legendPositions_ pairs each item with its position, so viewChanged can tick the document's
    // choice.
    legendPositions_.clear();
    const std::pair<const char*, LegendPosition> corners[] = {{"Automatic", LegendPosition::Auto},
                                                              {"Upper left", LegendPosition::UpperLeft},
                                                              {"Upper right", LegendPosition::UpperRight},
                                                              {"Lower right", LegendPosition::LowerRight}};
    for (const auto& [name, position] : corners) {
        QAction* corner = legendPosition->addAction(name);
        corner->setCheckable(true);
        // The first tick follows the document rather than the first item.
        corner->setChecked(position == document_.legendPosition());
        positions->addAction(corner);
        legendPositions_.push_back({corner, position});
        // triggered fires only on activation, not on setChecked, so mirroring in viewChanged never
        // sets the position again.
        connect(corner, &QAction::triggered, this, [this, position = position] { document_.setLegendPosition(position); });
    }
    grid_ = view->addAction("Grid");
    grid_->setObjectName("mnuGrid");
    grid_->setCheckable(true);
    connect(grid_, &QAction::toggled, this, [this](bool shown) { document_.setGridShown(shown); });
    mogi_ = view->addAction("Mogi line");
    mogi_->setObjectName("mnuMogi");
    mogi_->setCheckable(true);
    mogi_->setToolTip(QString::fromUtf8("σ1 = 3.4 σ3, where brittle failure gives way to ductile"));
    connect(mogi_, &QAction::toggled, this, [this](bool shown) { document_.setMogiLineShown(shown); });
    QMenu* units = view->addMenu("Stress unit");
    units->setObjectName("mnuStressUnit");
    auto* unitChoices = new QActionGroup(units);
    // One checkable item per unit in kStressUnits. stressUnits_ keeps the pairs for
    // showStressUnit.
    for (const StressUnit unit : kStressUnits) {
        QAction* item = units->addAction(QString::fromUtf8(StressUnitName(unit)));
        item->setCheckable(true);
        item->setChecked(unit == document_.stressUnit());
        unitChoices->addAction(item);
        stressUnits_.push_back({item, unit});
        // The group moves the tick before chooseStressUnit runs; if the user then cancels,
        // showStressUnit ticks the kept unit again.
        connect(item, &QAction::triggered, this, [this, unit] { chooseStressUnit(unit); });
    }
    view->addSeparator();
    redraw_ = view->addAction("Redraw at current scale");
    redraw_->setObjectName("mnuRedraw");
    redraw_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Only a change of scale under the plots gives a redraw anything to put right.
    redraw_->setEnabled(document_.scaleStale());
    // The item's enabled state is renewed in plotsChanged.
    connect(redraw_, &QAction::triggered, this, [this] { document_.redrawAtCurrentScale(); });
    QAction* fitScale = view->addAction("Fit scale to data");
    fitScale->setObjectName("mnuFitScale");
    fitScale->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(fitScale, &QAction::triggered, this, [this] { document_.fitScaleToData(); });
    view->addSeparator();
    // Each zoom item may carry several keys and calls a WindowScale member on scale_, which must
    // already exist.
    const auto addZoom = [this, view](const char* name, const char* text, QList<QKeySequence> keys, void (WindowScale::*zoom)()) {
        QAction* item = view->addAction(text);
        item->setObjectName(name);
        item->setShortcuts(keys);
        connect(item, &QAction::triggered, scale_, zoom);
    };
    // Ctrl+= as well, where plus needs Shift.
    addZoom("mnuZoomIn", "Zoom in", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
            &WindowScale::zoomIn);
    addZoom("mnuZoomOut", "Zoom out", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &WindowScale::zoomOut);
    addZoom("mnuActualSize", "Actual size", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &WindowScale::actualSize);
    // The Edit menu comes from the project; copying the chart is added after its own items.
    QMenu* edit = project_->addEditMenu(*menuBar(), analysisMenu_->menuAction());
    edit->addSeparator();
    QAction* copyChart = edit->addAction("Copy chart");
    copyChart->setObjectName("mnuCopyChart");
    copyChart->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // Copies the chart built with the document's current look.
    connect(copyChart, &QAction::triggered, this, [this] { CopyFigure(ChartFigure(document_, DocumentLook(document_))); });
    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    QAction* guide = help->addAction("User guide");
    guide->setObjectName("mnuUserGuide");
    // The platform's standard help key.
    guide->setShortcut(QKeySequence::HelpContents);
    // From the analysis windows too.
    guide->setShortcutContext(Qt::ApplicationShortcut);
    connect(guide, &QAction::triggered, this, [this] { GuideWindow::ShowFor(this); });
    QAction* whatsThis = help->addAction("What's This?");
    whatsThis->setObjectName("mnuWhatsThis");
    whatsThis->setStatusTip("Click a control to open the user guide at it; Shift+F1 does the same for the box that has the focus");
    // In What's This mode, the next click on a control goes to the guide text given by
    // LinkToGuide.
    connect(whatsThis, &QAction::triggered, this, [] { QWhatsThis::enterWhatsThisMode(); });
    help->addSeparator();
    QAction* about = help->addAction("About");
    about->setObjectName("mnuAbout");
    connect(about, &QAction::triggered, this, [this] { AboutWindow::ShowFor(this); });
}

// The controls other than the parameter boxes, with their hints and sections of the guide.
void MainWindow::linkToGuide()
{
    const auto link = [](QWidget* control, const char* section, const QString& hint) {
        control->setToolTip(hint);
        LinkToGuide(*control, section, hint);
    };
    // The maxima and the points have their hints with the unit (showStressUnit).
    LinkToGuide(*chart_->sig1MaxBox(), "maxima", "σ1 maximum");
    LinkToGuide(*chart_->sig3MaxBox(), "maxima", "σ3 maximum");
    LinkToGuide(*pointsBox_, "points-box", "Points");
    LinkToGuide(*chart_, "chart", "The chart: σ1 up, σ3 right; each plot adds to it");
    LinkToGuide(*chart_->leftArrow(), "axis-arrows", "Moves the σ1 axis a tick left");
    LinkToGuide(*chart_->rightArrow(), "axis-arrows", "Moves the σ1 axis a tick right, up to 4 ticks");
    // The heading's hint says it titles exported, copied and printed charts.
    link(header_, "heading", "Heading: free text, the title of exported, copied and printed charts");
    link(lineWidthList_, "pen", "Width of the next envelope's line: 1 to 8 pixels");
    link(pointSizeList_, "pen", "Size of the next points' dots: 1 to 8, dots of 3 to 17 pixels");
    link(colourList_, "pen", "Colour of the next envelope");
    LinkToGuide(*pointsLabel_, "points-box", "The file the points came from");
    // Each command button is linked under "commands" with its one-line caption as hint.
    for (QPushButton* button : buttons_.all())
        LinkToGuide(*button, "commands", button->accessibleName());
}

// Every text that names the stress unit: the captions above the stress boxes, the boxes' names
// and hints, the menu's choice; the chart's axis titles name it as they are painted.
void MainWindow::showStressUnit()
{
    const QString unit = QString::fromUtf8(StressUnitName(document_.stressUnit()));
    for (const auto& [which, caption] : unitCaptions_) {
        caption->setText(unit);
        QLineEdit* box = boxes_.at(which);
        const QString name = box->accessibleName();
        // Keeps everything before the last " (" and appends the new unit. "Cohesion of rockmass
        // (MPa)" takes the new unit's name in place of MPa.
        box->setAccessibleName(name.left(name.lastIndexOf(" (")) + QString(" (%1)").arg(unit));
    }
    // Every box's hint is renewed, including those whose hint has no unit, since ParameterHint is
    // the only source for all of them.
    for (const auto& [which, box] : boxes_) {
        const QString hint = ParameterHint(which, unit);
        SetOwnToolTip(*box, hint);
        LinkToGuide(*box, GuideSectionOf(*box), hint);
    }
    // Line edits go through SetOwnToolTip; other controls get a plain tooltip. Both renew the
    // guide hint under their existing section.
    const auto hint = [](QWidget* control, const QString& text) {
        if (auto* box = qobject_cast<QLineEdit*>(control))
            SetOwnToolTip(*box, text);
        else
            control->setToolTip(text);
        LinkToGuide(*control, GuideSectionOf(*control), text);
    };
    hint(chart_->sig1MaxBox(), QString("σ1 at the top of the chart, in %1; above 0").arg(unit));
    hint(chart_->sig3MaxBox(), QString("σ3 at the right end of the chart, in %1; above 0").arg(unit));
    hint(pointsBox_, QString("The points: σ1 TAB σ3 TAB type on each line, σ1 and σ3 in %1").arg(unit));
    chart_->sig1MaxBox()->setAccessibleDescription(QString("σ1 maximum (%1)").arg(unit));
    chart_->sig3MaxBox()->setAccessibleDescription(QString("σ3 maximum (%1)").arg(unit));
    // Ticks the document's unit with signals blocked; after a cancelled choice this also undoes
    // the tick the group had moved.
    for (const auto& [item, choice] : stressUnits_) {
        const QSignalBlocker quiet(item);
        item->setChecked(choice == document_.stressUnit());
    }
}

// Choosing the current unit does nothing. When there are points, the user picks Convert, Keep or
// Cancel; Cancel leaves the document untouched and puts the menu back.
void MainWindow::chooseStressUnit(StressUnit unit)
{
    const StressUnit from = document_.stressUnit();
    if (unit == from)
        return;
    bool convertPoints = false;
    if (!document_.pointsText().empty()) {
        const auto name = [](StressUnit which) { return QString::fromUtf8(StressUnitName(which)); };
        switch (project_->questions().askConvertPoints(name(from), name(unit))) {
        case PointsAnswer::Convert:
            convertPoints = true;
            break;
        case PointsAnswer::Keep:
            break;
        case PointsAnswer::Cancel:
            showStressUnit(); // the menu shows the unit that stays
            return;
        }
    }
    // The document changes its unit and converts the points only when asked to. The start unit is
    // stored as well, and stressUnitChosen tells listeners outside the window.
    document_.setStressUnit(unit, convertPoints);
    project_->setStartUnit(unit);
    emit stressUnitChosen(unit);
}

// The start unit is set before newChart runs.
void MainWindow::startInUnit(StressUnit unit)
{
    project_->setStartUnit(unit);
    project_->newChart();
}

// The chart is repainted because its axis titles name the unit as they are painted. Open analysis
// windows are found as direct children and told; a window that is not open is skipped.
void MainWindow::stressUnitChanged()
{
    showStressUnit();
    chart_->update();
    fitWindows_.stressUnitChanged();
    if (auto* rockMass = findChild<RockMassWindow*>(QString(), Qt::FindDirectChildrenOnly))
        rockMass->stressUnitChanged();
    if (auto* shear = findChild<ShearWindow*>(QString(), Qt::FindDirectChildrenOnly))
        shear->stressUnitChanged();
    if (auto* shearFit = findChild<ShearFitWindow*>(QString(), Qt::FindDirectChildrenOnly))
        shearFit->stressUnitChanged();
}

// Consecutive pairs in the list are chained. The read-only result boxes stay in the chain, but
// their click-only focus policy makes Tab pass them by.
void MainWindow::setTabOrderChain()
{
    const std::vector<QWidget*> order{
        chart_,
        boxes_[ParameterBox::RockmassStrength],
        boxes_[ParameterBox::Saai],
        boxes_[ParameterBox::StrengthFactor],
        boxes_[ParameterBox::TensionCutoffMc],
        boxes_[ParameterBox::Cohesion],
        boxes_[ParameterBox::FrictionAngle],
        buttons_.plotMohrCoulomb,
        buttons_.clearMohrCoulombValues,
        boxes_[ParameterBox::Ucs],
        boxes_[ParameterBox::HoekBrownM],
        boxes_[ParameterBox::TensionCutoffHb],
        boxes_[ParameterBox::HoekBrownS],
        buttons_.plotHoekBrown,
        buttons_.clearHoekBrownValues,
        buttons_.clearAll,
        buttons_.loadPointsFile,
        buttons_.plotPoints,
        buttons_.clearPoints,
        chart_->sig1MaxBox(),
        chart_->sig3MaxBox(),
        pointsBox_,
        buttons_.clearAllExceptPoints,
        buttons_.clearAllExceptMohrCoulomb,
        buttons_.clearAllExceptHoekBrown,
        buttons_.mergePointsFiles,
        buttons_.savePointsFile,
        lineWidthList_,
        pointSizeList_,
        colourList_,
        header_,
        chart_->leftArrow(),
        chart_->rightArrow(),
    };
    // Starting at 1 pairs each control with the one before it: the 33 entries make 32 setTabOrder
    // calls.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::connectEdits()
{
    // Every edit forwards the box's whole text as UTF-8 to the document's setter for that box.
    for (const auto& [which, box] : boxes_) {
        connect(box, &QLineEdit::textChanged, this,
                [this, which = which](const QString& text) { document_.setParameterText(which, text.toStdString()); });
    }
    // Each maximum box forwards its text to the document under its ChartMaximum.
    for (const ChartMaximum which : {ChartMaximum::Sig1, ChartMaximum::Sig3}) {
        connect(maximumBox(which), &QLineEdit::textChanged, this,
                [this, which](const QString& text) { document_.setMaximumText(which, text.toStdString()); });
    }
    // Only the colour list takes typing; Enter in the size lists' boxes must not choose anything.
    lineWidthList_->lineEdit()->installEventFilter(this);
    pointSizeList_->lineEdit()->installEventFilter(this);
    // textActivated fires only when an entry is chosen. The size lists therefore change the pen
    // only by choice, since the filter swallows Enter in their text.
    connect(lineWidthList_, &QComboBox::textActivated, this,
            [this](const QString& entry) { document_.chooseLineWidth(entry.toStdString()); });
    connect(pointSizeList_, &QComboBox::textActivated, this,
            [this](const QString& entry) { document_.choosePointSize(entry.toStdString()); });
    // The heading is forwarded on every keystroke.
    connect(header_, &QLineEdit::textChanged, this, [this](const QString& text) { document_.setHeading(text.toStdString()); });
    // A choice from the colour list changes its text too, so one connection serves both.
    connect(colourList_, &QComboBox::editTextChanged, this,
            [this](const QString& text) { document_.setLineColourText(text.toStdString()); });
}

// Any value other than Sig1 gives the σ3 box.
QLineEdit* MainWindow::maximumBox(ChartMaximum maximum) const
{
    return maximum == ChartMaximum::Sig1 ? chart_->sig1MaxBox() : chart_->sig3MaxBox();
}

// Pulls each shown value from the document through the same handlers its notifications use, so
// start-up and later changes show the same way.
void MainWindow::showDocument()
{
    for (const auto& [which, box] : boxes_)
        parameterTextChanged(which);
    maximumTextChanged(ChartMaximum::Sig1);
    maximumTextChanged(ChartMaximum::Sig3);
    axisShiftChanged();
    axisLabelsChanged();
    pointsChanged();
}

namespace {

// Shows a text the document wrote without handing it back to the document.
void Mirror(QLineEdit* box, const std::string& text)
{
    const QSignalBlocker quiet(box);
    WriteBoxText(*box, QString::fromStdString(text));
}

} // namespace

void MainWindow::parameterTextChanged(ParameterBox box)
{
    // boxes_.at requires a box built for this kind.
    Mirror(boxes_.at(box), document_.parameterText(box));
}

void MainWindow::maximumTextChanged(ChartMaximum maximum)
{
    Mirror(maximumBox(maximum), document_.maximumText(maximum));
}

void MainWindow::axisLabelsChanged()
{
    // The tick labels are painted, so the chart view repaints them and tells a screen reader.
    chart_->showLabels(document_.axisLabels());
}

void MainWindow::axisShiftChanged()
{
    // The maxima boxes and arrows move with the axis shift, placed by ScreenPlaces in chart units.
    chart_->placeControls(ScreenPlaces(document_.yAxisShift()));
}

void MainWindow::plotsChanged()
{
    // Redraw is offered only while the document reports its scale stale under the plots.
    redraw_->setEnabled(document_.scaleStale());
    chart_->update();
    // The points row is renewed because the note of lines left out comes from the plotted points.
    showPointsRow();
    followInShearView();
    // The shear data is announced with the plots.
    if (auto* shearFit = findChild<ShearFitWindow*>(QString(), Qt::FindDirectChildrenOnly))
        shearFit->refresh();
}

// Only a shear window that is open as a direct child is told; otherwise nothing happens.
void MainWindow::followInShearView()
{
    if (auto* shear = findChild<ShearWindow*>(QString(), Qt::FindDirectChildrenOnly))
        shear->documentChanged();
}

void MainWindow::penChanged()
{
    // Shows the document's pen in the three lists without firing their signals.
    const PenSettings& pen = document_.pen();
    auto show = [](QComboBox* list, const QString& text) {
        const QSignalBlocker quiet(list);
        list->setEditText(text);
    };
    show(lineWidthList_, QString::number(pen.lineWidth));
    // Dot widths map back to list sizes as (pointWidth − 1) / 2, matching the hint's sizes 1 to 8
    // for dots of 3 to 17 pixels: a 17-pixel dot shows as 8.
    show(pointSizeList_, QString::number((pen.pointWidth - 1) / 2));
    // The start-up black is the list's first entry.
    QString colour = colourList_->itemText(0);
    for (const NamedColour& named : kColourList)
        if (LineColourFromName(named.name) == pen.lineColour)
            colour = QString::fromUtf8(named.name.data(), qsizetype(named.name.size()));
    show(colourList_, colour);
    followInShearView();
}

void MainWindow::headingChanged()
{
    // The heading is mirrored and then passed on to an open shear window.
    Mirror(header_, document_.heading());
    followInShearView();
}

// Each checkable item takes the document's state with its signals blocked, so toggled does not
// call the document's setter again. The chart view then renews its cache.
void MainWindow::viewChanged()
{
    {
        const QSignalBlocker quiet(legend_);
        legend_->setChecked(document_.legendShown());
    }
    {
        const QSignalBlocker quiet(grid_);
        grid_->setChecked(document_.gridShown());
    }
    {
        const QSignalBlocker quiet(mogi_);
        mogi_->setChecked(document_.mogiLineShown());
    }
    for (const auto& [item, position] : legendPositions_) {
        const QSignalBlocker quiet(item);
        item->setChecked(position == document_.legendPosition());
    }
    chart_->viewChanged();
    followInShearView();
}

void MainWindow::changeMade(const DocumentChange& change)
{
    // Every change record goes to the project.
    project_->changeMade(change);
}

void MainWindow::pointsChanged()
{
    // The box shows the document's points text; the fit windows are told after the row is renewed.
    pointsBox_->setPointsText(document_.pointsText());
    showPointsRow();
    fitWindows_.pointsChanged();
}

void MainWindow::showPointsRow()
{
    // The note stands at the row's right end as wide as it needs, up to two thirds of the row;
    // the path takes the rest.
    const PointsPlotted* plotted = document_.mainPointsPlotted();
    // With nothing plotted, or an empty note, the note is hidden and the path takes the whole row.
    const QString note = plotted ? QString::fromStdString(LeftOutNote(*plotted)) : QString();
    const QRect row = PointsRow();
    QRect pathPlace = row;
    if (note.isEmpty()) {
        pointsNote_->hide();
    } else {
        const QFontMetrics noteMetrics = pointsNote_->fontMetrics();
        // The frame's width on both sides together, from widget width minus content width.
        const int frame = pointsNote_->width() - pointsNote_->contentsRect().width();
        // The note takes its text width, its frame and one 'x' of slack, capped at two thirds of
        // the row. A row 420 pixels wide caps it at 280.
        const int noteWidth = std::min(noteMetrics.horizontalAdvance(note) + frame + noteMetrics.horizontalAdvance(u'x'),
                                       row.width() * 2 / 3);
        // Right-aligned: QRect's right() is the last pixel, so right() + 1 − noteWidth makes the
        // note end exactly at the row's end.
        pointsNote_->setGeometry(row.right() + 1 - noteWidth, row.top(), noteWidth, row.height());
        // Half an 'x' is kept free, so text cut to fit ends short of the frame; the full note
        // stays in the tooltip and description.
        const int room = pointsNote_->contentsRect().width() - noteMetrics.horizontalAdvance(u'x') / 2;
        pointsNote_->setText(noteMetrics.elidedText(note, Qt::ElideRight, room));
        pointsNote_->setToolTip(note);
        pointsNote_->setAccessibleDescription(note);
        pointsNote_->show();
        // The path ends 60 layout units short of the note, leaving a gap between the two frames.
        pathPlace.setRight(pointsNote_->x() - 1 - UnitsToPixels(60));
    }
    pointsLabel_->setGeometry(pathPlace);

    // The file name is what tells points files apart, so a long path gives way in the middle;
    // the whole path stays at hand for hovering and for screen readers.
    const QString path = FromFileSystemPath(document_.pointsLabel());
    const QFontMetrics metrics = pointsLabel_->fontMetrics();
    // Both side margins and one 'x' are taken off the content width before the path is cut to fit.
    const int room = pointsLabel_->contentsRect().width() - 2 * pointsLabel_->margin() - metrics.horizontalAdvance(u'x');
    pointsLabel_->setText(metrics.elidedText(path, Qt::ElideMiddle, room));
    pointsLabel_->setToolTip(path);
    // A screen reader reads the name; the path is the label's whole point.
    pointsLabel_->setAccessibleName(path.isEmpty() ? QString("Points file") : QString("Points file: %1").arg(path));
}

QWidget* MainWindow::form() const
{
    return stage_->form();
}

// Lists the widgets painted white or grey for printing. listCaptions_ must hold its three
// captions. The width and colour lists are already white, so only the coloured point size list is
// included.
PaperTargets MainWindow::paperTargets() const
{
    PaperTargets targets;
    targets.topStrip = topStrip_;
    targets.whiteOnPaper.push_back(topStrip_);
    targets.whiteOnPaper.insert(targets.whiteOnPaper.end(), panelRectangles_.begin(), panelRectangles_.end());
    for (QPushButton* button : buttons_.all())
        targets.whiteOnPaper.push_back(button);
    targets.whiteOnPaper.push_back(pointsLabel_);
    targets.whiteOnPaper.push_back(pointsNote_);
    targets.whiteOnPaper.push_back(pointsBox_);
    targets.whiteOnPaper.push_back(listCaptions_[0]);
    targets.whiteOnPaper.push_back(listCaptions_[1]);
    targets.whiteOnPaper.push_back(pointSizeList_);
    targets.whiteOnPaper.push_back(listCaptions_[2]);
    targets.whiteOnPaper.push_back(chart_->sig1MaxBox());
    targets.whiteOnPaper.push_back(chart_->sig3MaxBox());
    targets.greyOnPaper.assign(headings_.begin(), headings_.end());
    return targets;
}

// The open window's preview is cleared along with the document's points.
void MainWindow::clearPoints()
{
    document_.clearPoints();
    fileWindows_.clearOpenPreview();
}

// Once the program is ending, a request to show the window is ignored, so it does not reappear
// during shutdown.
void MainWindow::showMainWindow()
{
    if (!ending_)
        show();
}

void MainWindow::hideMainWindow()
{
    hide();
}

// An empty path means the dialog was cancelled.
void MainWindow::printToPdf()
{
    const QString path = QFileDialog::getSaveFileName(this, "Print to PDF", "chart.pdf", "PDF files (*.pdf)");
    if (!path.isEmpty())
        PrintWindowToPdf(*this, messages_, path);
}

void MainWindow::exportChart()
{
    const QString path = QFileDialog::getSaveFileName(
        this, "Export chart", "chart.png", "Charts (*.png *.svg *.pdf);;PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)");
    if (path.isEmpty())
        return;
    // ExportChart returns an error only on failure; the file type comes from the path chosen in
    // the dialog.
    if (const auto error = ExportChart(document_, path, kDefaultPngDpi, DocumentLook(document_)))
        messages_.show(*error, "Export error");
}

void MainWindow::exportChartData()
{
    // Nothing is written when the dialog is cancelled.
    const QString path = QFileDialog::getSaveFileName(this, "Export chart data", "chart-data.csv", "CSV tables (*.csv)");
    if (!path.isEmpty())
        saveChartData(path);
}


// Returns true only when the CSV was written. A path that cannot become a file-system path, or a
// failed write, is reported and gives false.
bool MainWindow::saveChartData(const QString& path)
{
    const auto file = ToFileSystemPath(path);
    // ToFileSystemPath yields either the path or the text of its refusal.
    if (const QString* refusal = std::get_if<QString>(&file)) {
        messages_.show(FileWriteFailureText(path, *refusal), "Export error");
        return false;
    }
    AtomicFileWriter writer;
    // The CSV holds the document's plots, written in the document's stress unit.
    if (const auto reason = writer.write(std::get<std::filesystem::path>(file), ChartDataCsv(document_.plots(), document_.stressUnit()))) {
        messages_.show(FileWriteFailureText(path, QString::fromStdString(*reason)), "Export error");
        return false;
    }
    return true;
}

// Ignored once ending. Otherwise the project may ask about unsaved changes, and a refusal keeps
// the program running.
void MainWindow::endProgram()
{
    if (ending_ || !project_->mayDiscardChanges())
        return;
    endNow();
}

// Runs once: the flag is set first, so closeEvent and showMainWindow see it while the shutdown
// steps run. Recovery data is removed, listeners are told, About windows are deleted and file
// windows closed before the event loop is told to quit.
void MainWindow::endNow()
{
    if (ending_)
        return;
    ending_ = true;
    project_->removeRecovery();
    emit programEnding();
    for (auto* about : findChildren<AboutWindow*>())
        delete about;
    fileWindows_.closeAll();
    QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing while ending is accepted without asking again.
    if (!ending_ && !project_->mayDiscardChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    endNow();
}

namespace {

// The local file a drag carries, if it carries one.
QString DroppedFile(const QMimeData* data)
{
    // Only the first URL counts, and only a local file; anything else gives an empty path.
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile())
        return {};
    return data->urls().first().toLocalFile();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag carrying no local file is left unaccepted, so the window refuses it.
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openFileOfAnyKind(path);
}

void MainWindow::openFileOfAnyKind(const QString& path)
{
    // The suffix is compared in lower case after the last dot: "Data.TSV" gives "tsv" and opens
    // the table import. The project extension is matched with its dot, and any other file goes to
    // the points file windows.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if ("." + suffix == kProjectExtension)
        project_->open(path);
    else if (suffix == "csv" || suffix == "tsv")
        ImportTableWindow::ShowFor(this, document_, sink_)->loadFile(path);
    else
        fileWindows_.openFile(path);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is swallowed in the size lists' text so that typing never chooses a size (see
    // connectEdits).
    if (event->type() == QEvent::KeyPress && (watched == lineWidthList_->lineEdit() || watched == pointSizeList_->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    // Applies to every parameter box and to both size lists' text, since those are the line edits
    // this window filters.
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            box->selectAll();
            // A mouse click places the cursor after the focus arrives; select once more after it.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    // Every event not swallowed above, including focus-in, still goes on to the box.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tq
