/*
 * Shows the document's chart in a sunken frame: two editable maximum boxes and two arrow buttons
 * are placed at chart positions times the view scale, and the drawing is painted from the
 * document's surface primitives. On screen the primitives go into a cached image that is rebuilt
 * when its size, the surface's clear count or the primitive count asks for it, and otherwise only
 * the new primitives are added; on paper they are painted directly. The Mogi line, the
 * decorations, the legend and the stale-scale note are painted over the drawing on every paint.
 * setScale, setPaperLook, viewChanged and resizeEvent drop the cache so the next paint rebuilds
 * it. An accessibility factory, installed once, gives the widget extra children for its painted
 * tick labels and legend entries, so screen readers can reach text that has no widget.
 */
#include "ui/main_window/chart_view.h"

#include "core/document/chart_document.h"
#include "render/chart_painter.h"
#include "ui/common/assets.h"
#include "ui/common/scaled_form.h"
#include "ui/common/window_layout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <cmath>

#include <vector>

namespace tq {

namespace {

QFont ChartFont(double scale)
{
    // 6.75 at 100 %, times the scale: 13.5 at 200 %.
    return ArialFont(6.75 * scale);
}

QLineEdit* MakeMaximumBox(QWidget* parent, const QString& accessibleName)
{
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignCenter);
    box->setTextMargins(0, 0, 0, 0);
    // No margins or padding, so the value fits the small box at every scale.
    box->setStyleSheet("QLineEdit { background: rgb(255, 255, 192); padding: 0px; }");
    box->setAccessibleName(accessibleName);
    return box;
}

// One painted text as a screen reader meets it: a tick label named by its axis and value, or a
// legend entry by its words. Ticks come first, then the legend's entries while it is shown.
class PaintedTextAccessible : public QAccessibleInterface {
public:
    // index_ counts the ticks first and then the legend entries; QPointer makes the interface
    // invalid once the chart is deleted.
    PaintedTextAccessible(ChartView* chart, int index) : chart_(chart), index_(index) {}

