#include "ui/main_window/chart_view.h"

#include "ui/common/assets.h"
#include "ui/common/picture_frame.h"
#include "ui/common/window_layout.h"
#include "render/chart_painter.h"

#include <QLabel>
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

QLabel* MakeTickLabel(QWidget* parent, Qt::Alignment alignment, bool opaque, const QString& accessibleName)
{
    auto* label = new QLabel("0.00", parent);
    label->setFont(ChartFont());
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setAccessibleName(accessibleName);
    if (opaque) {
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Base));
        label->setPalette(palette);
    }
    return label;
}

} // namespace

ChartView::ChartView(ChartSurface& surface, QWidget* parent) : QFrame(parent), surface_(surface)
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
    for (int k = 0; k < 9; ++k)
        sig1Labels_[k] = MakeTickLabel(this, Qt::AlignRight, false, QString("σ1 tick %1").arg(9 - k));
    for (int i = 0; i < 6; ++i)
        sig3Labels_[i] = MakeTickLabel(this, Qt::AlignLeft, true, QString("σ3 tick %1").arg(i));

    // The axis titles are painted from their drawings, so paper and exports get them as vectors.
    sig1Title_ = new PictureFrame(asset::kSigma1Title, PictureFrame::Border::None, this);
    sig1Title_->setFixedSize(UnitsToPixels(chart::kSig1TitleWidth), UnitsToPixels(chart::kSig1TitleHeight));
    sig1Title_->setAccessibleName("σ1 (MPa)");
    sig3Title_ = new PictureFrame(asset::kSigma3Title, PictureFrame::Border::None, this);
    sig3Title_->setFixedSize(UnitsToPixels(chart::kSig3TitleWidth), UnitsToPixels(chart::kSig3TitleHeight));
    sig3Title_->setAccessibleName("σ3 (MPa)");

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

    surface_.setChangeListener([this] { update(); });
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
    for (int k = 0; k < 9; ++k)
        sig1Labels_[k]->move(toWidget(places.sig1Labels[k]));
    for (int i = 0; i < 6; ++i)
        sig3Labels_[i]->move(toWidget(places.sig3Labels[i]));
    sig1Title_->move(toWidget(places.sig1Title));
    sig3Title_->move(toWidget(places.sig3Title));
    leftArrow_->move(toWidget(places.leftArrow));
    rightArrow_->move(toWidget(places.rightArrow));
}

void ChartView::showLabels(const AxisLabels& labels)
{
    for (int k = 0; k < 9; ++k) {
        sig1Labels_[k]->setText(QString::fromStdString(labels.sig1[k]));
        sig1Labels_[k]->adjustSize();
    }
    for (int i = 0; i < 6; ++i) {
        sig3Labels_[i]->setText(QString::fromStdString(labels.sig3[i]));
        sig3Labels_[i]->adjustSize();
    }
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
    const auto& primitives = surface_.primitives();
    if (cache_.size() != pixels || cachedClearCount_ != surface_.clearCount() || cachedCount_ > primitives.size()) {
        cache_ = QImage(pixels, QImage::Format_RGB32);
        cache_.setDevicePixelRatio(ratio);
        cache_.fill(Qt::white);
        cachedCount_ = 0;
        cachedClearCount_ = surface_.clearCount();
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
    if (!paperLook_) {
        bringCacheUpToDate();
        painter.drawImage(area.topLeft(), cache_);
        return;
    }
    painter.fillRect(area, Qt::white);
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(ChartToDevice(area), true);
    PaintPrimitives(painter, surface_.primitives());
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    cache_ = QImage();
}

} // namespace tq
