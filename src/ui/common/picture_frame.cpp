/*
 * Loads an SVG once into the frame's renderer, then paints it stretched over the contents
 * rectangle, inside the frame's own border, on each paint.
 */
#include "ui/common/picture_frame.h"

#include "ui/common/assets.h"

#include <QPainter>

namespace tq {

PictureFrame::PictureFrame(const QString& resourcePath, Border border, QWidget* parent)
    : QFrame(parent)
{
    // The resource must be registered before load(); otherwise the path finds nothing and
    // hasPicture() is false.
    EnsureAssetsLoaded();
    renderer_.load(resourcePath);
    renderer_.setAspectRatioMode(Qt::IgnoreAspectRatio);
    if (border == Border::Single) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
}

void PictureFrame::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer_.render(&painter, QRectF(contentsRect()));
}

} // namespace tq
