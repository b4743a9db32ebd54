#pragma once
// The chart box of the main window: paints the document's chart through the chart painter (the
// surface from a cached image, then the tick labels and axis titles) and carries the chart's own
// controls, the two maximum boxes and the arrow buttons, placed in chart units.

#include "core/chart/chart.h"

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

    void placeControls(const ChartControlPlaces& places);
    const ChartControlPlaces& places() const { return places_; }
    // Repaints the tick labels and tells a screen reader what they read.
    void showLabels(const AxisLabels& labels);
    // On paper the chart has no border and no arrow buttons, and it is painted from its
    // primitives at the device's resolution rather than from the screen's pixels.
    void setPaperLook(bool paper);

    QLineEdit* sig1MaxBox() const { return sig1MaxBox_; }
    QLineEdit* sig3MaxBox() const { return sig3MaxBox_; }
    QPushButton* leftArrow() const { return leftArrow_; }
    QPushButton* rightArrow() const { return rightArrow_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF drawableRect() const;
    void bringCacheUpToDate();

    const ChartDocument& document_;
    QImage cache_;
    std::size_t cachedCount_ = 0;
    std::uint64_t cachedClearCount_ = 0;
    ChartControlPlaces places_;
    bool paperLook_ = false;

    QLineEdit* sig1MaxBox_;
    QLineEdit* sig3MaxBox_;
    QPushButton* leftArrow_;
    QPushButton* rightArrow_;
};

} // namespace tq
