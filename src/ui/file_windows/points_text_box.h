#pragma once
// A read-only box that holds a points text as bytes, exactly as read or as it will be written,
// and shows it one line per points line, centred. The shown text is the bytes decoded as UTF-8
// when they are valid UTF-8 throughout, otherwise as Latin-1, one character per byte.

#include <QPlainTextEdit>

#include <string>
#include <string_view>

namespace tq {

class PointsTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // The main window's box scrolls vertically and wraps long lines; a file window's preview
    // scrolls both ways.
    enum class Scrolling { Vertical, Both };

    explicit PointsTextBox(Scrolling scrolling, QWidget* parent = nullptr);

    void setPointsText(std::string bytes);
    const std::string& pointsText() const { return bytes_; }

    // The text as the box shows it: lines joined by a newline, decoded as above.
    static QString DisplayText(std::string_view bytes);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setTabStops();

    std::string bytes_;
};

} // namespace tq
