/*
 * Puts the main window into its paper look and takes it back out. The constructor restyles the
 * chart, the top strip and the listed widgets. `restyle` keeps each widget's screen style sheet
 * before adding a paper rule to it. The destructor turns the paper look off and gives every saved
 * widget back its sheet.
 */
#include "ui/main_window/print_look.h"

#include "ui/main_window/main_window.h"

#include <QFrame>
#include <QStyle>

namespace tq {

namespace {
// A rule on a property outranks the screen rules, which name only a widget's type.
constexpr const char* kPaperProperty = "paper";
} // namespace

PrintLook::PrintLook(MainWindow& window) : window_(window)
{
    ChartView* chart = window.chart();
    chart->setPaperLook(true);
    const PaperTargets targets = window.paperTargets();
    targets.topStrip->setFrameShape(QFrame::NoFrame);

    restyle(&window, "white");
    for (QWidget* widget : targets.whiteOnPaper)
        restyle(widget, "white");
    for (QWidget* heading : targets.greyOnPaper)
        restyle(heading, "rgb(224, 224, 224)");
}

PrintLook::~PrintLook()
{
    ChartView* chart = window_.chart();
    chart->setPaperLook(false);
    window_.paperTargets().topStrip->setFrameShape(QFrame::Box);
    // The saved pointers are guarded, so a widget destroyed during printing is skipped instead of
    // being touched.
    for (const auto& [widget, style] : savedStyles_) {
        if (!widget)
            continue;
        widget->setProperty(kPaperProperty, QVariant());
        widget->setStyleSheet(style);
    }
}

// The rule matches only widgets whose "paper" property is true, and clearing the property with the
// saved sheet drops its effect.
void PrintLook::restyle(QWidget* widget, const QString& background)
{
    const QString screenStyle = widget->styleSheet();
    savedStyles_.append({widget, screenStyle});
    widget->setProperty(kPaperProperty, true);
    widget->setStyleSheet(screenStyle + QString("\n*[%1=\"true\"] { background: %2; }").arg(kPaperProperty, background));
}

} // namespace tq
