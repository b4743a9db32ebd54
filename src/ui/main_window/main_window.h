#pragma once
// The program's working window: the chart, the Mohr-Coulomb and Hoek-Brown panels, the pen
// lists, the command buttons and the points text. It owns the state that the program shares for
// its lifetime: the chart surface, the axis position and labels, and the pen settings.

#include "ui/main_window/chart_view.h"
#include "ui/common/message_seam.h"
#include "core/chart/chart.h"
#include "core/chart/chart_surface.h"
#include "core/text/message.h"
#include "core/chart/pen_settings.h"
#include "core/criteria/parameter_boxes.h"
#include "ui/file_windows/file_windows.h"
#include "ui/file_windows/points_host.h"

#include <QMainWindow>

#include <map>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tq {

class PointsTextBox;
class Slideshow;

class MainWindow : public QMainWindow, private ParameterBoxes, private PointsHost {
    Q_OBJECT
public:
    explicit MainWindow(MessageSeam& messages, QWidget* parent = nullptr);

    ChartSurface& surface() { return surface_; }
    ChartView* chart() const { return chart_; }
    int yAxisShift() const { return yAxisShift_; }
    const AxisLabels& axisLabels() const { return labels_; }
    const PenSettings& pen() const { return pen_; }
    QLineEdit* parameterBox(ParameterBox box) const { return boxes_.at(box); }
    ParameterBoxes& parameters() { return *this; }
    MessageSeam& messages() override { return messages_; }
    FileWindows& fileWindows() { return fileWindows_; }
    PointsTextBox* pointsBox() const { return pointsBox_; }
    QLabel* pointsLabel() const { return pointsLabel_; }
    Slideshow& slideshow() { return *slideshow_; }

    // A choice from the line-width, point-size or colour list, with the rule a click on that
    // entry runs. False, and nothing changes, when the list has no such entry (exact text).
    bool chooseLineWidth(const QString& entry);
    bool choosePointSize(const QString& entry);
    bool chooseLineColour(const QString& entry);

public slots:
    void plotPoints();
    void clearPoints();
    void clearAllExceptPoints();
    void plotMohrCoulomb();
    void clearMohrCoulombValues();
    void clearAllExceptMohrCoulomb();
    void plotHoekBrown();
    void clearHoekBrownValues();
    void clearAllExceptHoekBrown();
    void clearAll();
    void moveAxisRight();
    void moveAxisLeft();
    void printToPdf();
    void exportChart();
    void endProgram();

signals:
    void programEnding();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string text(ParameterBox box) const override;
    void setText(ParameterBox box, const std::string& text) override;

    std::string pointsText() const override;
    void acceptPoints(const std::string& text, const QString& path) override;
    void setPointsLabel(const QString& path) override;
    void showMainWindow() override;
    void hideMainWindow() override;

    void buildPanels(QWidget* central);
    void buildCommands(QWidget* central);
    void buildMenus();
    void setTabOrderChain();
    void connectChecks();
    static bool chooseEntry(QComboBox* list, const QString& entry);
    void drawInitialChart();

    void showMessage(const Message& message);
    // Reads the chart's scale from the two maximum boxes, or says which one is wrong.
    std::optional<ChartScale> readChartScale();
    void checkTensionCutoff(ParameterBox box);
    void checkMaxima();
    void updateAxisLabels();
    void moveAxis(int step);
    void pullUpTensionCutoffs(bool movedRight);

    MessageSeam& messages_;
    ChartSurface surface_;
    int yAxisShift_ = 0;
    AxisLabels labels_;
    PenSettings pen_;
    bool ending_ = false;

    ChartView* chart_ = nullptr;
    std::map<ParameterBox, QLineEdit*> boxes_;
    QLineEdit* header_ = nullptr;
    QComboBox* lineWidthList_ = nullptr;
    QComboBox* pointSizeList_ = nullptr;
    QComboBox* colourList_ = nullptr;
    QLabel* pointsLabel_ = nullptr;
    PointsTextBox* pointsBox_ = nullptr;
    std::map<QString, QPushButton*> buttons_;
    Slideshow* slideshow_ = nullptr;
    FileWindows fileWindows_{*this};
};

} // namespace tq
