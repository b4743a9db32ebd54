#pragma once
// Nine views of a rotating mine model, stacked in one corner of the main window and shown one
// after another, each for a second.

#include <QObject>
#include <QRect>
#include <QTimer>

#include <array>
#include <cstdint>

class QWidget;

namespace tq {

class PictureFrame;

class Slideshow : public QObject {
    Q_OBJECT
public:
    static constexpr int kPictureCount = 9;
    static constexpr int kIntervalMs = 1000;

    // The pictures become children of `parent`, all at `place` (pixels) and hidden; the timer
    // starts at once. The slideshow lives as long as `parent`.
    Slideshow(QWidget* parent, const QRect& place);

    // The picture the next tick shows.
    int slideIndex() const { return slideIndex_; }
    bool isPictureVisible(int index) const;

    // One step of the timer: show the next picture, hide the one before it.
    void tick();

private:
    std::array<PictureFrame*, kPictureCount> pictures_{};
    QTimer timer_;
    std::int16_t slideIndex_ = 0;
};

} // namespace tq
