#pragma once
// The chart box of the main window: paints the chart surface and carries the chart's own
// controls (tick labels, the two maximum boxes, the axis titles and the arrow buttons), placed in
// chart units.

#include "core/chart/chart.h"
#include "core/chart/chart_surface.h"

#include <QFrame>
#include <QImage>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tq {

class ChartView : public QFrame {
    Q_OBJECT
public:
    ChartView(ChartSurface& surface, QWidget* parent);

    // Widget pixel position of a point in chart units.
    QPoint toWidget(ChartPoint point) const;

    void placeControls(const ChartControlPlaces& places);
    void showLabels(const AxisLabels& labels);
    // On paper and in exports the chart has no border and no arrow buttons, and it is painted
    // from its primitives at the device's resolution rather than from the screen's pixels.
    void setPaperLook(bool paper);

    QLineEdit* sig1MaxBox() const { return sig1MaxBox_; }
    QLineEdit* sig3MaxBox() const { return sig3MaxBox_; }
    QLabel* sig1Label(int k) const { return sig1Labels_[k]; }
    QLabel* sig3Label(int i) const { return sig3Labels_[i]; }
    QWidget* sig1Title() const { return sig1Title_; }
    QWidget* sig3Title() const { return sig3Title_; }
    QPushButton* leftArrow() const { return leftArrow_; }
    QPushButton* rightArrow() const { return rightArrow_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF drawableRect() const;
    void bringCacheUpToDate();

    ChartSurface& surface_;
    QImage cache_;
    std::size_t cachedCount_ = 0;
    std::uint64_t cachedClearCount_ = 0;
    ChartControlPlaces places_;
    bool paperLook_ = false;

    QLineEdit* sig1MaxBox_;
    QLineEdit* sig3MaxBox_;
    std::array<QLabel*, 9> sig1Labels_{};
    std::array<QLabel*, 6> sig3Labels_{};
    QWidget* sig1Title_;
    QWidget* sig3Title_;
    QPushButton* leftArrow_;
    QPushButton* rightArrow_;
};

} // namespace tq
