// The fit windows of the Analysis menu, driven as a user would: menu, check boxes, buttons.

#include "main_window_fixture.h"
#include "ui/analysis/fit_window.h"
#include "ui/analysis/residual_plot.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>

using namespace tq;
using Result = FitWindow::Result;

namespace {

// sigma1 = 40 + 4.5*sigma3 as intact points, with a heading, an empty line and one point far
// outside the chart; and intact Hoek-Brown rock (UCS 100, m 10) as broken points.
const char* const kPoints = "Sig1\tSig3\tType\r\n"
                            "40\t0\ti\r\n"
                            "62.5\t5\ti\r\n"
                            "\r\n"
                            "85\t10\ti\r\n"
                            "940\t200\ti\r\n"
                            "100\t0\tb\r\n"
                            "127.47448713915890\t5\tb\r\n"
                            "151.42135623730951\t10\tb\r\n"
                            "193.20508075688772\t20\tb\r\n"
                            "263.60679774997897\t40\tb\r\n";

QAction* MenuItem(const MainWindowFixture& f, const QString& text)
{
    for (QAction* action : f.window->analysisMenu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class FitWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        QFile file(dir_.filePath("tests.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kPoints);
    }

    void useAndPlotWritesTheBoxesAndDraws()
    {
        MainWindowFixture f;
        QVERIFY(f.window->document().openFile(dir_.filePath("tests.txt").toStdString()));
        QAction* item = MenuItem(f, QString::fromUtf8("Fit Mohr-Coulomb to points…"));
        QVERIFY(item);
        item->trigger();
        FitWindow* window = f.window->fitWindows().mohrCoulombWindow();
        QVERIFY(window && window->isVisible());
        QVERIFY(!window->isModal());

        // Only the intact points: the line, and the point far outside the chart on it.
        window->typeBox(PointType::B)->click();
        window->typeBox(PointType::Other)->click();
        QCOMPARE(window->result(Result::Points)->text(), QString("4"));
        QCOMPARE(window->result(Result::Strength)->text(), QString("40"));
        QCOMPARE(window->result(Result::Factor)->text(), QString("4.5"));
        QCOMPARE(window->result(Result::R2)->text(), QString("1"));
        QVERIFY(window->result(Result::Strength)->isReadOnly());
        QCOMPARE(window->leftOutText()->text(), QString::fromUtf8("left out: 0 not numbers, 0 with σ1 below σ3"));
        QCOMPARE(window->refusalText()->text(), QString());

        const std::size_t drawn = f.drawnAfterFrame().size();
        QTest::mouseClick(window->useAndPlotButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown, (QList<QPair<QString, QString>>{}));
        QCOMPARE(f.box(ParameterBox::RockmassStrength)->text(), QString("40"));
        QCOMPARE(f.box(ParameterBox::StrengthFactor)->text(), QString("4.5"));
        // Plot MC writes the cohesion and friction angle the window showed.
        QCOMPARE(f.box(ParameterBox::Cohesion)->text(), window->result(Result::Cohesion)->text());
        QCOMPARE(f.box(ParameterBox::FrictionAngle)->text(), window->result(Result::FrictionAngle)->text());
        QCOMPARE(f.drawnAfterFrame().size(), drawn + 2);

        // With the heading taken ("other"), it is left out and counted.
        window->typeBox(PointType::Other)->click();
        QCOMPARE(window->leftOutText()->text(), QString::fromUtf8("left out: 1 not numbers, 0 with σ1 below σ3"));
    }

    // "Use" writes a strength wider than the main window's box: the box shows its first digits,
    // and its tooltip and accessible description the whole value.
    void aWideValueShowsFromItsFirstDigit()
    {
        QFile file(dir_.filePath("strong.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("176.2429\t0\ti\r\n198.7429\t5\ti\r\n221.2429\t10\ti\r\n");
        file.close();
        MainWindowFixture f;
        QVERIFY(f.window->document().openFile(file.fileName().toStdString()));
        f.window->fitWindows().showMohrCoulomb();
        FitWindow* window = f.window->fitWindows().mohrCoulombWindow();
        QCOMPARE(window->result(Result::Strength)->text(), QString("176.2429"));
        // The fit window's own box has room for it.
        QCOMPARE(window->result(Result::Strength)->toolTip(), QString());
        QTest::mouseClick(window->useButton(), Qt::LeftButton);

        QLineEdit* strength = f.box(ParameterBox::RockmassStrength);
        QCOMPARE(strength->text(), QString("176.2429"));
        QCOMPARE(strength->cursorPosition(), 0);
        QCOMPARE(strength->toolTip(), QString("176.2429"));
        QCOMPARE(strength->accessibleDescription(), QString("176.2429"));
        QCOMPARE(f.box(ParameterBox::StrengthFactor)->toolTip(), QString());
        // What the box shows begins as the box showing only the first digits does.
        const QImage wide = strength->grab().toImage();
        const int room = strength->fontMetrics().horizontalAdvance("176.2");
        strength->setText("176.2");
        const QImage leading = strength->grab().toImage();
        QCOMPARE(wide.copy(0, 0, room, wide.height()), leading.copy(0, 0, room, leading.height()));
    }

    void hoekBrownWindowFollowsItsChoicesAndThePoints()
    {
        MainWindowFixture f;
        QVERIFY(f.window->document().openFile(dir_.filePath("tests.txt").toStdString()));
        MenuItem(f, QString::fromUtf8("Fit Hoek-Brown to points…"))->trigger();
        FitWindow* window = f.window->fitWindows().hoekBrownWindow();
        QVERIFY(window && window->isVisible());
        window->typeBox(PointType::I)->click();
        window->leastSquaresMethod()->click();
        QCOMPARE(window->result(Result::Points)->text(), QString("5"));
        QCOMPARE(window->result(Result::Ucs)->text(), QString("100"));
        QCOMPARE(window->result(Result::M)->text(), QString("10"));
        QCOMPARE(window->result(Result::S)->text(), QString("1"));

        // s can be fitted only with sigma-ci held: "s free" waits for "σci known".
        window->linearMethod()->click();
        QVERIFY(!window->sFreeBox()->isEnabled());
        window->ucsKnownBox()->click();
        QVERIFY(window->sFreeBox()->isEnabled());
        // A box that holds no number is refused, and "Use" says so and writes nothing.
        QCOMPARE(window->refusalText()->text(), QString::fromUtf8("σci must be a number above 0"));
        QCOMPARE(window->result(Result::Ucs)->text(), QString());
        QTest::mouseClick(window->useButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown, (QList<QPair<QString, QString>>{{QString::fromUtf8("σci must be a number above 0"), "Fit"}}));
        QCOMPARE(f.box(ParameterBox::Ucs)->text(), QString());
        // The mean of the uniaxial tests of the types chosen: the one broken test at σ3 = 0.
        QTest::mouseClick(window->meanUniaxialButton(), Qt::LeftButton);
        QCOMPARE(window->knownUcsBox()->text(), QString("100"));
        window->sFreeBox()->click();
        QVERIFY(!window->fixedSBox()->isEnabled());
        QCOMPARE(window->result(Result::M)->text(), QString("10"));
        QCOMPARE(window->result(Result::S)->text(), QString("1"));
        // Held, sigma-ci has no spread; the fitted s has one.
        QVERIFY(!window->standardError(Result::Ucs)->isEnabled());
        QVERIFY(window->standardError(Result::S)->isEnabled());
        QCOMPARE(window->standardError(Result::S)->text(), QString("0"));
        window->ucsKnownBox()->click();
        QVERIFY(!window->sFreeBox()->isChecked());
        QTest::mouseClick(window->useButton(), Qt::LeftButton);
        QCOMPARE(f.box(ParameterBox::Ucs)->text(), QString("100"));
        QCOMPARE(f.box(ParameterBox::HoekBrownM)->text(), QString("10"));
        QCOMPARE(f.box(ParameterBox::HoekBrownS)->text(), QString("1"));

        // "Clear points" in the main window empties what the window fits.
        QTest::mouseClick(f.window->buttons().clearPoints, Qt::LeftButton);
        QCOMPARE(window->refusalText()->text(), QString("too few points to fit: 0 (at least 2 are needed)"));
        QCOMPARE(window->result(Result::Points)->text(), QString());
    }

    // A curve whose UCS the boxes would hold as 0 (σ1 = σ3) is refused, never typed or drawn.
    void degenerateCurveIsRefused()
    {
        QFile file(dir_.filePath("degenerate.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // sigma1 = sigma3 + sqrt(100 sigma3 + 1e-9): UCS 3.2e-5.
        file.write("11.000000000050001\t1\ti\r\n24.000000000025\t4\ti\r\n39.00000000001667\t9\ti\r\n"
                   "56.0000000000125\t16\ti\r\n75.00000000001\t25\ti\r\n");
        file.close();
        MainWindowFixture f;
        QVERIFY(f.window->document().openFile(file.fileName().toStdString()));
        MenuItem(f, QString::fromUtf8("Fit Hoek-Brown to points…"))->trigger();
        FitWindow* window = f.window->fitWindows().hoekBrownWindow();
        QVERIFY(window);
        const QString refusal = QString::fromUtf8("UCS comes out at 0 in 4 decimals: the curve would be σ1 = σ3");
        for (QRadioButton* method : {window->linearMethod(), window->leastSquaresMethod()}) {
            method->click();
            QCOMPARE(window->refusalText()->text(), refusal);
            QCOMPARE(window->result(Result::Ucs)->text(), QString());
        }
        const std::size_t drawn = f.drawnAfterFrame().size();
        QTest::mouseClick(window->useAndPlotButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown, (QList<QPair<QString, QString>>{{refusal, "Fit"}}));
        QCOMPARE(f.box(ParameterBox::Ucs)->text(), QString());
        QCOMPARE(f.drawnAfterFrame().size(), drawn);
    }

    // Both r² of the linear regression, named as the command line names them; the least squares
    // has only the r² of σ1. The granite campaign's figures were computed apart from the program
    // (Python: the regression in exact fractions, r² of σ1 in 50-digit decimals): r² 0.980391,
    // r² linear 0.983257.
    void hoekBrownWindowShowsBothR2()
    {
        QFile granite(dir_.filePath("granite.txt"));
        QVERIFY(granite.open(QIODevice::WriteOnly));
        granite.write("140\t0\ti\r\n205\t5\ti\r\n250\t10\ti\r\n330\t20\ti\r\n420\t30\ti\r\n510\t40\ti\r\n");
        granite.close();
        MainWindowFixture f;
        QVERIFY(f.window->document().openFile(dir_.filePath("granite.txt").toStdString()));
        f.window->fitWindows().showHoekBrown();
        FitWindow* window = f.window->fitWindows().hoekBrownWindow();
        window->linearMethod()->click();
        QCOMPARE(window->result(Result::R2)->accessibleName(), QString::fromUtf8("r²"));
        QCOMPARE(window->result(Result::LinearR2)->accessibleName(), QString::fromUtf8("r² linear"));
        QCOMPARE(window->result(Result::R2)->text(), QString("0.9804"));
        QCOMPARE(window->result(Result::LinearR2)->text(), QString("0.9833"));
        QVERIFY(window->result(Result::LinearR2)->isEnabled());

        window->leastSquaresMethod()->click();
        QCOMPARE(window->result(Result::LinearR2)->text(), QString());
        QVERIFY(!window->result(Result::LinearR2)->isEnabled());
    }

    // A fit that takes long leaves the window answering. Held on its thread by the seam, it shows
    // its progress and the button that stops it, "Use" waits, and the event loop and the boxes
    // answer meanwhile; a newer choice replaces it, and only the newer fit is ever shown.
    void longFitLeavesTheWindowAnswering()
    {
        MainWindowFixture f;
        QVERIFY(f.window->document().openFile(dir_.filePath("tests.txt").toStdString()));
        MenuItem(f, QString::fromUtf8("Fit Hoek-Brown to points…"))->trigger();
        FitWindow* window = f.window->fitWindows().hoekBrownWindow();
        QVERIFY(window && window->isVisible());
        QSemaphore gates[2];
        std::atomic<int> started = 0;
        window->fitWork().setGate([&] { gates[std::min(started++, 1)].acquire(); });

        window->leastSquaresMethod()->click(); // all types: a fit that is never shown
        QCOMPARE(started.load(), 1);
        QVERIFY(window->progressBar()->isVisible());
        QVERIFY(window->stopButton()->isVisible());
        QVERIFY(!window->useButton()->isEnabled());
        QCOMPARE(window->result(Result::Ucs)->text(), QString());
        bool answered = false;
        QTimer::singleShot(0, window, [&answered] { answered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 1000);
        QTest::keyClicks(f.box(ParameterBox::Ucs), "12");
        QCOMPARE(f.box(ParameterBox::Ucs)->text(), QString("12"));

        window->typeBox(PointType::I)->click(); // the broken points alone: UCS 100, m 10
        QTRY_COMPARE(started.load(), 2);
        gates[0].release();
        QTest::qWait(100);
        QVERIFY(window->progressBar()->isVisible());
        QCOMPARE(window->result(Result::Ucs)->text(), QString());
        gates[1].release();
        QTRY_VERIFY(!window->progressBar()->isVisible());
        QCOMPARE(window->result(Result::Points)->text(), QString("5"));
        QCOMPARE(window->result(Result::Ucs)->text(), QString("100"));
        QCOMPARE(window->result(Result::M)->text(), QString("10"));
        QVERIFY(window->useButton()->isEnabled());
        QVERIFY(!window->stopButton()->isVisible());
    }

    // "Stop" gives the running fit up: it is never shown, and "Use" has nothing to use.
    void stoppedFitIsNeverShown()
    {
        MainWindowFixture f;
        QVERIFY(f.window->document().openFile(dir_.filePath("tests.txt").toStdString()));
        f.window->fitWindows().showMohrCoulomb();
        FitWindow* window = f.window->fitWindows().mohrCoulombWindow();
        QSemaphore gate;
        window->fitWork().setGate([&gate] { gate.acquire(); });
        window->typeBox(PointType::B)->click();
        QVERIFY(window->stopButton()->isVisible());
        QTest::mouseClick(window->stopButton(), Qt::LeftButton);
        QCOMPARE(window->refusalText()->text(), QString("Fit stopped"));
        QVERIFY(!window->progressBar()->isVisible());
        gate.release();
        QTest::qWait(100);
        QCOMPARE(window->result(Result::Points)->text(), QString());
        QVERIFY(!window->useButton()->isEnabled());
    }

    // Each window closes as a dialog does, by Esc wherever the focus is or by its Close button,
    // and opens again where the user left it.
    void closesAsADialogAndKeepsItsPlace_data()
    {
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Mohr-Coulomb, Esc") << QString::fromUtf8("Fit Mohr-Coulomb to points…") << true;
        QTest::newRow("Mohr-Coulomb, Close") << QString::fromUtf8("Fit Mohr-Coulomb to points…") << false;
        QTest::newRow("Hoek-Brown, Esc") << QString::fromUtf8("Fit Hoek-Brown to points…") << true;
        QTest::newRow("Hoek-Brown, Close") << QString::fromUtf8("Fit Hoek-Brown to points…") << false;
    }
    void closesAsADialogAndKeepsItsPlace()
    {
        QFETCH(QString, menuItem);
        QFETCH(bool, byEsc);
        MainWindowFixture f;
        f.window->show();
        MenuItem(f, menuItem)->trigger();
        FitWindow* window = menuItem.contains("Mohr") ? f.window->fitWindows().mohrCoulombWindow()
                                                      : f.window->fitWindows().hoekBrownWindow();
        QVERIFY(window && window->isVisible());
        QVERIFY(window->closeButton());
        QCOMPARE(window->closeButton()->text(), QString("Close"));
        QVERIFY(window->rect().contains(window->closeButton()->geometry()));
        window->typeBox(PointType::B)->click(); // a choice to keep
        window->move(40, 50);
        const QPoint userPlace = window->pos();
        if (byEsc)
            QTest::keyClick(window->result(Result::R2), Qt::Key_Escape);
        else
            QTest::mouseClick(window->closeButton(), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(f.window->isVisible());

        MenuItem(f, menuItem)->trigger();
        QCOMPARE(menuItem.contains("Mohr") ? f.window->fitWindows().mohrCoulombWindow()
                                           : f.window->fitWindows().hoekBrownWindow(),
                 window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->pos(), userPlace);
        QVERIFY(!window->typeBox(PointType::B)->isChecked());
    }

    // The granite campaign of the fit tests with one test planted far above the rest (line 6):
    // each value with its SE and interval (the figures of test_fit_statistics), the planted test
    // flagged and left out by a click on the residual plot, the lower bound and the bands.
    void spreadsResidualsLowerBoundAndBands()
    {
        QFile file(dir_.filePath("granite.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("112.4\t0\ti\r\n127.9\t0\ti\r\n136.2\t2\ti\r\n148.1\t5\ti\r\n157.6\t5\ti\r\n"
                   "250\t7\tb\r\n171.3\t10\ti\r\n186.0\t10\ti\r\n209.5\t15\ti\r\n222.4\t20\ti\r\n"
                   "276.8\t30\ti\r\n301.9\t40\ti\r\n");
        file.close();
        MainWindowFixture f;
        f.window->document().setMaximumText(ChartMaximum::Sig1, "400");
        QVERIFY(f.window->document().openFile(file.fileName().toStdString()));
        f.window->fitWindows().showMohrCoulomb();
        FitWindow* window = f.window->fitWindows().mohrCoulombWindow();
        QVERIFY(window->outliersText()->text().startsWith(QString::fromUtf8("Flagged, |t| > 3: line 6 (t = ")));
        QCOMPARE(window->testsList()->count(), 12);

        const std::optional<QPointF> planted = window->residualPlot()->placeOf(6);
        QVERIFY(planted);
        QTest::mouseClick(window->residualPlot(), Qt::LeftButton, {}, planted->toPoint());
        QCOMPARE(window->leftOutByChoiceText()->text(), QString("Left out by choice: line 6"));
        QCOMPARE(f.window->document().fitLeftOut(FitCriterion::MohrCoulomb), std::vector<std::size_t>{6});
        QCOMPARE(window->testsList()->item(5)->checkState(), Qt::Unchecked);
        QCOMPARE(window->outliersText()->text(), QString());
        QCOMPARE(window->result(Result::Points)->text(), QString("11"));
        QCOMPARE(window->result(Result::Strength)->text(), QString("128.2122"));
        QCOMPARE(window->standardError(Result::Strength)->text(), QString("4.0586"));
        QCOMPARE(window->interval(Result::Strength)->text(), QString("119.0312 to 137.3933"));
        QCOMPARE(window->standardError(Result::FrictionAngle)->text(), QString("1.0829"));
        // Ticked again in the list, the test is back in the fit.
        window->testsList()->item(5)->setCheckState(Qt::Checked);
        QCOMPARE(window->result(Result::Points)->text(), QString("12"));
        window->testsList()->item(5)->setCheckState(Qt::Unchecked);

        QVERIFY(window->useLowerBoundButton()->isEnabled());
        QTest::mouseClick(window->useLowerBoundButton(), Qt::LeftButton);
        const double lowerStrength = f.box(ParameterBox::RockmassStrength)->text().toDouble();
        QVERIFY(lowerStrength < 128.2122 - 15 && lowerStrength > 90);

        window->bandsBox()->click();
        const std::size_t plots = f.window->document().plots().size();
        QTest::mouseClick(window->useAndPlotButton(), Qt::LeftButton);
        QCOMPARE(f.messages.shown, (QList<QPair<QString, QString>>{}));
        QCOMPARE(f.box(ParameterBox::RockmassStrength)->text(), QString("128.2122"));
        const auto& drawn = f.window->document().plots();
        QCOMPARE(drawn.size(), plots + 5);
        QCOMPARE(drawn.back().kind, RememberedPlot::Kind::FitBand);
        QCOMPARE(drawn.back().band->limit, FitBandLine::Limit::PredictionHigh);
    }

    // One fit per type present, each plotted in its type's colour; the pen the lists chose stays.
    void eachTypeApart()
    {
        MainWindowFixture f;
        QVERIFY(f.window->document().openFile(dir_.filePath("tests.txt").toStdString()));
        f.window->fitWindows().showMohrCoulomb();
        FitWindow* window = f.window->fitWindows().mohrCoulombWindow();
        QVERIFY(window->typeResult(PointType::I)->isHidden());
        window->eachTypeBox()->click();
        QCOMPARE(window->typeResult(PointType::I)->text(), QString::fromUtf8("i: R 40, K 4.5 (c 9.4281 MPa, φ 39.5212°), r² 1, 4 tests"));
        QVERIFY(window->typeResult(PointType::B)->isVisible());
        QVERIFY(window->typeResult(PointType::F)->isHidden());
        const std::string pen = f.window->document().pen().lineColour;
        QTest::mouseClick(window->typeUseAndPlotButton(PointType::I), Qt::LeftButton);
        QCOMPARE(f.box(ParameterBox::RockmassStrength)->text(), QString("40"));
        QCOMPARE(f.window->document().plots().back().pen.lineColour, LineColourFromName("Blue"));
        QCOMPARE(f.window->document().pen().lineColour, pen);
    }

    void everyControlHasAName()
    {
        MainWindowFixture f;
        f.window->fitWindows().showMohrCoulomb();
        f.window->fitWindows().showHoekBrown();
        for (FitWindow* window : {f.window->fitWindows().mohrCoulombWindow(), f.window->fitWindows().hoekBrownWindow()}) {
            QVERIFY(!window->accessibleName().isEmpty());
            for (QWidget* control : window->findChildren<QWidget*>()) {
                const auto* label = qobject_cast<QLabel*>(control);
                const bool showsText = label && label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
                if (control->focusPolicy() == Qt::NoFocus && !showsText)
                    continue; // captions and frames, named by what they stand beside
                QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
            }
        }
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(FitWindowTest)
#include "test_fit_window.moc"
