#pragma once
// The program's working window: the chart, the Mohr-Coulomb and Hoek-Brown panels, the pen
// lists, the command buttons and the points text. It mirrors the chart's document: its widgets
// show the document's texts and forward the user's edits, choices and clicks to it.

#include "core/document/chart_document.h"
#include "render/atomic_write.h"
#include "ui/analysis/fit_windows.h"
#include "ui/common/message_seam.h"
#include "ui/file_windows/file_windows.h"
#include "ui/file_windows/points_host.h"
#include "ui/main_window/chart_project.h"
#include "ui/main_window/chart_view.h"

#include <QMainWindow>

#include <map>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tq {

class FormStage;
class PointsTextBox;
class Slideshow;
class WindowScale;

// The command buttons, in the order of the layout.
struct CommandButtons {
    QPushButton* plotPoints = nullptr;
    QPushButton* plotMohrCoulomb = nullptr;
    QPushButton* plotHoekBrown = nullptr;
    QPushButton* clearAll = nullptr;
    QPushButton* clearPoints = nullptr;
    QPushButton* clearMohrCoulombValues = nullptr;
    QPushButton* clearHoekBrownValues = nullptr;
    QPushButton* clearAllExceptPoints = nullptr;
    QPushButton* clearAllExceptMohrCoulomb = nullptr;
    QPushButton* clearAllExceptHoekBrown = nullptr;
    QPushButton* loadPointsFile = nullptr;
    QPushButton* mergePointsFiles = nullptr;
    QPushButton* savePointsFile = nullptr;

    std::vector<QPushButton*> all() const;
};

// What printing restyles besides the chart: the controls that turn white on paper, the two
// headings that turn light grey, and the top strip whose border goes.
struct PaperTargets {
    std::vector<QWidget*> whiteOnPaper;
    std::vector<QWidget*> greyOnPaper;
    QFrame* topStrip = nullptr;
};

class MainWindow : public QMainWindow, private DocumentListener, private PointsHost {
    Q_OBJECT
public:
    explicit MainWindow(MessageSeam& messages, QWidget* parent = nullptr);
    ~MainWindow() override;

    ChartDocument& document() { return document_; }
    const ChartDocument& document() const { return document_; }
    ChartView* chart() const { return chart_; }
    // The window's controls, laid out at 100 % and scaled with the window.
    QWidget* form() const;
    WindowScale& windowScale() const { return *scale_; }
    QLineEdit* parameterBox(ParameterBox box) const { return boxes_.at(box); }
    const CommandButtons& buttons() const { return buttons_; }
    QComboBox* lineWidthList() const { return lineWidthList_; }
    QComboBox* pointSizeList() const { return pointSizeList_; }
    QComboBox* colourList() const { return colourList_; }
    QLineEdit* header() const { return header_; }
    PointsTextBox* pointsBox() const { return pointsBox_; }
    QLabel* pointsLabel() const { return pointsLabel_; }
    // "2 lines are not points: line 1 “Sig1 Sig3 …”" after a Plot Points of the points shown,
    // hidden while none was left out.
    QLabel* pointsNote() const { return pointsNote_; }
    FileWindows& fileWindows() { return fileWindows_; }
    FitWindows& fitWindows() { return fitWindows_; }
    Slideshow& slideshow() { return *slideshow_; }
    PaperTargets paperTargets() const;
    // The menu of the analyses (fits, rock masses); each adds its own items.
    QMenu* analysisMenu() const { return analysisMenu_; }
    // Writes every plot as numbers, a CSV; false, with a message, when the file could not be written.
    bool saveChartData(const QString& path);
    // The chart as a project: its file, undo and redo, recovery.
    ChartProject& project() { return *project_; }
    void setQuestions(QuestionSeam& questions) { project_->setQuestions(questions); }
    // A file dropped on the window or named at the start: a chart project opens, a table goes to
    // the import window, anything else loads as "Open file" loads a points file.
    void openFileOfAnyKind(const QString& path);

public slots:
    void clearPoints();
    void printToPdf();
    void exportChart();
    void exportChartData();
    void endProgram();

signals:
    void programEnding();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void parameterTextChanged(ParameterBox box) override;
    void maximumTextChanged(ChartMaximum maximum) override;
    void axisLabelsChanged() override;
    void axisShiftChanged() override;
    void pointsChanged() override;
    void plotsChanged() override;
    void penChanged() override;
    void headingChanged() override;
    void viewChanged() override;
    void changeMade(const DocumentChange& change) override;
    // The program's end once nothing stands in its way.
    void endNow();
    // The shear window, when it was opened, draws the document again.
    void followInShearView();

    void showMainWindow() override;
    void hideMainWindow() override;
    MessageSeam& messages() override { return messages_; }

    // The path of the points file and the note of lines left out, side by side.
    void showPointsRow();
    void buildPanels(QWidget* central);
    void buildCommands(QWidget* central);
    void buildMenus();
    void setTabOrderChain();
    void connectEdits();
    // A click runs the document's command, then puts the focus where the command leaves it.
    void connectCommand(QPushButton* button, void (ChartDocument::*command)(), QLineEdit* focusAfter = nullptr);
    void showDocument();
    QLineEdit* maximumBox(ChartMaximum maximum) const;

    MessageSeam& messages_;
    MessageSeamSink sink_{messages_};
    AtomicFileWriter writer_;
    ChartDocument document_{sink_, writer_};
    bool ending_ = false;

    FormStage* stage_ = nullptr;
    WindowScale* scale_ = nullptr;
    ChartView* chart_ = nullptr;
    QMenu* analysisMenu_ = nullptr;
    QAction* redraw_ = nullptr;
    QAction* legend_ = nullptr;
    QAction* grid_ = nullptr;
    QAction* mogi_ = nullptr;
    std::vector<std::pair<QAction*, LegendPosition>> legendPositions_;
    ChartProject* project_ = nullptr;
    QFrame* topStrip_ = nullptr;
    std::map<ParameterBox, QLineEdit*> boxes_;
    std::vector<QFrame*> panelRectangles_;
    std::vector<QLabel*> headings_;
    std::vector<QLabel*> listCaptions_;
    QLineEdit* header_ = nullptr;
    QComboBox* lineWidthList_ = nullptr;
    QComboBox* pointSizeList_ = nullptr;
    QComboBox* colourList_ = nullptr;
    QLabel* pointsLabel_ = nullptr;
    QLabel* pointsNote_ = nullptr;
    PointsTextBox* pointsBox_ = nullptr;
    CommandButtons buttons_;
    Slideshow* slideshow_ = nullptr;
    FileWindows fileWindows_{document_, *this};
    FitWindows fitWindows_{document_, *this};
};

} // namespace tq
