// The main window scales as a whole with its size and zoom: at every factor each control stands
// where it stands at 100 %, times the factor; the chart is painted afresh at its size.

#include "main_window_fixture.h"

#include "render/chart_painter.h"
#include "ui/analysis/fit_window.h"
#include "ui/common/form_stage.h"
#include "ui/file_windows/file_save_window.h"
#include "ui/main_window/window_scale.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>

using namespace tq;

namespace {

// Each control of the form with its rectangle in the form's own pixels: the form's controls and
// the chart's (the maximum boxes and the arrows).
QMap<QString, QRect> ControlRects(const MainWindow& window)
{
    QMap<QString, QRect> rects;
    QWidget* form = window.form();
    int unnamed = 0;
    auto add = [&](QWidget* control) {
        const QString name = control->objectName().isEmpty() ? QString("#%1").arg(unnamed++) : control->objectName();
        rects.insert(name, QRect(control->mapTo(form, QPoint(0, 0)), control->size()));
    };
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        add(control);
    ChartView* chart = window.chart();
    for (QWidget* control : {static_cast<QWidget*>(chart->sig1MaxBox()), static_cast<QWidget*>(chart->sig3MaxBox()),
                             static_cast<QWidget*>(chart->leftArrow()), static_cast<QWidget*>(chart->rightArrow())})
        add(control);
    return rects;
}

bool WithinAPixel(int actual, double expected)
{
    return std::abs(actual - expected) <= 1.0;
}

QString Edges(const QRect& rect)
{
    return QString("(%1, %2)-(%3, %4)").arg(rect.left()).arg(rect.top()).arg(rect.left() + rect.width()).arg(rect.top() + rect.height());
}

} // namespace

class WindowScaleTest : public QObject {
    Q_OBJECT
private slots:
    void controlsScaleWithTheFactor_data()
    {
        QTest::addColumn<double>("factor");
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("200 %") << 2.0;
        QTest::newRow("300 %") << 3.0;
    }
    void controlsScaleWithTheFactor()
    {
        QFETCH(double, factor);
        MainWindowFixture f;
        const QMap<QString, QRect> base = ControlRects(*f.window);
        const QFont buttonFont = f.window->buttons().plotMohrCoulomb->font();
        QVERIFY(base.size() > 60);
        f.window->windowScale().zoomTo(factor);
        QCOMPARE(f.window->windowScale().factor(), factor);
        QCOMPARE(f.window->form()->size(), QSize(qRound(777 * factor), qRound(556 * factor)));
        const QMap<QString, QRect> scaled = ControlRects(*f.window);
        QCOMPARE(scaled.keys(), base.keys());
        for (auto control = base.begin(); control != base.end(); ++control) {
            const QRect was = control.value();
            const QRect now = scaled.value(control.key());
            const bool kept = WithinAPixel(now.left(), was.left() * factor) && WithinAPixel(now.top(), was.top() * factor) &&
                              WithinAPixel(now.left() + now.width(), (was.left() + was.width()) * factor) &&
                              WithinAPixel(now.top() + now.height(), (was.top() + was.height()) * factor);
            QVERIFY2(kept, qPrintable(QString("%1: %2 at 100 %, %3 now").arg(control.key(), Edges(was), Edges(now))));
        }
        QCOMPARE(f.window->buttons().plotMohrCoulomb->font().pointSizeF(), buttonFont.pointSizeF() * factor);
        QCOMPARE(f.sig1Max()->font().pointSizeF(), 6.75 * factor);

        // And back: every control where it stood.
        f.window->windowScale().actualSize();
        QCOMPARE(ControlRects(*f.window), base);
        QCOMPARE(f.window->buttons().plotMohrCoulomb->font(), buttonFont);
    }

    // The window's size sets the factor; where its proportions differ from the form's, the form
    // stands centred on the window's background.
    void theFormFollowsTheWindow()
    {
        MainWindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QWidget* stage = f.window->centralWidget();
        const QSize around = f.window->size() - stage->size();
        f.window->resize(QSize(777 * 3, 556 * 2) + around);
        QTRY_COMPARE(stage->size(), QSize(777 * 3, 556 * 2));
        QCOMPARE(f.window->windowScale().factor(), 2.0);
        QCOMPARE(f.window->form()->geometry(), QRect((777 * 3 - 777 * 2) / 2, 0, 777 * 2, 556 * 2));
        QVERIFY(f.window->maximumSize().width() > 4000);
    }

