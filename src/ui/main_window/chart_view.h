#pragma once
// The chart box of the main window: paints the document's chart through the chart painter (the
// surface from a cached image, then the tick labels and axis titles) and carries the chart's own
// controls, the two maximum boxes and the arrow buttons, placed in chart units.

#include "core/chart/chart.h"
#include "render/chart_painter.h"

#include <QFrame>
#include <QImage>

class QLineEdit;
class QPushButton;

namespace tq {

class ChartDocument;

class ChartView : public QFrame {
    Q_OBJECT
public:
    ChartView(const ChartDocument& document, QWidget* parent);

    // Widget pixel position of a point in chart units.
    QPoint toWidget(ChartPoint point) const;

    // The window's scale: 1 at 100 %. The chart's own controls, its border's place and the chart
    // painted from its primitives follow it.
    void setScale(double factor);
    double scale() const { return scale_; }

    void placeControls(const ChartControlPlaces& places);
    const ChartControlPlaces& places() const { return places_; }
    // Repaints the tick labels and tells a screen reader what they read.
    void showLabels(const AxisLabels& labels);
    // On paper the chart has no border and no arrow buttons, and it is painted from its
    // primitives at the device's resolution rather than from the screen's pixels. Everything
    // else stays where the screen has it.
    void setPaperLook(bool paper);
    // The document's legend, its position or the grid changed: the legend is painted over the
    // chart, the grid under the cached primitives, so the cache starts afresh.
    void viewChanged();

    QLineEdit* sig1MaxBox() const { return sig1MaxBox_; }
    QLineEdit* sig3MaxBox() const { return sig3MaxBox_; }
    QPushButton* leftArrow() const { return leftArrow_; }
    QPushButton* rightArrow() const { return rightArrow_; }

    // The tick labels are painted, not widgets; a screen reader reaches them as the chart's
    // accessible children through these, the σ1 ticks from the top and then the σ3 ticks from
    // the left.
    static constexpr int kTickCount = 9 + 6;
    QString tickName(int tick) const;
    QRect tickRect(int tick) const;
    // The legend's entries, when it is shown, follow the ticks the same way; the points entry
    // carries how many points the chart shows.
    int legendEntryCount() const;
    QString legendEntryText(int entry) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF drawableRect() const;
    void sizeControls();
    void place(QWidget* control, ChartPoint topLeft, int width, int height) const;
    void bringCacheUpToDate();

    const ChartDocument& document_;
    QImage cache_;
    std::size_t cachedCount_ = 0;
    std::uint64_t cachedClearCount_ = 0;
    ChartControlPlaces places_;
    bool paperLook_ = false;
    double scale_ = 1;

    QLineEdit* sig1MaxBox_;
    QLineEdit* sig3MaxBox_;
    QPushButton* leftArrow_;
    QPushButton* rightArrow_;
};

} // namespace tq
