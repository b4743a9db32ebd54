#pragma once
// Help, "User guide" (F1): the short guide shipped with the program, in a window of its own beside
// the main one. Its links move to their sections; Ctrl+F searches it, Enter and Shift+Enter in the
// search box go to the next and the previous match. Closing only hides it, so it opens again
// where the reader left it.

#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;

namespace tq {

class GuideWindow : public QWidget {
    Q_OBJECT
public:
    explicit GuideWindow(QWidget* owner);

    // The owner's guide, created on first use, shown and raised; scrolled to `section` (an
    // anchor of the guide) when one is given.
    static GuideWindow* ShowFor(QWidget* owner, const QString& section = QString());

    void showSection(const QString& section);
    // The section last asked for, empty when none was.
    const QString& section() const { return section_; }

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchBox() const { return search_; }
    // "Not found" while the search text is not in the guide.
    QLabel* searchNote() const { return searchNote_; }
    // Selects the next (or previous) match of the search text, from the end of the last one and
    // round from the other end; false when the guide does not hold it.
    bool findMatch(bool backward = false);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextBrowser* browser_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* searchNote_ = nullptr;
    QString section_;
    bool placed_ = false;
};

} // namespace tq