    bool isValid() const override
    {
        // With the legend hidden only the tick indices are valid; an index left over from a larger
        // legend reports itself invalid.
        return chart_ && index_ < ChartView::kTickCount + chart_->legendEntryCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return chart_ ? chart_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(chart_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // Only the name is given; every other text is empty.
        if (!isValid() || t != QAccessible::Name)
            return {};
        // Legend entries are numbered after the ticks, so index kTickCount is the legend's first
        // entry.
        return index_ < ChartView::kTickCount ? chart_->tickName(index_) : chart_->legendEntryText(index_ - ChartView::kTickCount);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The legend sits over the chart's upper left corner; its rows are not placed one by one.
        const QRect local = index_ < ChartView::kTickCount ? chart_->tickRect(index_) : chart_->contentsRect();
        // Only the top-left corner is mapped; the size stays as it is in the widget.
        return QRect(chart_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        // Follows the chart's own visibility.
        state.invisible = !chart_ || !chart_->isVisible();
        return state;
    }

private:
    QPointer<ChartView> chart_;
    int index_;
};

// The chart's widgets (the maximum boxes, the arrows) come first, then the painted texts.
class ChartAccessible : public QAccessibleWidget {
public:
    // The chart as a whole is exposed as a graphic.
    explicit ChartAccessible(ChartView* chart) : QAccessibleWidget(chart, QAccessible::Graphic) {}
    ~ChartAccessible() override
    {
        // Slots still 0 were never made and are skipped.
        for (QAccessible::Id id : ids_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    // Widgets first, then the ticks and the current legend entries.
    int childCount() const override { return QAccessibleWidget::childCount() + paintedCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const int painted = index - widgets;
        if (painted >= paintedCount())
            return nullptr;
        // An interface, once made, is kept for the chart's life, so a screen reader's handle to
        // it stays good; one past the legend's current end reports itself invalid.
        if (std::size_t(painted) >= ids_.size())
            ids_.resize(std::size_t(painted) + 1, 0);
        if (!ids_[std::size_t(painted)])
            ids_[std::size_t(painted)] = QAccessible::registerAccessibleInterface(new PaintedTextAccessible(chartView(), painted));
        return QAccessible::accessibleInterface(ids_[std::size_t(painted)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only slots within the current painted count are searched; anything else goes to the
        // widget base.
        for (std::size_t painted = 0; painted < ids_.size() && int(painted) < paintedCount(); ++painted)
            if (ids_[painted] && QAccessible::accessibleInterface(ids_[painted]) == child)
                return QAccessibleWidget::childCount() + int(painted);
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    ChartView* chartView() const { return static_cast<ChartView*>(widget()); }
    int paintedCount() const { return ChartView::kTickCount + chartView()->legendEntryCount(); }

    mutable std::vector<QAccessible::Id> ids_;
};

QAccessibleInterface* ChartAccessibleFactory(const QString&, QObject* object)
{
    // Any other object gets null, so Qt falls back to its own interfaces.
    if (auto* chart = qobject_cast<ChartView*>(object))
        return new ChartAccessible(chart);
    return nullptr;
}

} // namespace

ChartView::ChartView(const ChartDocument& document, QWidget* parent) : QFrame(parent), document_(document)
{
    EnsureAssetsLoaded();
    // The static's initializer runs once per process, at the first ChartView, so the factory is
    // never installed twice.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ChartAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName("Picture1");
    setAccessibleName("Chart");
    // Takes focus both by tab and by click.
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setAutoFillBackground(false);

    sig1MaxBox_ = MakeMaximumBox(this, "Sigma1 maximum");
    sig1MaxBox_->setObjectName("txtSig1VS3_0");
    sig1MaxBox_->setAccessibleDescription("σ1 maximum (MPa)");
    sig3MaxBox_ = MakeMaximumBox(this, "Sigma3 maximum");
    sig3MaxBox_->setObjectName("txtSig1VS3_1");
    sig3MaxBox_->setAccessibleDescription("σ3 maximum (MPa)");
    auto makeArrow = [this](const char* name, const QString& accessibleName) {
        auto* button = new QPushButton(this);
        button->setObjectName(name);
        button->setAccessibleName(accessibleName);
        return button;
    };
    leftArrow_ = makeArrow("cmdYaxisLeft", "Move σ1 axis left");
    rightArrow_ = makeArrow("cmdYaxisRight", "Move σ1 axis right");
    // Only the fonts are set here; sizes and positions wait for placeControls.
    sizeControls();
}

void ChartView::sizeControls()
{
    for (QLineEdit* box : {sig1MaxBox_, sig3MaxBox_})
        box->setFont(ChartFont(scale_));
}

void ChartView::setScale(double factor)
{
    // An unchanged factor returns before the cache is dropped, so a repeated call costs nothing.
    if (factor == scale_)
        return;
    scale_ = factor;
    sizeControls();
    // Re-places the controls from the stored places at the new scale.
    placeControls(places_);
    cache_ = QImage();
}

QPoint ChartView::toWidget(ChartPoint point) const
{
    // As at 100 %, times the scale: the chart's controls scale as the window's do.
    const QPoint atFullSize(frameWidth() + UnitsToPixels(point.x - chart::kOriginX),
                            frameWidth() + UnitsToPixels(point.y - chart::kOriginY));
    // With a frame width of 2, an offset of 100 pixels from the origin and scale 1.5, the point
    // maps to round(102 × 1.5) = 153.
    return QPoint(int(std::lround(atFullSize.x() * scale_)), int(std::lround(atFullSize.y() * scale_)));
}

void ChartView::place(QWidget* control, ChartPoint topLeft, int width, int height) const
{
    const QRect atFullSize(QPoint(frameWidth() + UnitsToPixels(topLeft.x - chart::kOriginX),
                                  frameWidth() + UnitsToPixels(topLeft.y - chart::kOriginY)),
                           QSize(UnitsToPixels(width), UnitsToPixels(height)));
    // The whole rectangle goes through ScaledForm::Scaled, so the control's corner and size follow
    // the window's own scaling.
    const QRect scaled = ScaledForm::Scaled(atFullSize, scale_);
    // A fixed size keeps the control at exactly its scaled size.
    control->setFixedSize(scaled.size());
    control->move(scaled.topLeft());
}

void ChartView::placeControls(const ChartControlPlaces& places)
{
    // Stored for later rescaling and for tickRect.
    places_ = places;
    place(sig1MaxBox_, places.sig1MaxBox, chart::kMaxBoxWidth, chart::kMaxBoxHeight);
    place(sig3MaxBox_, places.sig3MaxBox, chart::kMaxBoxWidth, chart::kMaxBoxHeight);
    place(leftArrow_, places.leftArrow, chart::kArrowWidth, chart::kArrowHeight);
    place(rightArrow_, places.rightArrow, chart::kArrowWidth, chart::kArrowHeight);
    // The pictures are drawn afresh for each size, never stretched.
    for (auto [button, icon] : {std::pair{leftArrow_, asset::kArrowLeft}, std::pair{rightArrow_, asset::kArrowRight}}) {
        // The picture is 4 pixels smaller each way than its button: 16×16 in a 20×20 button.
        const QSize picture = button->size() - QSize(4, 4);
        // Drawn again only when the size changed or no icon was set yet.
        if (button->iconSize() != picture || button->icon().isNull()) {
            button->setIcon(QIcon(SvgPixmap(icon, picture)));
            button->setIconSize(picture);
        }
    }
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
    // The name events are sent only while an assistive client is listening.
    if (QAccessible::isActive()) {
        QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(this);
        for (int index = 0; index < chart->childCount(); ++index) {
            QAccessibleInterface* child = chart->child(index);
            // Widget children are skipped; the painted texts are the StaticText ones.
            if (child->role() != QAccessible::StaticText)
                continue;
            // Each painted text is told its name may have changed, since new labels give ticks new
            // values.
            QAccessibleEvent changed(child, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }
    update();
}

QString ChartView::tickName(int tick) const
{
    const AxisLabels& labels = document_.axisLabels();
    // Ticks count the σ1 labels first and then the σ3 ones: with 5 σ1 labels, tick 6 is σ3's
    // second.
    const bool sig1 = tick < int(labels.sig1.size());
    const std::string& text = sig1 ? labels.sig1[std::size_t(tick)] : labels.sig3[std::size_t(tick) - labels.sig1.size()];
    // A leading hyphen is read as "dash" by some screen readers; the minus sign is read as minus.
    QString value = QString::fromStdString(text);
    if (value.startsWith('-'))
        value.replace(0, 1, QChar(0x2212));
    return QString("%1 %2").arg(sig1 ? "σ1" : "σ3", value);
}

int ChartView::legendEntryCount() const
{
    // 0 while the legend is hidden, matching the painted-text interfaces' validity.
    return document_.legendShown() ? int(ChartLegendEntries(document_.plots(), document_.mogiLineShown()).size()) : 0;
}

QString ChartView::legendEntryText(int entry) const
{
    // The entries are computed afresh on each call; an index out of range gives an empty name.
    const std::vector<LegendEntry> entries = ChartLegendEntries(document_.plots(), document_.mogiLineShown());
    return entry >= 0 && entry < int(entries.size()) ? QString::fromStdString(entries[std::size_t(entry)].text) : QString();
}

QRect ChartView::tickRect(int tick) const
{
    const AxisLabels& labels = document_.axisLabels();
    const bool sig1 = tick < int(labels.sig1.size());
    // Split like tickName, so tick and name always refer to the same label.
    const std::size_t index = sig1 ? std::size_t(tick) : std::size_t(tick) - labels.sig1.size();
    const ChartPoint place = sig1 ? places_.sig1Labels[index] : places_.sig3Labels[index];
    const QRectF box = LabelBox(place, sig1 ? labels.sig1[index] : labels.sig3[index]);
    // The label's box in chart coordinates, mapped into widget pixels through the drawable area.
    return ChartToDevice(drawableRect()).mapRect(box).toAlignedRect();
}

void ChartView::setPaperLook(bool paper)
{
    paperLook_ = paper;
    // On paper the arrows are hidden; the maximum boxes stay.
    leftArrow_->setVisible(!paper);
    rightArrow_->setVisible(!paper);
    cache_ = QImage();
    update();
}

QRectF ChartView::drawableRect() const
{
    // The border grows with the scale: a frame of 2 at scale 1.5 insets 3 pixels on each side.
    const double border = frameWidth() * scale_;
    return QRectF(rect()).adjusted(border, border, -border, -border);
}

void ChartView::bringCacheUpToDate()
{
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: a 400×300 area at ratio 2 is an 800×600 image.
    const QSize pixels = (drawableRect().size() * ratio).toSize();
    const ChartSurface& surface = document_.surface();
    const auto& primitives = surface.primitives();
    // Rebuilt when the size differs, when the surface has been cleared since the last fill, or
    // when it holds fewer primitives than have already been drawn.
    if (cache_.size() != pixels || cachedClearCount_ != surface.clearCount() || cachedCount_ > primitives.size()) {
        cache_ = QImage(pixels, QImage::Format_RGB32);
        cache_.setDevicePixelRatio(ratio);
        cache_.fill(Qt::white);
        cachedCount_ = 0;
        cachedClearCount_ = surface.clearCount();
        // The grid is painted once per rebuild, under every primitive.
        if (document_.gridShown()) {
            QPainter grid(&cache_);
            grid.setTransform(ChartToDevice(QRectF(QPointF(0, 0), drawableRect().size())));
            PaintGrid(grid);
        }
    }
    // Nothing new since the last paint: the image is already current.
    if (cachedCount_ == primitives.size())
        return;
    QPainter painter(&cache_);
    // As an export paints, so that the screen shows the file's pixels at its size.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(ChartToDevice(QRectF(QPointF(0, 0), drawableRect().size())));
    // Paints only the primitives from cachedCount_ on, those added since the last paint.
    PaintPrimitives(painter, primitives, cachedCount_);
    cachedCount_ = primitives.size();
}

void ChartView::paintEvent(QPaintEvent* event)
{
    // On paper the border is left out but keeps its room, so that the chart, its labels and its
    // boxes stand exactly where the screen shows them.
    if (!paperLook_)
        QFrame::paintEvent(event);
    QPainter painter(this);
    const QRectF area = drawableRect();
    // Between the border and the chart, where the border's place has grown with the scale.
    painter.fillRect(contentsRect(), Qt::white);
    if (paperLook_) {
        // On paper the whole widget turns white, border area included.
        painter.fillRect(rect(), Qt::white);
        painter.setClipRect(area);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(ChartToDevice(area), true);
        if (document_.gridShown())
            PaintGrid(painter);
        // On paper the primitives are painted straight onto the widget, without the cache.
        PaintPrimitives(painter, document_.surface().primitives());
    } else {
        bringCacheUpToDate();
        painter.drawImage(area.topLeft(), cache_);
        painter.setClipRect(area);
        painter.setRenderHint(QPainter::Antialiasing);
        // Both branches end with the same clip and chart transform, so the overlays below land in
        // the same place either way.
        painter.setTransform(ChartToDevice(area), true);
    }
    // At the scale the labels state now, whatever scale the plots under it were drawn at.
    if (document_.mogiLineShown())
        PaintMogiLine(painter, document_.axisLabels(), document_.yAxisShift());
    // The maximum boxes stand where a file shows the maxima as labels.
    const ChartDecorations decorations{document_.axisLabels(), places_, std::nullopt, std::nullopt, document_.yAxisShift()};
    // Decorations are painted fresh on every paint and are never cached.
    PaintDecorations(painter, decorations);
    if (document_.legendShown()) {
        const std::vector<LegendEntry> entries = ChartLegendEntries(document_.plots(), document_.mogiLineShown());
        // A shown legend with no entries paints nothing.
        if (!entries.empty())
            PaintLegend(painter, entries,
                        LegendBox(entries, decorations, document_.surface().primitives(), document_.legendPosition()));
    }
    if (document_.scaleStale() && !paperLook_)
        PaintScaleNote(painter, area, scale_);
}

void ChartView::viewChanged()
{
    // The next paint rebuilds the image from the document's current state.
    cache_ = QImage();
    update();
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A null image differs in size from the drawable area, so the next paint rebuilds it.
    cache_ = QImage();
}

} // namespace tq