    void zoomSteps()
    {
        QCOMPARE(NextZoomStep(1, +1), 1.25);
        QCOMPARE(NextZoomStep(1.2497, +1), 1.5);
        QCOMPARE(NextZoomStep(1.6, +1), 1.75);
        QCOMPARE(NextZoomStep(1.6, -1), 1.5);
        QCOMPARE(NextZoomStep(2.5, +1), 3.0);
        QCOMPARE(NextZoomStep(3, +1), 3.0);
        QCOMPARE(NextZoomStep(1, -1), 1.0);
        // A window maximized beyond the last step zooms out to it.
        QCOMPARE(NextZoomStep(4.2, -1), 3.0);

        MainWindowFixture f;
        QAction* in = f.window->findChild<QAction*>("mnuZoomIn");
        QAction* out = f.window->findChild<QAction*>("mnuZoomOut");
        QAction* actual = f.window->findChild<QAction*>("mnuActualSize");
        QVERIFY(in && out && actual);
        QVERIFY(in->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Plus)));
        QCOMPARE(out->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QCOMPARE(actual->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        in->trigger();
        in->trigger();
        QCOMPARE(f.window->windowScale().factor(), 1.5);
        out->trigger();
        QVERIFY(std::abs(f.window->windowScale().factor() - 1.25) < 0.001);
        actual->trigger();
        QCOMPARE(f.window->windowScale().factor(), 1.0);
    }

    // At 200 % the chart is painted from its primitives at its size: its pixels are those of
    // the chart painted for a file of the same size, not a picture of 100 % stretched.
    void chartPixelsMatchAnExportOfItsSize()
    {
        MainWindowFixture f;
        MainWindowFixture::retype(f.box(ParameterBox::RockmassStrength), "100");
        MainWindowFixture::retype(f.box(ParameterBox::StrengthFactor), "4");
        f.window->buttons().plotMohrCoulomb->click();
        MainWindowFixture::retype(f.box(ParameterBox::Ucs), "50");
        MainWindowFixture::retype(f.box(ParameterBox::HoekBrownM), "10");
        MainWindowFixture::retype(f.box(ParameterBox::HoekBrownS), "1");
        f.window->buttons().plotHoekBrown->click();
        f.window->windowScale().zoomTo(2);
        ChartView* chart = f.window->chart();
        QCOMPARE(chart->size(), QSize(674, 1058));
        const QImage screen = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // On a screen of two device pixels to the pixel (QT_SCALE_FACTOR=2) the chart is painted
        // at that density, and so is the file it is held to.
        const qreal ratio = screen.devicePixelRatio();
        QCOMPARE(screen.size(), QSize(674, 1058) * ratio);
        // The drawable area inside the border, whose place has grown with the scale.
        const QRect area(4, 4, 666, 1050);
        QImage file(area.size() * ratio, QImage::Format_RGB32);
        file.setDevicePixelRatio(ratio);
        {
            QPainter painter(&file);
            PaintChart(painter, QRectF(QPointF(0, 0), QSizeF(area.size())), f.window->document());
        }
        // Inside the axes, away from the labels and boxes around them, in device pixels.
        const QTransform toPixels = ChartToDevice(QRectF(QPointF(0, 0), QSizeF(area.size()) * ratio));
        const QRect inside = toPixels.mapRect(QRectF(QPointF(100, -6700), QPointF(3300, -100))).toRect();
        const QPoint offset = (QPointF(area.topLeft()) * ratio).toPoint();
        int drawn = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb expected = file.pixel(x, y);
                QVERIFY2(screen.pixel(offset.x() + x, offset.y() + y) == expected,
                         qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
                drawn += expected != qRgb(255, 255, 255);
            }
        QVERIFY(drawn > 1000);
    }

    // The analysis and file windows take the main window's factor: when they first show, and
    // while they are up.
    void analysisAndFileWindowsFollow()
    {
        MainWindowFixture f;
        f.window->fitWindows().showMohrCoulomb();
        FitWindow* fit = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<FitWindow*>(window))
                fit = found;
        QVERIFY(fit);
        const QSize fitSize = fit->size();
        const QRect heading = fit->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first()->geometry();
        f.window->windowScale().zoomTo(2);
        QCOMPARE(fit->size(), fitSize * 2);
        QCOMPARE(fit->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first()->geometry(),
                 ScaledForm::Scaled(heading, 2));

        const QSize saveSize = FileSaveWindow(QString()).size();
        f.window->fileWindows().showSave();
        FileSaveWindow* save = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<FileSaveWindow*>(window))
                save = found;
        QVERIFY(save && save->isVisible());
        QCOMPARE(save->size(), saveSize * 2);
        f.window->fileWindows().closeAll();
    }

    // The size and zoom come back in the next run; where the size cannot, the zoom does.
    void sizeAndZoomAreKept()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("window.ini"), QSettings::IniFormat);
        {
            MainWindowFixture f;
            f.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
            f.window->windowScale().zoomTo(1.5);
            QTRY_COMPARE(f.window->centralWidget()->size(), QSize(1166, 834));
            f.window->windowScale().save(settings);
        }
        QVERIFY(std::abs(settings.value("mainWindow/zoom").toDouble() - 1.5) < 0.001);
        {
            MainWindowFixture f;
            f.window->windowScale().restore(settings);
            f.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
            QTRY_VERIFY(std::abs(f.window->windowScale().factor() - 1.5) < 0.001);
        }
        settings.remove("mainWindow/geometry");
        settings.setValue("mainWindow/zoom", 2.0);
        MainWindowFixture f;
        f.window->windowScale().restore(settings);
        QCOMPARE(f.window->windowScale().factor(), 2.0);
    }
};

QTEST_MAIN(WindowScaleTest)
#include "test_window_scale.moc"
