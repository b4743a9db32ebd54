#pragma once
// A read-only box that shows a points text one line per points line, centred. The bytes stay
// with their owner (the document, or a file window's read). The shown text is the bytes decoded as UTF-8
// when they are valid UTF-8 throughout, otherwise as Latin-1, one character per byte.

#include <QPlainTextEdit>

#include <string_view>

namespace tq {

class PointsTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // The main window's box scrolls vertically and wraps long lines; a file window's preview
    // scrolls both ways.
    enum class Scrolling { Vertical, Both };

    explicit PointsTextBox(Scrolling scrolling, QWidget* parent = nullptr);

    void setPointsText(std::string_view bytes);

    // The text as the box shows it: lines joined by a newline, decoded as above.
    static QString DisplayText(std::string_view bytes);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setTabStops();
};

} // namespace tq
