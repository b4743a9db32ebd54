/*
 * Stacks the pictures at one place, all hidden, and a repeating timer calls tick each second. From
 * the first tick on exactly one shows; before it none does.
 */
#include "ui/splash/slideshow.h"

#include "ui/common/assets.h"
#include "ui/common/picture_frame.h"

#include <QWidget>

namespace tq {

Slideshow::Slideshow(QWidget* parent, const QRect& place) : QObject(parent)
{
    // The build fails unless the slide assets number as many as the pictures.
    static_assert(kPictureCount == asset::kSlideCount);
    for (int index = 0; index < kPictureCount; ++index) {
        auto* picture = new PictureFrame(asset::Slide(index), PictureFrame::Border::Single, parent);
        picture->setGeometry(place);
        picture->setAccessibleName(
            QStringLiteral("Rotating mine model, view %1 of %2").arg(index + 1).arg(kPictureCount));
        picture->hide();
        pictures_[index] = picture;
    }
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &Slideshow::tick);
    timer_.start();
}

bool Slideshow::isPictureVisible(int index) const
{
    return !pictures_.at(index)->isHidden();
}

void Slideshow::tick()
{
    // previous wraps, so at 0 it is 8, which is still hidden on the first tick. slideIndex_ then
    // wraps from 8 back to 0.
    const int previous = slideIndex_ == 0 ? kPictureCount - 1 : slideIndex_ - 1;
    pictures_[slideIndex_]->show();
    pictures_[previous]->hide();
    slideIndex_ = static_cast<std::int16_t>(slideIndex_ == kPictureCount - 1 ? 0 : slideIndex_ + 1);
}

} // namespace tq
