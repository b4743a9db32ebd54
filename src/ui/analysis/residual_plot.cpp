/*
 * Draws the residual scatter and turns clicks into test lines. setResiduals stores the tests and
 * fixes the sigma3 range and reach_. place maps a test into the plot area inside fixed margins,
 * using that shared state, and placeOf, paintEvent and the click search all go through place. So
 * markers, labels and hit tests stay in step with the residuals last set.
 */
#include "ui/analysis/residual_plot.h"

#include "core/points/plot_points.h"
#include "ui/common/window_layout.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tq {

namespace {

constexpr qreal kDotRadius = 3.5;
constexpr qreal kRingRadius = 7;
const QColor kFlagRed(200, 0, 0);

QColor TypeColour(PointType type)
{
    // Any type other than I, B or F is drawn in black.
    const Rgb colour = type == PointType::I   ? points::kLightBlue
                       : type == PointType::B ? points::kLightRed
                       : type == PointType::F ? points::kLightGreen
                                              : colours::kBlack;
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace

ResidualPlot::ResidualPlot(QWidget* parent) : QWidget(parent)
{
    setAccessibleName("Residual plot");
    setAccessibleDescription("σ1 residual against σ3; click a test to leave it out or take it back");
    setToolTip("σ1 less the fitted σ1 against σ3. A red ring flags a studentized residual above 3 in size,\n"
               "a hollow ring a test left out by choice. Click a test to leave it out of the fit or take it back.");
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void ResidualPlot::setUnitName(const QString& unit)
{
    unit_ = unit;
    update();
}

void ResidualPlot::setResiduals(std::vector<Residual> residuals)
{
    residuals_ = std::move(residuals);
    // Resetting first gives an empty set the range 0 to 1, which the margin below widens to −0.06
    // to 1.06, with a reach of 1.
    sig3Low_ = 0;
    sig3High_ = 1;
    reach_ = 0;
    if (!residuals_.empty()) {
        const auto [low, high] = std::minmax_element(residuals_.begin(), residuals_.end(), [](const Residual& a, const Residual& b) {
            return a.sig3 < b.sig3;
        });
        sig3Low_ = low->sig3;
        sig3High_ = high->sig3;
        for (const Residual& residual : residuals_)
            reach_ = std::max(reach_, std::fabs(residual.sig1Residual));
    }
    // Room on either side, and a scale even where every residual is 0 or one sigma3 is tested.
    const double spread = sig3High_ - sig3Low_;
    // With sigma3 from 2 to 12, the spread is 10 and the margin 0.6, so the axis runs from 1.4 to
    // 12.6. With a single sigma3 of 20, the margin is max(1, 2) = 2, so the axis runs from 18 to
    // 22.
    const double margin = spread > 0 ? spread * 0.06 : std::max(1.0, std::fabs(sig3Low_) * 0.1);
    sig3Low_ -= margin;
    sig3High_ += margin;
    // The 15% headroom keeps the largest residual inside the frame. When every residual is 0, the
    // reach is 1, so place never divides by zero.
    reach_ = reach_ > 0 ? reach_ * 1.15 : 1;
    update();
}

QRectF ResidualPlot::plotArea() const
{
    // The left 480 units hold the residual labels, drawn right-aligned in 450 units; the bottom
    // 300 hold the sigma3 labels and the axis caption.
    return QRectF(rect()).adjusted(UnitsToPixels(480), UnitsToPixels(90), -UnitsToPixels(90), -UnitsToPixels(300));
}

QPointF ResidualPlot::place(const Residual& residual) const
{
    const QRectF area = plotArea();
    const double x = area.left() + (residual.sig3 - sig3Low_) / (sig3High_ - sig3Low_) * area.width();
    // Positive residuals go up from the centre line. A residual equal to reach_ would sit on the
    // top edge, so the largest one, at reach_/1.15, stays about 13% of the half-height inside it.
    const double y = area.center().y() - residual.sig1Residual / reach_ * area.height() / 2;
    return {x, y};
}

std::optional<QPointF> ResidualPlot::placeOf(std::size_t line) const
{
    // When several residuals share a line, the first one in the vector is the one placed.
    for (const Residual& residual : residuals_)
        if (residual.line == line)
            return place(residual);
    return std::nullopt;
}

void ResidualPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = plotArea();
    painter.setFont(ArialFont(7));
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    painter.drawRect(area);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawLine(QPointF(area.left(), area.center().y()), QPointF(area.right(), area.center().y()));
    painter.setPen(Qt::black);
    // Numbers get 3 significant digits, and the hyphen is replaced by a true minus sign.
    const auto number = [](double value) { return QString::number(value, 'g', 3).replace('-', QChar(0x2212)); };
    const qreal textWidth = UnitsToPixels(450);
    painter.drawText(QRectF(0, area.top() - 6, textWidth, 14), Qt::AlignRight | Qt::AlignVCenter, number(reach_));
    painter.drawText(QRectF(0, area.center().y() - 7, textWidth, 14), Qt::AlignRight | Qt::AlignVCenter, "0");
    painter.drawText(QRectF(0, area.bottom() - 8, textWidth, 14), Qt::AlignRight | Qt::AlignVCenter, number(-reach_));
    const qreal below = area.bottom() + 2;
    painter.drawText(QRectF(area.left(), below, area.width(), 14), Qt::AlignLeft | Qt::AlignTop, number(sig3Low_));
    painter.drawText(QRectF(area.left(), below, area.width(), 14), Qt::AlignRight | Qt::AlignTop, number(sig3High_));
    painter.drawText(QRectF(area.left(), below, area.width(), 14), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromUtf8("σ3 (%1); residual of σ1 (%1)").arg(unit_));

    for (const Residual& residual : residuals_) {
        const QPointF at = place(residual);
        const QColor colour = TypeColour(residual.type);
        // A test left out by choice gets only a hollow ring in its type's colour, one pixel larger
        // than a dot, and never the red flag ring.
        if (residual.leftOutByChoice) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colour, 1.5));
            painter.drawEllipse(at, kDotRadius + 1, kDotRadius + 1);
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(at, kDotRadius, kDotRadius);
        if (residual.flagged) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(kFlagRed, 1.5));
            painter.drawEllipse(at, kRingRadius, kRingRadius);
        }
    }
}

void ResidualPlot::mousePressEvent(QMouseEvent* event)
{
    // The nearest test within a ring's reach of the click.
    const QPointF click = event->position();
    const Residual* nearest = nullptr;
    // Only markers within 9 pixels of the click qualify. Each closer marker lowers the bound, and
    // ties pass the <= test, so the last of equally near markers wins.
    qreal best = kRingRadius + 2;
    for (const Residual& residual : residuals_) {
        const QPointF offset = place(residual) - click;
        const qreal distance = std::hypot(offset.x(), offset.y());
        if (distance <= best) {
            best = distance;
            nearest = &residual;
        }
    }
    if (nearest)
        emit testClicked(nearest->line);
}

} // namespace tq
