#pragma once
// The main window's size and zoom: the form follows the window's size (FormStage), View's zoom
// items size the window for a zoom step, the chart and the analysis and file windows take the
// same factor, and the size and zoom are kept between runs.

#include "ui/common/form_stage.h"

#include <QObject>

class QMainWindow;
class QSettings;

namespace tq {

class ChartView;

class WindowScale : public QObject {
    Q_OBJECT
public:
    WindowScale(QMainWindow& window, FormStage& stage, ChartView& chart);

    double factor() const { return stage_.factor(); }
    // Sizes the window (no longer maximized) so that its form stands at `factor`, as far as the
    // screen allows; the form takes the factor at once.
    void zoomTo(double factor);
    void zoomIn();
    void zoomOut();
    void actualSize();

    // The window's place, size and zoom, kept under `settings` and brought back; a size that
    // cannot be brought back (another screen) gives way to the zoom alone.
    void save(QSettings& settings) const;
    void restore(QSettings& settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(double factor);

    QMainWindow& window_;
    FormStage& stage_;
    ChartView& chart_;
};

// The windows that scale with the main window: the analysis and file windows.
bool ScalesWithMainWindow(const QWidget& window);

} // namespace tq
