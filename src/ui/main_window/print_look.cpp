#include "ui/main_window/print_look.h"

#include "ui/main_window/main_window.h"

#include <QFrame>

namespace tq {

namespace {

// Controls that turn white on paper, by object name.
const char* const kWhiteOnPaper[] = {
    "Frame1", "McPanel1", "McPanel2", "McPanel3", "HbPanel", "cmdPlotPoints", "cmdCalculateMC", "cmdCalculateHB",
    "cmdClearGraphs", "cmdClearPoints", "cmdClearMCValues", "cmdClearHBValues", "cmdClearMCHB", "cmdClearMCPoints",
    "cmdClearHBPoints", "cmdLoadPointsFile", "cmdMergePointsFile", "cmdSavePointsFile", "lblMainShowData",
    "txtMainShowData", "Label1_15", "Label1_16", "Combo2", "Label1_17", "txtSig1VS3_0", "txtSig1VS3_1",
};

} // namespace

PrintLook::PrintLook(MainWindow& window) : window_(window)
{
    ChartView* chart = window.chart();
    chart->setPaperLook(true);
    if (auto* frame1 = window.findChild<QFrame*>("Frame1"))
        frame1->setFrameShape(QFrame::NoFrame);

    restyle(&window, "white");
    for (const char* name : kWhiteOnPaper)
        restyle(window.findChild<QWidget*>(name), "white");
    for (const char* heading : {"Label17", "Label18"})
        restyle(window.findChild<QWidget*>(heading), "rgb(224, 224, 224)");

    chart->placeControls(PrintPlaces(window.yAxisShift()));
}

PrintLook::~PrintLook()
{
    ChartView* chart = window_.chart();
    chart->setPaperLook(false);
    if (auto* frame1 = window_.findChild<QFrame*>("Frame1"))
        frame1->setFrameShape(QFrame::Box);
    for (const auto& [widget, style] : savedStyles_)
        if (widget)
            widget->setStyleSheet(style);
    chart->placeControls(ScreenPlaces(window_.yAxisShift()));
}

void PrintLook::restyle(QWidget* widget, const QString& background)
{
    if (!widget)
        return;
    const QString screenStyle = widget->styleSheet();
    savedStyles_.append({widget, screenStyle});
    // A rule on the object's own name outranks the screen rule on its type.
    widget->setStyleSheet(screenStyle + QString("\n#%1 { background: %2; }").arg(widget->objectName(), background));
}

} // namespace tq
