#pragma once
// The fit windows' small residual plot: each test's sigma1 less the fitted sigma1 against its
// sigma3, as a dot in its type's colour; a test whose studentized residual is flagged stands in a
// red ring, and one left out by choice as a hollow ring. Clicking a test leaves it out of the fit,
// or takes it back.

#include "core/criteria/fit_statistics.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace tq {

class ResidualPlot : public QWidget {
    Q_OBJECT
public:
    explicit ResidualPlot(QWidget* parent);

    void setResiduals(std::vector<Residual> residuals);
    const std::vector<Residual>& residuals() const { return residuals_; }
    // Where a test stands in the widget, for a click; nothing for a test not shown.
    std::optional<QPointF> placeOf(std::size_t line) const;

signals:
    // The test of this line of the points text was clicked.
    void testClicked(std::size_t line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF plotArea() const;
    QPointF place(const Residual& residual) const;

    std::vector<Residual> residuals_;
    double sig3Low_ = 0;
    double sig3High_ = 1;
    double reach_ = 1; // the largest residual in size, for a scale symmetric about 0
};

} // namespace tq
