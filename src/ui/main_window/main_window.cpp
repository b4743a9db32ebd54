#include "ui/main_window/main_window.h"

#include "ui/splash/about_window.h"
#include "ui/common/assets.h"
#include "render/chart_export.h"
#include "ui/common/picture_frame.h"
#include "ui/splash/slideshow.h"
#include "ui/common/window_layout.h"
#include "ui/main_window/window_printing.h"
#include "core/document/input_rules.h"
#include "core/text/numeric_text.h"
#include "core/criteria/hoek_brown.h"
#include "core/criteria/mohr_coulomb.h"
#include "core/points/plot_points.h"
#include "ui/file_windows/points_text_box.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace tq {

namespace {

constexpr int kClientWidth = 11655;
constexpr int kClientHeight = 8340;

const QColor kMcPanel(192, 192, 255);
const QColor kMcPanelDark(128, 128, 255);
const QColor kHbPanel(255, 192, 255);
const QColor kPointsPanel(255, 224, 192);
const QColor kClearAllGrey(224, 224, 224);

QString CssColour(const QColor& colour)
{
    return QString("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect geometry, const QFont& font, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QFrame* MakePanelRectangle(QWidget* parent, const char* name, QRect geometry, const QColor& colour)
{
    auto* rectangle = new QFrame(parent);
    rectangle->setObjectName(name);
    rectangle->setGeometry(geometry);
    rectangle->setStyleSheet(QString("QFrame { background: %1; border: 1px solid rgb(64, 64, 64); }").arg(CssColour(colour)));
    return rectangle;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect geometry, const QColor& colour, double points,
                        bool italic = false)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setFont(ArialFont(points, true, italic));
    button->setStyleSheet(QString("QPushButton { background: %1; border: 1px solid rgb(96, 96, 96); }"
                                  "QPushButton:pressed { border: 2px inset rgb(96, 96, 96); }"
                                  "QPushButton:focus { border: 1px dotted black; }")
                              .arg(CssColour(colour)));
    button->setAccessibleName(caption);
    return button;
}

QComboBox* MakeList(QWidget* parent, const QStringList& items, const QString& text, QRect geometry, const QColor& colour,
                    const QString& accessibleName)
{
    auto* list = new QComboBox(parent);
    list->setEditable(true);
    list->addItems(items);
    list->setEditText(text);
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
    const char* unit;    // may be empty
    QString symbol;      // resource of the symbol picture, may be empty
    bool enabled;
    const char* initialText;
};

} // namespace

MainWindow::MainWindow(MessageSeam& messages, QWidget* parent) : QMainWindow(parent), messages_(messages)
{
    setObjectName("frmFC");
    setWindowTitle(QString::fromUtf8("Tolvane Quarnel – rock failure envelopes – maintainers@tolvane-quarnel.example"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet("QMainWindow { background: rgb(200, 200, 200); }"); // the scroll-bar colour of the classic desktop

    auto* central = new QWidget(this);
    central->setFixedSize(UnitsToPixels(kClientWidth), UnitsToPixels(kClientHeight));
    setCentralWidget(central);

    buildPanels(central);
    buildCommands(central);
    buildMenus();
    setTabOrderChain();

    // Start-up values; the lists show "1", "1" and "Black" without having set anything, so the
    // first envelope is drawn in pure black.
    pen_ = PenSettings{};
    yAxisShift_ = 0;
    connectChecks();
    drawInitialChart();

    adjustSize();
    setFixedSize(sizeHint());
    CentreOnScreen(*this);
}

void MainWindow::buildPanels(QWidget* central)
{
    chart_ = new ChartView(surface_, central);
    chart_->setGeometry(UnitsRect(120, 240, 5055, 7935));

    auto* frame1 = new QFrame(central);
    frame1->setObjectName("Frame1");
    frame1->setGeometry(UnitsRect(0, -320, 11895, 360));
    frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame1->lower();

    header_ = new QLineEdit(central);
    header_->setObjectName("txtHeader");
    header_->setGeometry(UnitsRect(5280, 240, 6248, 345));
    header_->setFont(ArialFont(12, true));
    header_->setAlignment(Qt::AlignCenter);
    header_->setAccessibleName("Heading");

    MakePanelRectangle(central, "McPanel1", UnitsRect(5295, 720, 3000, 2175), kMcPanel);
    MakePanelRectangle(central, "McPanel2", UnitsRect(8280, 1620, 3225, 1275), kMcPanel);
    MakePanelRectangle(central, "McPanel3", UnitsRect(8280, 720, 3225, 915), kMcPanelDark);
    MakePanelRectangle(central, "HbPanel", UnitsRect(6960, 3000, 4545, 1455), kHbPanel);

    auto makeHeading = [central](const char* name, const char* text, QRect geometry, const QColor& colour) {
        QLabel* heading = MakeLabel(central, text, geometry, ArialFont(9.75, true), Qt::AlignHCenter);
        heading->setObjectName(name);
        heading->setStyleSheet(QString("QLabel { background: %1; border: 1px solid rgb(64, 64, 64); }").arg(CssColour(colour)));
        return heading;
    };
    makeHeading("Label17", "Mohr-Coulomb", UnitsRect(5295, 720, 6210, 300), kMcPanel);
    makeHeading("Label18", "Hoek-Brown", UnitsRect(6960, 3000, 4545, 300), kHbPanel);

    const Qt::Alignment right = Qt::AlignRight;
    const std::vector<ParameterLayout> layouts{
        {ParameterBox::RockmassStrength, "txtRockmassStrength_MC", "Rockmass strength", UnitsRect(5328, 1332, 1548, 252), right, {6960, 1305}, "MPa", asset::kSymbolSigmaC, true, ""},
        {ParameterBox::Saai, "txtSaai_MC", "Saai", UnitsRect(6360, 1932, 492, 252), right, {6960, 1905}, "Degrees", asset::kSymbolPsi, false, ""},
        {ParameterBox::StrengthFactor, "txtStrFac_MC", "Strengthening factor", UnitsRect(5280, 2415, 1575, 255), right, {6960, 2400}, "tan(Saai)", asset::kSymbolQ, true, ""},
        {ParameterBox::TensionCutoffMc, "txtTensionCutoff_MC", "Tension cutoff", UnitsRect(8532, 1236, 1332, 252), right, {9960, 1200}, "MPa", asset::kSymbolT0, true, "0"},
        {ParameterBox::Cohesion, "txtCohesion_MC", "Cohesion of rockmass", UnitsRect(8328, 1896, 1812, 252), right, {10245, 1860}, "MPa", asset::kSymbolCo, false, ""},
        {ParameterBox::FrictionAngle, "txtFrictionAngle_MC", "Friction angle", UnitsRect(8925, 2490, 1215, 255), right, {10200, 2460}, "Degrees", asset::kSymbolPhi, false, ""},
        {ParameterBox::Ucs, "txtUCS_HB", "UCS", UnitsRect(7170, 3690, 405, 255), Qt::AlignHCenter, {7695, 3645}, "MPa", asset::kSymbolSigmaC, true, ""},
        {ParameterBox::HoekBrownM, "txt_m_HB", "m", UnitsRect(7440, 4035, 135, 255), right, {7695, 3990}, "", QString(), true, ""},
        {ParameterBox::TensionCutoffHb, "txtTensionCutoff_HB", "Tension cutoff", UnitsRect(9000, 3690, 1215, 255), right, {10320, 3645}, "MPa", asset::kSymbolT0, true, "0"},
        {ParameterBox::HoekBrownS, "txt_s_HB", "s", UnitsRect(10080, 4035, 135, 255), right, {10320, 3990}, "", QString(), true, ""},
    };
    constexpr int kBoxWidth = 735, kBoxHeight = 285;
    for (const ParameterLayout& layout : layouts) {
        QLabel* caption = MakeLabel(central, layout.caption, layout.captionRect, ArialFont(8.25), layout.captionAlignment);
        caption->setEnabled(layout.enabled);

        auto* box = new QLineEdit(layout.initialText, central);
        box->setObjectName(layout.objectName);
        box->setGeometry(UnitsRect(layout.boxPosition.x(), layout.boxPosition.y(), kBoxWidth, kBoxHeight));
        box->setFont(DialogFont(8.25));
        box->setEnabled(layout.enabled);
        const QString unit = QString::fromUtf8(layout.unit);
        box->setAccessibleName(unit.isEmpty() ? QString(layout.caption) : QString("%1 (%2)").arg(layout.caption, unit));
        box->installEventFilter(this);
        boxes_[layout.box] = box;

        if (!unit.isEmpty()) {
            QLabel* unitLabel = MakeLabel(central, unit,
                                          UnitsRect(layout.boxPosition.x() - 120, layout.boxPosition.y() - 210, kBoxWidth + 240, 195),
                                          ArialFont(6.75, true), Qt::AlignHCenter);
            unitLabel->setEnabled(layout.enabled);
        }
        if (!layout.symbol.isEmpty()) {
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
    const QStringList widths{"1", "2", "3", "4", "5", "6", "7", "8"};
    makeListCaption("Label1_15", "Line width", UnitsRect(5520, 3045, 765, 255), Qt::AlignLeft);
    lineWidthList_ = MakeList(central, widths, "1", UnitsRect(6360, 3000, 492, 330), Qt::white, "Line width");
    lineWidthList_->setObjectName("Combo1");
    makeListCaption("Label1_16", "Point size", UnitsRect(5520, 3525, 765, 255), Qt::AlignLeft);
    pointSizeList_ = MakeList(central, widths, "1", UnitsRect(6360, 3480, 492, 330), kPointsPanel, "Point size");
    pointSizeList_->setObjectName("Combo2");
    makeListCaption("Label1_17", "Line Colour", UnitsRect(5520, 3840, 1005, 255), Qt::AlignHCenter);
    colourList_ = MakeList(central, {"Black", "Blue", "Purple", "Green", "Orange", "Red", "Grey"}, "Black",
                           UnitsRect(5520, 4080, 1095, 330), Qt::white, "Line Colour");
    colourList_->setObjectName("Combo3");

    pointsLabel_ = MakeLabel(central, "", UnitsRect(5280, 6360, 6255, 255), ArialFont(8.25), Qt::AlignLeft);
    pointsLabel_->setObjectName("lblMainShowData");
    pointsLabel_->setFrameStyle(QFrame::Box | QFrame::Plain);
    pointsLabel_->setAutoFillBackground(true);
    pointsLabel_->setAccessibleName("Points file");

    pointsBox_ = new PointsTextBox(PointsTextBox::Scrolling::Vertical, central);
    pointsBox_->setObjectName("txtMainShowData");
    pointsBox_->setGeometry(UnitsRect(5280, 6600, 2385, 1575));
    pointsBox_->setFont(ArialFont(8.25));
    pointsBox_->setStyleSheet(QString("QPlainTextEdit { background: %1; }").arg(CssColour(kPointsPanel)));
    pointsBox_->setAccessibleName("Points");

    slideshow_ = new Slideshow(central, UnitsRect(7875, 6758, 1800, 1350));
}

void MainWindow::buildCommands(QWidget* central)
{
    auto add = [this, central](const char* name, const char* caption, QRect geometry, const QColor& colour, double points,
                               bool italic = false) {
        QPushButton* button = MakeButton(central, caption, geometry, colour, points, italic);
        button->setObjectName(name);
        buttons_[name] = button;
        return button;
    };
    add("cmdPlotPoints", "Plot Points", UnitsRect(5280, 4560, 1455, 615), kPointsPanel, 12);
    add("cmdCalculateMC", "Plot MC", UnitsRect(6840, 4560, 1455, 615), kMcPanel, 12);
    add("cmdCalculateHB", "Plot HB", UnitsRect(8400, 4560, 1455, 615), kHbPanel, 12);
    QPushButton* clearAllButton = add("cmdClearGraphs", "CLEAR ALL", UnitsRect(9960, 4560, 1568, 1695), kClearAllGrey, 9.75);
    add("cmdClearPoints", "Clear points", UnitsRect(5280, 5160, 1455, 375), kPointsPanel, 8.25);
    add("cmdClearMCValues", "Clear MC values", UnitsRect(6840, 5160, 1455, 375), kMcPanel, 8.25);
    add("cmdClearHBValues", "Clear HB values", UnitsRect(8400, 5160, 1455, 375), kHbPanel, 8.25);
    add("cmdClearMCHB", "Clear all except points", UnitsRect(5280, 5640, 1455, 615), kPointsPanel, 8.25, true)->setText("Clear all\nexcept points");
    add("cmdClearMCPoints", "Clear all except MC", UnitsRect(6840, 5640, 1455, 615), kMcPanel, 8.25, true)->setText("Clear all\nexcept MC");
    add("cmdClearHBPoints", "Clear all except HB", UnitsRect(8400, 5640, 1455, 615), kHbPanel, 8.25, true)->setText("Clear all\nexcept HB");
    add("cmdLoadPointsFile", "Load points file", UnitsRect(9840, 6720, 1695, 495), kPointsPanel, 9);
    add("cmdMergePointsFile", "Merge points files", UnitsRect(9840, 7200, 1695, 495), kPointsPanel, 9);
    add("cmdSavePointsFile", "Save points file", UnitsRect(9840, 7680, 1695, 495), kPointsPanel, 9);

    connect(clearAllButton, &QPushButton::clicked, this, &MainWindow::clearAll);
    connect(buttons_["cmdPlotPoints"], &QPushButton::clicked, this, &MainWindow::plotPoints);
    connect(buttons_["cmdClearPoints"], &QPushButton::clicked, this, &MainWindow::clearPoints);
    connect(buttons_["cmdClearMCHB"], &QPushButton::clicked, this, &MainWindow::clearAllExceptPoints);
    connect(buttons_["cmdLoadPointsFile"], &QPushButton::clicked, &fileWindows_, &FileWindows::showOpen);
    connect(buttons_["cmdMergePointsFile"], &QPushButton::clicked, &fileWindows_, &FileWindows::showMerge);
    connect(buttons_["cmdSavePointsFile"], &QPushButton::clicked, &fileWindows_, &FileWindows::showSave);
    connect(buttons_["cmdCalculateMC"], &QPushButton::clicked, this, &MainWindow::plotMohrCoulomb);
    connect(buttons_["cmdClearMCValues"], &QPushButton::clicked, this, &MainWindow::clearMohrCoulombValues);
    connect(buttons_["cmdClearMCPoints"], &QPushButton::clicked, this, &MainWindow::clearAllExceptMohrCoulomb);
    connect(buttons_["cmdCalculateHB"], &QPushButton::clicked, this, &MainWindow::plotHoekBrown);
    connect(buttons_["cmdClearHBValues"], &QPushButton::clicked, this, &MainWindow::clearHoekBrownValues);
    connect(buttons_["cmdClearHBPoints"], &QPushButton::clicked, this, &MainWindow::clearAllExceptHoekBrown);
    connect(chart_->rightArrow(), &QPushButton::clicked, this, &MainWindow::moveAxisRight);
    connect(chart_->leftArrow(), &QPushButton::clicked, this, &MainWindow::moveAxisLeft);
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    QAction* print = file->addAction("Print");
    print->setObjectName("mnuPrint");
    connect(print, &QAction::triggered, this, [this] { PrintWindow(*this, messages_); });
    QAction* printToPdf = file->addAction(QString::fromUtf8("Print to PDF…"));
    printToPdf->setObjectName("mnuPrintToPdf");
    connect(printToPdf, &QAction::triggered, this, &MainWindow::printToPdf);
    QAction* exportChart = file->addAction(QString::fromUtf8("Export chart…"));
    exportChart->setObjectName("mnuExportChart");
    connect(exportChart, &QAction::triggered, this, &MainWindow::exportChart);
    file->addSeparator();
    QAction* exit = file->addAction("Exit");
    exit->setObjectName("mnuExit");
    connect(exit, &QAction::triggered, this, &MainWindow::endProgram);
    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    QAction* about = help->addAction("About");
    about->setObjectName("mnuAbout");
    connect(about, &QAction::triggered, this, [this] { AboutWindow::ShowFor(this); });
}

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
        buttons_["cmdCalculateMC"],
        buttons_["cmdClearMCValues"],
        boxes_[ParameterBox::Ucs],
        boxes_[ParameterBox::HoekBrownM],
        boxes_[ParameterBox::TensionCutoffHb],
        boxes_[ParameterBox::HoekBrownS],
        buttons_["cmdCalculateHB"],
        buttons_["cmdClearHBValues"],
        buttons_["cmdClearGraphs"],
        buttons_["cmdLoadPointsFile"],
        buttons_["cmdPlotPoints"],
        buttons_["cmdClearPoints"],
        chart_->sig1MaxBox(),
        chart_->sig3MaxBox(),
        pointsBox_,
        buttons_["cmdClearMCHB"],
        buttons_["cmdClearMCPoints"],
        buttons_["cmdClearHBPoints"],
        buttons_["cmdMergePointsFile"],
        buttons_["cmdSavePointsFile"],
        lineWidthList_,
        pointSizeList_,
        colourList_,
        header_,
        chart_->leftArrow(),
        chart_->rightArrow(),
    };
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::connectChecks()
{
    QLineEdit* strength = boxes_[ParameterBox::RockmassStrength];
    QLineEdit* factor = boxes_[ParameterBox::StrengthFactor];
    auto clearDerived = [this] {
        setText(ParameterBox::Saai, "");
        setText(ParameterBox::Cohesion, "");
        setText(ParameterBox::FrictionAngle, "");
    };
    connect(strength, &QLineEdit::textChanged, this, clearDerived);
    connect(factor, &QLineEdit::textChanged, this, [this, clearDerived] {
        clearDerived();
        if (const auto outcome = CheckStrengthFactor(text(ParameterBox::StrengthFactor))) {
            showMessage(outcome->message);
            setText(ParameterBox::StrengthFactor, *outcome->replacement);
        }
    });
    connect(boxes_[ParameterBox::Saai], &QLineEdit::textChanged, this, [this] {
        if (const auto outcome = CheckSaai(text(ParameterBox::Saai)))
            showMessage(outcome->message);
    });
    connect(boxes_[ParameterBox::TensionCutoffMc], &QLineEdit::textChanged, this,
            [this] { checkTensionCutoff(ParameterBox::TensionCutoffMc); });
    connect(boxes_[ParameterBox::TensionCutoffHb], &QLineEdit::textChanged, this,
            [this] { checkTensionCutoff(ParameterBox::TensionCutoffHb); });
    connect(chart_->sig1MaxBox(), &QLineEdit::textChanged, this, &MainWindow::checkMaxima);
    connect(chart_->sig3MaxBox(), &QLineEdit::textChanged, this, &MainWindow::checkMaxima);

    connect(lineWidthList_, &QComboBox::textActivated, this, &MainWindow::chooseLineWidth);
    connect(pointSizeList_, &QComboBox::textActivated, this, &MainWindow::choosePointSize);
    connect(colourList_, &QComboBox::textActivated, this, &MainWindow::chooseLineColour);
    connect(colourList_, &QComboBox::editTextChanged, this,
            [this](const QString& typed) { pen_.lineColour = LineColourFromName(typed.toStdString()); });
}

bool MainWindow::chooseEntry(QComboBox* list, const QString& entry)
{
    const int index = list->findText(entry);
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

bool MainWindow::chooseLineWidth(const QString& entry)
{
    if (!chooseEntry(lineWidthList_, entry))
        return false;
    pen_.lineWidth = LineWidthFromList(entry.toStdString());
    return true;
}

bool MainWindow::choosePointSize(const QString& entry)
{
    if (!chooseEntry(pointSizeList_, entry))
        return false;
    pen_.pointWidth = PointWidthFromList(entry.toStdString());
    return true;
}

bool MainWindow::chooseLineColour(const QString& entry)
{
    if (!chooseEntry(colourList_, entry))
        return false;
    pen_.lineColour = LineColourFromName(entry.toStdString());
    return true;
}

void MainWindow::drawInitialChart()
{
    chart_->sig1MaxBox()->setText("200");
    chart_->sig3MaxBox()->setText("100");
    surface_.setPenColour(LineColourValue(pen_.lineColour));
    yAxisShift_ = 0;
    DrawInitialFrame(surface_);
    chart_->placeControls(ScreenPlaces(yAxisShift_));
}

std::string MainWindow::text(ParameterBox box) const
{
    return boxes_.at(box)->text().toStdString();
}

void MainWindow::setText(ParameterBox box, const std::string& text)
{
    boxes_.at(box)->setText(QString::fromStdString(text));
}

void MainWindow::showMessage(const Message& message)
{
    messages_.show(QString::fromStdString(message.text), QString::fromStdString(message.title));
}

void MainWindow::checkTensionCutoff(ParameterBox box)
{
    if (const auto outcome = CheckTensionCutoff(text(box), labels_.minSig3)) {
        showMessage(outcome->message);
        setText(box, *outcome->replacement);
    }
}

void MainWindow::checkMaxima()
{
    QLineEdit* sig1 = chart_->sig1MaxBox();
    QLineEdit* sig3 = chart_->sig3MaxBox();
    for (QLineEdit* box : {sig3, sig1}) {
        if (IsRefusedMaximum(box->text().toStdString())) {
            showMessage(RefusedMaximumMessage());
            box->setText("0"); // runs this check again, which relabels the axes
            return;
        }
    }
    updateAxisLabels();
}

void MainWindow::updateAxisLabels()
{
    labels_ = UpdateAxisLabels(chart_->sig1MaxBox()->text().toStdString(), chart_->sig3MaxBox()->text().toStdString(),
                               yAxisShift_);
    chart_->showLabels(labels_);
}

std::optional<ChartScale> MainWindow::readChartScale()
{
    try {
        return ReadChartScale(chart_->sig1MaxBox()->text().toStdString(), chart_->sig3MaxBox()->text().toStdString(),
                              yAxisShift_);
    } catch (const ChartScaleError& error) {
        showMessage({error.what(), "Error Message"});
        return std::nullopt;
    }
}

void MainWindow::plotPoints()
{
    if (const auto scale = readChartScale())
        PlotPoints(pointsBox_->pointsText(), *scale, labels_.minSig3, pen_, surface_);
}

void MainWindow::clearPoints()
{
    fileWindows_.clearPoints();
    pointsBox_->setPointsText({});
    pointsLabel_->clear();
}

void MainWindow::clearAllExceptPoints()
{
    clearAll();
    plotPoints();
}

std::string MainWindow::pointsText() const
{
    return pointsBox_->pointsText();
}

void MainWindow::acceptPoints(const std::string& text, const QString& path)
{
    pointsBox_->setPointsText(text);
    pointsLabel_->setText(path);
}

void MainWindow::setPointsLabel(const QString& path)
{
    pointsLabel_->setText(path);
}

void MainWindow::showMainWindow()
{
    if (!ending_)
        show();
}

void MainWindow::hideMainWindow()
{
    hide();
}

void MainWindow::plotMohrCoulomb()
{
    if (const auto scale = readChartScale())
        if (const auto message = PlotMohrCoulomb(*this, *scale, pen_, surface_))
            showMessage(*message);
    boxes_[ParameterBox::RockmassStrength]->setFocus();
}

void MainWindow::clearMohrCoulombValues()
{
    setText(ParameterBox::RockmassStrength, "");
    setText(ParameterBox::Saai, "");
    setText(ParameterBox::TensionCutoffMc, "0");
    setText(ParameterBox::StrengthFactor, "");
    setText(ParameterBox::Cohesion, "");
    setText(ParameterBox::FrictionAngle, "");
    boxes_[ParameterBox::RockmassStrength]->setFocus();
}

void MainWindow::clearAllExceptMohrCoulomb()
{
    clearAll();
    plotMohrCoulomb();
}

void MainWindow::plotHoekBrown()
{
    if (const auto scale = readChartScale())
        if (const auto message = PlotHoekBrown(*this, *scale, labels_.sig3Max, pen_, surface_))
            showMessage(*message);
    boxes_[ParameterBox::Ucs]->setFocus();
}

void MainWindow::clearHoekBrownValues()
{
    setText(ParameterBox::Ucs, "");
    setText(ParameterBox::HoekBrownM, "");
    setText(ParameterBox::HoekBrownS, "");
    setText(ParameterBox::TensionCutoffHb, "0");
    boxes_[ParameterBox::Ucs]->setFocus();
}

void MainWindow::clearAllExceptHoekBrown()
{
    clearAll();
    plotHoekBrown();
}

void MainWindow::clearAll()
{
    RedrawEmptyChart(surface_, yAxisShift_);
}

void MainWindow::moveAxisRight()
{
    moveAxis(+1);
}

void MainWindow::moveAxisLeft()
{
    moveAxis(-1);
}

void MainWindow::moveAxis(int step)
{
    const int shifted = yAxisShift_ + step;
    surface_.setPenWidth(2);
    if (shifted < 0 || shifted > chart::kMaxAxisShift) {
        showMessage({"The axis cannot shift further", "Invalid operation"});
        return;
    }
    const int old = yAxisShift_;
    yAxisShift_ = shifted;
    DrawAxisMove(surface_, old, yAxisShift_);
    chart_->placeControls(ScreenPlaces(yAxisShift_));
    updateAxisLabels();
    pullUpTensionCutoffs(step > 0);
}

void MainWindow::pullUpTensionCutoffs(bool movedRight)
{
    const double mc = LeadingNumber(text(ParameterBox::TensionCutoffMc));
    const double hb = LeadingNumber(text(ParameterBox::TensionCutoffHb));
    const std::string leftLabel = labels_.sig3[0];
    const double leftEnd = LeadingNumber(leftLabel);
    const bool mcBelow = mc < leftEnd;
    const bool hbBelow = hb < leftEnd;
    if (!mcBelow && !hbBelow)
        return;
    const char* prefix = nullptr;
    if (mcBelow && hbBelow)
        prefix = movedRight ? "BOTH The tension cutoff cannot be smaller than "
                            : "The MC and HB tension cutoff values cannot be smaller than ";
    else if (mcBelow)
        prefix = movedRight ? "MC The tension cutoff cannot be smaller than " : "The MC tension cutoff value cannot be smaller than ";
    else
        prefix = movedRight ? "HB The tension cutoff cannot be smaller than " : "The HB tension cutoff value cannot be smaller than ";
    showMessage({prefix + leftLabel, "Tension cutoff error"});
    if (mcBelow)
        setText(ParameterBox::TensionCutoffMc, leftLabel);
    if (hbBelow)
        setText(ParameterBox::TensionCutoffHb, leftLabel);
}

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
    if (const auto error = ExportChart(*chart_, path))
        messages_.show(*error, "Export error");
}

void MainWindow::endProgram()
{
    if (ending_)
        return;
    ending_ = true;
    emit programEnding();
    for (auto* about : findChildren<AboutWindow*>())
        delete about;
    fileWindows_.closeAll();
    QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    endProgram();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            box->selectAll();
            // A mouse click places the cursor after the focus arrives; select once more after it.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tq
