#include "ui/main_window/chart_view.h"

#include "core/document/chart_document.h"
#include "render/chart_painter.h"
#include "ui/common/assets.h"
#include "ui/common/window_layout.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace tq {

namespace {

QFont ChartFont()
{
    return ArialFont(6.75);
}

QLineEdit* MakeMaximumBox(QWidget* parent, const QString& accessibleName)
{
    auto* box = new QLineEdit(parent);
    box->setFont(ChartFont());
    box->setAlignment(Qt::AlignCenter);
    box->setFixedSize(UnitsToPixels(chart::kMaxBoxWidth), UnitsToPixels(chart::kMaxBoxHeight));
    box->setTextMargins(0, 0, 0, 0);
    box->setStyleSheet("QLineEdit { background: rgb(255, 255, 192); padding: 0px; }");
    box->setAccessibleName(accessibleName);
    return box;
}

} // namespace

ChartView::ChartView(const ChartDocument& document, QWidget* parent) : QFrame(parent), document_(document)
{
    EnsureAssetsLoaded();
    setObjectName("Picture1");
    setAccessibleName("Chart");
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setAutoFillBackground(false);

    sig1MaxBox_ = MakeMaximumBox(this, "Sigma1 maximum");
    sig1MaxBox_->setObjectName("txtSig1VS3_0");
    sig1MaxBox_->setAccessibleDescription("σ1 maximum (MPa)");
    sig3MaxBox_ = MakeMaximumBox(this, "Sigma3 maximum");
    sig3MaxBox_->setObjectName("txtSig1VS3_1");
    sig3MaxBox_->setAccessibleDescription("σ3 maximum (MPa)");
    auto makeArrow = [this](const QString& icon, const QString& name) {
        auto* button = new QPushButton(this);
        const QSize size(UnitsToPixels(chart::kArrowWidth), UnitsToPixels(chart::kArrowHeight));
        button->setFixedSize(size);
        button->setIcon(QIcon(SvgPixmap(icon, size - QSize(4, 4))));
        button->setIconSize(size - QSize(4, 4));
        button->setAccessibleName(name);
        return button;
    };
    leftArrow_ = makeArrow(asset::kArrowLeft, "Move σ1 axis left");
    leftArrow_->setObjectName("cmdYaxisLeft");
    rightArrow_ = makeArrow(asset::kArrowRight, "Move σ1 axis right");
    rightArrow_->setObjectName("cmdYaxisRight");
}

QPoint ChartView::toWidget(ChartPoint point) const
{
    const int border = frameWidth();
    return QPoint(border + UnitsToPixels(point.x - chart::kOriginX), border + UnitsToPixels(point.y - chart::kOriginY));
}

void ChartView::placeControls(const ChartControlPlaces& places)
{
    places_ = places;
    sig1MaxBox_->move(toWidget(places.sig1MaxBox));
    sig3MaxBox_->move(toWidget(places.sig3MaxBox));
    leftArrow_->move(toWidget(places.leftArrow));
    rightArrow_->move(toWidget(places.rightArrow));
    update();
}

void ChartView::showLabels(const AxisLabels& labels)
{
    auto joined = [](const auto& texts) {
        QStringList list;
        for (const std::string& text : texts)
            list << QString::fromStdString(text);
        return list.join(", ");
    };
    setAccessibleDescription(QString("σ1 ticks from the top: %1; σ3 ticks from the left: %2")
                                 .arg(joined(labels.sig1), joined(labels.sig3)));
    update();
}

void ChartView::setPaperLook(bool paper)
{
    paperLook_ = paper;
    leftArrow_->setVisible(!paper);
    rightArrow_->setVisible(!paper);
    setFrameShape(paper ? QFrame::NoFrame : QFrame::WinPanel);
    placeControls(places_);
    cache_ = QImage();
}

QRectF ChartView::drawableRect() const
{
    return QRectF(contentsRect());
}

void ChartView::bringCacheUpToDate()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (drawableRect().size() * ratio).toSize();
    const ChartSurface& surface = document_.surface();
    const auto& primitives = surface.primitives();
    if (cache_.size() != pixels || cachedClearCount_ != surface.clearCount() || cachedCount_ > primitives.size()) {
        cache_ = QImage(pixels, QImage::Format_RGB32);
        cache_.setDevicePixelRatio(ratio);
        cache_.fill(Qt::white);
        cachedCount_ = 0;
        cachedClearCount_ = surface.clearCount();
    }
    if (cachedCount_ == primitives.size())
        return;
    QPainter painter(&cache_);
    painter.setTransform(ChartToDevice(QRectF(QPointF(0, 0), drawableRect().size())));
    PaintPrimitives(painter, primitives, cachedCount_);
    cachedCount_ = primitives.size();
}

void ChartView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRectF area = drawableRect();
    if (paperLook_) {
        painter.fillRect(area, Qt::white);
        painter.setClipRect(area);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(ChartToDevice(area), true);
        PaintPrimitives(painter, document_.surface().primitives());
    } else {
        bringCacheUpToDate();
        painter.drawImage(area.topLeft(), cache_);
        painter.setClipRect(area);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(ChartToDevice(area), true);
    }
    // The maximum boxes stand where a file shows the maxima as labels.
    PaintDecorations(painter, ChartDecorations{document_.axisLabels(), places_, std::nullopt, std::nullopt});
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    cache_ = QImage();
}

} // namespace tq
