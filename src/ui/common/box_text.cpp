#include "ui/common/box_text.h"

#include "core/criteria/fit.h"
#include "core/text/numeric_text.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace tq {

namespace {

// A line edit keeps this many pixels between its contents' edge and the text on either side.
constexpr int kLineEditTextMargin = 2;

// The width a line edit shows its text in: inside its frame, its style's padding and its text
// margins.
int TextRoom(const QLineEdit& box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.contentsRect();
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    const QMargins margins = box.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditTextMargin;
}

// The box's own tooltip and description, and the whole text in their place while it is wider
// than the box.
class WholeTextHints : public QObject {
public:
    explicit WholeTextHints(QLineEdit& box)
        : QObject(&box), box_(box), ownToolTip_(box.toolTip()), ownDescription_(box.accessibleDescription())
    {
        connect(&box, &QLineEdit::textChanged, this, &WholeTextHints::update);
        update();
    }

    void setOwnToolTip(const QString& toolTip)
    {
        ownToolTip_ = toolTip;
        update();
    }

    void update()
    {
        const QString text = box_.text();
        // The caret takes a pixel at the text's end.
        const bool wide = !text.isEmpty() && box_.fontMetrics().horizontalAdvance(text) + 1 > TextRoom(box_);
        box_.setToolTip(wide ? text : ownToolTip_);
        box_.setAccessibleDescription(wide ? text : ownDescription_);
    }

private:
    QLineEdit& box_;
    QString ownToolTip_;
    QString ownDescription_;
};

WholeTextHints* HintsOf(const QLineEdit& box)
{
    for (QObject* child : box.children())
        if (auto* hints = dynamic_cast<WholeTextHints*>(child))
            return hints;
    return nullptr;
}

} // namespace

void KeepWholeTextAtHand(QLineEdit& box)
{
    if (!HintsOf(box))
        new WholeTextHints(box);
}

void SetOwnToolTip(QLineEdit& box, const QString& toolTip)
{
    if (WholeTextHints* hints = HintsOf(box))
        hints->setOwnToolTip(toolTip);
    else
        box.setToolTip(toolTip);
}

void WriteBoxText(QLineEdit& box, const QString& text)
{
    if (box.text() == text)
        return;
    box.setText(text);
    box.setCursorPosition(0);
    // The writer may have silenced the box's signals, so the hints are brought up to date here.
    if (WholeTextHints* hints = HintsOf(box))
        hints->update();
}

QString FitValueBoxText(double value)
{
    return QString::fromStdString(FitValueText(value));
}

QString ReadableFitValue(double value)
{
    return FitValueBoxText(value).replace('-', QChar(0x2212));
}

std::optional<double> NumberInBox(const QLineEdit* box)
{
    try {
        const double number = StrictNumber(box->text().toStdString());
        if (std::isfinite(number))
            return number;
    } catch (const NumericError&) {
    }
    return std::nullopt;
}

} // namespace tq
