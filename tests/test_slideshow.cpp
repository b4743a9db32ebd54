// The slideshow cycles its nine pictures 0, 1, ..., 8, 0, ..., one visible at a time.

#include "ui/splash/slideshow.h"

#include <QWidget>
#include <QtTest>

class TestSlideshow : public QObject {
    Q_OBJECT
private slots:
    void startsWithAllPicturesHidden()
    {
        QWidget window;
        // The slideshow is built but never ticked here, so an index of 0 means picture 0 is the
        // next one to show, not one already visible.
        const tq::Slideshow slideshow(&window, QRect(525, 450, 120, 90));
        QCOMPARE(slideshow.slideIndex(), 0);
        for (int index = 0; index < tq::Slideshow::kPictureCount; ++index)
            QVERIFY(!slideshow.isPictureVisible(index));
    }

    void showsOnePictureAfterAnother()
    {
        QWidget window;
        tq::Slideshow slideshow(&window, QRect(525, 450, 120, 90));
        // With nine pictures this runs 19 ticks: two full cycles, then a wrap back to picture 0
        // (tick 18 % 9 = 0).
        for (int tick = 0; tick < 2 * tq::Slideshow::kPictureCount + 1; ++tick) {
            const int expected = tick % tq::Slideshow::kPictureCount;
            slideshow.tick();
            for (int index = 0; index < tq::Slideshow::kPictureCount; ++index)
                QCOMPARE(slideshow.isPictureVisible(index), index == expected);
            // slideIndex stays one ahead of the visible picture, so after picture 8 is shown it
            // reads 0.
            QCOMPARE(slideshow.slideIndex(), (expected + 1) % tq::Slideshow::kPictureCount);
        }
    }

    void picturesSitAtTheGivenPlace()
    {
        QWidget window;
        const QRect place(525, 450, 120, 90);
        tq::Slideshow slideshow(&window, place);
        slideshow.tick();
        // findChildren searches all descendants, so a count equal to kPictureCount means the
        // slideshow put no other widgets under the window.
        const auto pictures = window.findChildren<QWidget*>();
        QCOMPARE(pictures.size(), tq::Slideshow::kPictureCount);
        for (const QWidget* picture : pictures)
            QCOMPARE(picture->geometry(), place);
    }

    void timerAdvancesTheSlides()
    {
        QWidget window;
        tq::Slideshow slideshow(&window, QRect(525, 450, 120, 90));
        // No tick is called here, so only the slideshow's own timer can show picture 0 and then
        // picture 1, each within five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(slideshow.isPictureVisible(0), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(slideshow.isPictureVisible(1), 5000);
        QVERIFY(!slideshow.isPictureVisible(0));
    }
};

QTEST_MAIN(TestSlideshow)
#include "test_slideshow.moc"
