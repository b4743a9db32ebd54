/*
 * Links controls to sections of the user guide by storing the section in a dynamic property on
 * each control and giving the control one event filter object, parented to it. The filter catches
 * Shift+F1 and What's This events, ends What's This mode and opens the guide at the section the
 * property holds at that moment. LinkControlsToGuide walks a window's children and links the kinds
 * of control that have no section yet. OpenGuide climbs to the top-level window with no parent and
 * shows the guide for it.
 */
#include "ui/help/guide_links.h"

#include "ui/help/guide_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <QWhatsThis>
#include <QWidget>

namespace tq {

namespace {

const char* const kSectionProperty = "guideSection";

bool IsWhatsThisKey(const QEvent* event)
{
    // The cast holds because the filter calls this only for KeyPress events.
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The modifiers must be exactly Shift: Ctrl+Shift+F1 does not match.
    return key->key() == Qt::Key_F1 && key->modifiers() == Qt::ShiftModifier;
}

// Answers the control's What's This with its section of the guide.
class GuideLink : public QObject {
public:
    // Parented to the control, the filter is deleted along with it.
    explicit GuideLink(QWidget& control) : QObject(&control) { control.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!IsWhatsThisKey(event))
                return false;
            break;
        case QEvent::WhatsThis:
            break;
        default:
            return false;
        }
        // The guide takes the place of the popup, and What's This mode ends as after one.
        QWhatsThis::leaveWhatsThisMode();
        // The section is read when the event comes, so a later LinkToGuide with another section
        // takes effect through this same filter.
        OpenGuide(*control, GuideSectionOf(*control));
        event->accept();
        return true;
    }
};

} // namespace

void LinkToGuide(QWidget& control, const QString& section, const QString& whatsThis)
{
    // A relinked control gets its new section and text but no second filter.
    const bool linked = control.property(kSectionProperty).isValid();
    control.setProperty(kSectionProperty, section);
    control.setWhatsThis(whatsThis + QString(" (Shift+F1: the user guide on it)"));
    if (!linked)
        new GuideLink(control);
}

void LinkControlsToGuide(QWidget& window, const QString& section)
{
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const bool isControl = qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                               qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractItemView*>(control) ||
                               qobject_cast<QTextEdit*>(control);
        // Controls linked earlier keep their own section instead of the window-wide one.
        if (!isControl || !GuideSectionOf(*control).isEmpty())
            continue;
        const QString hint = control->toolTip().isEmpty() ? control->accessibleName() : control->toolTip();
        LinkToGuide(*control, section, hint);
    }
}

QString GuideSectionOf(const QWidget& control)
{
    return control.property(kSectionProperty).toString();
}

void OpenGuide(QWidget& control, const QString& section)
{
    // The guide belongs to the main window, whichever of its windows asks for it.
    QWidget* owner = control.window();
    // A window's parent widget is the window that owns it; the loop stops at a window with no
    // owner.
    while (owner->parentWidget())
        owner = owner->parentWidget()->window();
    GuideWindow::ShowFor(owner, section);
}

} // namespace tq
