/*
 * Drives the Mohr–Coulomb and Hoek–Brown commands through the fixture: inputs are typed or set in
 * boxes, the plot and clear buttons are clicked, and the results are checked through the boxes'
 * text, the fixture's message log, the focused widget and the primitives the chart draws after a
 * frame. Chart coordinates scale each unit by 34 with σ1 negated, so σ1 100 at σ3 0 is drawn at
 * (0, −3400).
 */
#include "main_window_fixture.h"

#include <cmath>

using namespace tq;

namespace {
using Shown = QPair<QString, QString>;

// The fields are given in Primitive's declaration order: kind, start, end, colour and width.
Primitive Line(float x1, float y1, float x2, float y2, Rgb colour, int width)
{
    return Primitive{Primitive::Kind::Line, x1, y1, x2, y2, colour, width};
}
} // namespace

class MainWindowCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void plotMohrCoulombCompletesAndDraws()
    {
        MainWindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTest::keyClicks(f.box(ParameterBox::RockmassStrength), "100");
        QTest::keyClicks(f.box(ParameterBox::StrengthFactor), "4");
        f.window->buttons().plotMohrCoulomb->click();
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.box(ParameterBox::Saai)->text(), QString("75.9638"));
        QCOMPARE(f.box(ParameterBox::Cohesion)->text(), QString("25"));
        QCOMPARE(f.box(ParameterBox::FrictionAngle)->text(), QString("36.87"));
        // Before any colour is chosen envelopes are pure black, one pixel wide.
        QCOMPARE(f.drawnAfterFrame(), (std::vector<Primitive>{Line(0, 0, 0, -3400, Rgb{0, 0, 0}, 1),
                                                                     Line(0, -3400, 850, -6800, Rgb{0, 0, 0}, 1)}));
        // After plotting, focus returns to the first input box.
        QCOMPARE(QApplication::focusWidget(), f.box(ParameterBox::RockmassStrength));

        // A second plot in another colour and width draws the same line again, overlaid.
        MainWindowFixture::choose(f.window->colourList(), "Blue");
        MainWindowFixture::choose(f.window->lineWidthList(), "3");
        f.window->buttons().plotMohrCoulomb->click();
        const auto drawn = f.drawnAfterFrame();
        // The first plot's two black segments stay, and the second plot adds two more; index 3 is
        // the new upper segment.
        QCOMPARE(drawn.size(), std::size_t(4));
        QCOMPARE(drawn[3], Line(0, -3400, 850, -6800, Rgb{0, 0, 192}, 3));
    }

    void clearMohrCoulombValues()
    {
        MainWindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.box(ParameterBox::RockmassStrength)->setText("100");
        f.box(ParameterBox::StrengthFactor)->setText("4");
        f.box(ParameterBox::TensionCutoffMc)->setText("-10");
        f.window->buttons().plotMohrCoulomb->click();
        const std::size_t drawn = f.window->document().surface().primitives().size();
        f.window->buttons().clearMohrCoulombValues->click();
        for (auto box : {ParameterBox::RockmassStrength, ParameterBox::Saai, ParameterBox::StrengthFactor,
                         ParameterBox::Cohesion, ParameterBox::FrictionAngle})
            QCOMPARE(f.box(box)->text(), QString());
        // The tension cutoff is reset to "0" rather than emptied, unlike the other boxes.
        QCOMPARE(f.box(ParameterBox::TensionCutoffMc)->text(), QString("0"));
        QCOMPARE(QApplication::focusWidget(), f.box(ParameterBox::RockmassStrength));
        QCOMPARE(f.window->document().surface().primitives().size(), drawn); // the chart keeps the envelope
        QVERIFY(f.messages.shown.isEmpty());
    }

    void plotHoekBrown()
    {
        MainWindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->buttons().plotHoekBrown->click();
        // With every box empty, plotting produces one error message, and focus moves to the UCS
        // box.
        QCOMPARE(f.messages.shown, (QList<Shown>{{"Values filled in incorrectly, try again", "Error Message"}}));
        QCOMPARE(QApplication::focusWidget(), f.box(ParameterBox::Ucs));

        f.messages.clear();
        f.box(ParameterBox::Ucs)->setText("100");
        f.box(ParameterBox::HoekBrownM)->setText("10");
        f.box(ParameterBox::HoekBrownS)->setText("1");
        f.window->buttons().plotHoekBrown->click();
        QVERIFY(f.messages.shown.isEmpty());
        const std::vector<Primitive> drawn = f.drawnAfterFrame();
        // The first primitive is the vertical cutoff at σ3 0, from σ1 100 down to zero.
        QCOMPARE(drawn.front(), Line(0, -3400, 0, 0, Rgb{0, 0, 0}, 1));
        // The cutoff, then the curve up to the top edge at sigma3 = 700 - sqrt(460000) = 21.767.
        QVERIFY(drawn.size() > 2);
        QCOMPARE(drawn.back().y2, float(chart::kSig1AxisTop));
        // 34 × 21.767 ≈ 740.08 pixels; the 1e-3 tolerance allows for float rounding.
        QVERIFY(std::fabs(drawn.back().x2 - 34 * (700 - std::sqrt(460000.0))) < 1e-3);

        f.window->buttons().clearHoekBrownValues->click();
        for (auto box : {ParameterBox::Ucs, ParameterBox::HoekBrownM, ParameterBox::HoekBrownS})
            QCOMPARE(f.box(box)->text(), QString());
        QCOMPARE(f.box(ParameterBox::TensionCutoffHb)->text(), QString("0"));

        f.box(ParameterBox::Ucs)->setText("100");
        f.box(ParameterBox::HoekBrownM)->setText("10");
        f.box(ParameterBox::HoekBrownS)->setText("1");
        f.window->buttons().clearAllExceptHoekBrown->click();
        // Clearing everything except the Hoek–Brown plot leaves that drawing exactly as it was.
        QVERIFY(f.drawnAfterFrame() == drawn);
    }

};

QTEST_MAIN(MainWindowCommandsTest)
#include "test_main_window_commands.moc"
