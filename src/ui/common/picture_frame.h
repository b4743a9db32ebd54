#pragma once
// A stored picture stretched to fill its control, optionally with a one-pixel border: the way the
// program shows its SVG pictures at any size and screen resolution.

#include <QFrame>
#include <QSvgRenderer>

namespace tq {

class PictureFrame : public QFrame {
    Q_OBJECT
public:
    enum class Border { None, Single };

    PictureFrame(const QString& resourcePath, Border border, QWidget* parent);

    bool hasPicture() const { return renderer_.isValid(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer renderer_;
};

} // namespace tq
