#include "ui/common/scaled_form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLayout>

#include <cmath>

namespace tq {

namespace {

int Round(double value)
{
    return int(std::lround(value));
}

// The containers whose children the form places itself: plain widgets and frames, and group
// boxes. Every other control arranges its own parts (a list its rows, a box its editor).
bool HoldsPlacedControls(const QWidget& widget)
{
    const QMetaObject* type = widget.metaObject();
    return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(&widget);
}

bool IsFixed(const QWidget& widget)
{
    return widget.minimumSize() == widget.maximumSize();
}

} // namespace

ScaledForm::ScaledForm(QWidget& form) : QObject(&form), windowSize_(form.size())
{
    record(form, false);
}

ScaledForm& ScaledForm::Of(QWidget& window)
{
    if (auto* form = window.findChild<ScaledForm*>(QString(), Qt::FindDirectChildrenOnly))
        return *form;
    return *new ScaledForm(window);
}

void ScaledForm::record(QWidget& widget, bool placedByForm)
{
    Entry entry{&widget, std::nullopt, widget.font(), std::nullopt};
    if (placedByForm)
        entry.geometry = widget.geometry();
    if (IsFixed(widget))
        entry.fixedSize = widget.minimumSize();
    entries_.push_back(entry);
    const bool isRoot = entries_.size() == 1;
    if (!isRoot && !HoldsPlacedControls(widget))
        return;
    for (QObject* child : widget.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow())
            continue;
        // A control in a layout is placed by the layout, not by the form.
        const bool inLayout = widget.layout() && widget.layout()->indexOf(control) >= 0;
        record(*control, !inLayout);
    }
}

QRect ScaledForm::Scaled(const QRect& rect, double factor)
{
    const int left = Round(rect.left() * factor);
    const int top = Round(rect.top() * factor);
    return QRect(left, top, Round((rect.left() + rect.width()) * factor) - left,
                 Round((rect.top() + rect.height()) * factor) - top);
}

QFont ScaledForm::Scaled(const QFont& font, double factor)
{
    QFont scaled = font;
    if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * factor);
    else
        scaled.setPixelSize(std::max(1, Round(font.pixelSize() * factor)));
    return scaled;
}

void ScaledForm::setFactor(double factor)
{
    if (factor == factor_)
        return;
    factor_ = factor;
    for (const Entry& entry : entries_) {
        QWidget* widget = entry.widget;
        if (!widget)
            continue;
        widget->setFont(Scaled(entry.font, factor));
        // An editable list keeps a font of its own in its editor.
        if (auto* list = qobject_cast<QComboBox*>(widget); list && list->lineEdit())
            list->lineEdit()->setFont(widget->font());
        if (entry.fixedSize)
            widget->setFixedSize(Round(entry.fixedSize->width() * factor), Round(entry.fixedSize->height() * factor));
        if (entry.geometry)
            widget->setGeometry(Scaled(*entry.geometry, factor));
    }
    // A window that the user may size keeps its size in proportion too.
    QWidget* root = entries_.front().widget;
    if (root && root->isWindow() && !entries_.front().fixedSize)
        root->resize(Round(windowSize_.width() * factor), Round(windowSize_.height() * factor));
}

} // namespace tq
