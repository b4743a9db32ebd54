#pragma once
// A window laid out in fixed places scales as a whole: every control's rectangle and font, the
// fixed sizes and the window's own size, all by one factor from the layout at 100 %. Controls that
// a layout places keep to their layout and scale only their fonts.

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>
#include <vector>

namespace tq {

class ScaledForm : public QObject {
    Q_OBJECT
public:
    // Records `form` and what it holds as they stand now, which is 100 %. It lives as long as the
    // form, as its child.
    explicit ScaledForm(QWidget& form);

    double factor() const { return factor_; }
    void setFactor(double factor);

    // The ScaledForm of `window`, made on first asking.
    static ScaledForm& Of(QWidget& window);

    // A rectangle of the layout at 100 % at `factor`: its edges scaled and rounded, so that
    // neighbouring controls keep meeting where they met.
    static QRect Scaled(const QRect& rect, double factor);
    static QFont Scaled(const QFont& font, double factor);

private:
    struct Entry {
        QPointer<QWidget> widget;
        std::optional<QRect> geometry; // where the form itself places it
        QFont font;
        std::optional<QSize> fixedSize;
    };
    void record(QWidget& widget, bool placedByForm);

    std::vector<Entry> entries_;
    QSize windowSize_;
    double factor_ = 1;
};

} // namespace tq
