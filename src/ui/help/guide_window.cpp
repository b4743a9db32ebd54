/*
 * Shows the user guide in a top-level window owned by the widget passed in, with a text browser on
 * the guide and a search row above it. ShowFor reuses the owner's own guide window or makes one,
 * places it beside the owner only the first time, brings it to the front and scrolls to the
 * section. Every search goes through findMatch, which wraps once around the guide and shows "Not
 * found" when the text is nowhere. Typing searches again from the start of the current match, and
 * Enter or Shift+Enter, caught by the event filter on the search box, step forward or back.
 */
#include "ui/help/guide_window.h"

#include "ui/common/assets.h"
#include "ui/common/window_layout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tq {

GuideWindow::GuideWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName("frmUserGuide");
    setWindowTitle("User guide");
    setAccessibleName("User guide");
    resize(UnitsToPixels(9600), UnitsToPixels(10800));

    EnsureAssetsLoaded();
    browser_ = new QTextBrowser(this);
    browser_->setAccessibleName("User guide");
    browser_->setOpenLinks(true);
    browser_->setSource(QUrl("qrc" + asset::kUserGuide));

    auto* searchCaption = new QLabel("Search", this);
    search_ = new QLineEdit(this);
    search_->setAccessibleName("Search the guide");
    search_->setToolTip("Text to find in the guide (Ctrl+F); Enter finds the next match, Shift+Enter the previous one");
    search_->setClearButtonEnabled(true);
    // The filter lets Enter reach eventFilter before the line edit handles it.
    search_->installEventFilter(this);
    searchCaption->setBuddy(search_);
    searchNote_ = new QLabel(this);
    searchNote_->setAccessibleName("Search result");
    searchNote_->setMinimumWidth(UnitsToPixels(1200));

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchCaption);
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(searchNote_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(browser_, 1);

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    // Typing searches from where the reader is; every keystroke goes to the first match on.
    connect(search_, &QLineEdit::textEdited, this, [this] {
        // The selection collapses to its start, so typing "c" after a match of "ab" searches for
        // "abc" from that same place; without this the search would begin after the old match and
        // skip it.
        QTextCursor from = browser_->textCursor();
        from.setPosition(from.selectionStart());
        browser_->setTextCursor(from);
        findMatch();
    });
}

GuideWindow* GuideWindow::ShowFor(QWidget* owner, const QString& section)
{
    // Only a direct child counts, so each owner has at most one guide window.
    auto* guide = owner->findChild<GuideWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (guide == nullptr)
        guide = new GuideWindow(owner);
    // Placed once only: showing the guide again leaves it wherever it was moved.
    if (!guide->placed_) {
        PlaceBeside(*guide, *owner);
        guide->placed_ = true;
    }
    guide->show();
    guide->raise();
    guide->activateWindow();
    // An empty section leaves the guide where it was.
    if (!section.isEmpty())
        guide->showSection(section);
    return guide;
}

void GuideWindow::showSection(const QString& section)
{
    section_ = section;
    browser_->scrollToAnchor(section);
}

bool GuideWindow::findMatch(bool backward)
{
    const QString text = search_->text();
    if (text.isEmpty()) {
        searchNote_->clear();
        return false;
    }
    // Empty flags search forward.
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = browser_->find(text, flags);
    if (!found) {
        // Round from the other end of the guide.
        QTextCursor end = browser_->textCursor();
        // A backward search restarts from the end, a forward one from the start; if the second
        // find also fails, the cursor stays at that end.
        end.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        browser_->setTextCursor(end);
        found = browser_->find(text, flags);
    }
    searchNote_->setText(found ? QString() : QString("Not found"));
    return found;
}

bool GuideWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift held means the previous match; the key is taken here in both cases.
            findMatch(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Esc closes the guide as it closes a dialog.
void GuideWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Esc closes; Esc with modifiers goes to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tq
