#include "main_window_fixture.h"

using namespace tq;

namespace {
using Shown = QPair<QString, QString>;
const QString kMcSuffix = ", most probably due to an unacceptable small Strengthening Factor";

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
        f.click("cmdCalculateMC");
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.box(ParameterBox::Saai)->text(), QString("75.9638"));
        QCOMPARE(f.box(ParameterBox::Cohesion)->text(), QString("25"));
        QCOMPARE(f.box(ParameterBox::FrictionAngle)->text(), QString("36.87"));
        // Before any colour is chosen envelopes are pure black, one pixel wide.
        QCOMPARE(f.drawnAfterFrame(), (std::vector<Primitive>{Line(0, 0, 0, -3400, Rgb{0, 0, 0}, 1),
                                                                     Line(0, -3400, 850, -6800, Rgb{0, 0, 0}, 1)}));
        QCOMPARE(QApplication::focusWidget(), f.box(ParameterBox::RockmassStrength));

        // A second plot in another colour and width draws the same line again, overlaid.
        MainWindowFixture::choose(f.list("Combo3"), "Blue");
        MainWindowFixture::choose(f.list("Combo1"), "3");
        f.click("cmdCalculateMC");
        const auto drawn = f.drawnAfterFrame();
        QCOMPARE(drawn.size(), std::size_t(4));
        QCOMPARE(drawn[3], Line(0, -3400, 850, -6800, Rgb{0, 0, 192}, 3));
    }

    void plotMohrCoulombFailures_data()
    {
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("sig1Max");
        QTest::addColumn<QList<Shown>>("expected");
        QTest::addColumn<QString>("saaiAfter");
        QTest::newRow("factor missing") << "100" << "" << "200"
                                        << QList<Shown>{{"Values filled in incorrectly, try again", "Error Message"}} << "";
        QTest::newRow("factor zero") << "100" << "0" << "200"
                                     << QList<Shown>{{"Saai cannot be zero, fill in another value", "Mathematical Error"},
                                                     {"Division by zero" + kMcSuffix, "Error Message"}}
                                     << "0";
        QTest::newRow("overflow") << "100" << "0.1" << "200" << QList<Shown>{{"Overflow" + kMcSuffix, "Error Message"}} << "5.7106";
        QTest::newRow("bad maximum") << "100" << "4" << "abc"
                                     << QList<Shown>{{"The σ1 maximum must be a number above zero", "Error Message"}} << "";
    }
    void plotMohrCoulombFailures()
    {
        QFETCH(QString, strength);
        QFETCH(QString, factor);
        QFETCH(QString, sig1Max);
        QFETCH(QList<Shown>, expected);
        QFETCH(QString, saaiAfter);
        MainWindowFixture f;
        f.sig1Max()->setText(sig1Max);
        f.box(ParameterBox::RockmassStrength)->setText(strength);
        f.box(ParameterBox::StrengthFactor)->setText(factor);
        f.click("cmdCalculateMC");
        QCOMPARE(f.messages.shown, expected);
        QCOMPARE(f.box(ParameterBox::Saai)->text(), saaiAfter);
        QVERIFY(f.drawnAfterFrame().empty());
    }

    void clearMohrCoulombValues()
    {
        MainWindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.box(ParameterBox::RockmassStrength)->setText("100");
        f.box(ParameterBox::StrengthFactor)->setText("4");
        f.box(ParameterBox::TensionCutoffMc)->setText("-10");
        f.click("cmdCalculateMC");
        const std::size_t drawn = f.window->surface().primitives().size();
        f.click("cmdClearMCValues");
        for (auto box : {ParameterBox::RockmassStrength, ParameterBox::Saai, ParameterBox::StrengthFactor,
                         ParameterBox::Cohesion, ParameterBox::FrictionAngle})
            QCOMPARE(f.box(box)->text(), QString());
        QCOMPARE(f.box(ParameterBox::TensionCutoffMc)->text(), QString("0"));
        QCOMPARE(QApplication::focusWidget(), f.box(ParameterBox::RockmassStrength));
        QCOMPARE(f.window->surface().primitives().size(), drawn); // the chart keeps the envelope
        QVERIFY(f.messages.shown.isEmpty());
    }

    void clearAllExceptMohrCoulomb()
    {
        MainWindowFixture f;
        f.window->surface().line(5, 5, 50, 50);
        f.click("cmdClearMCPoints"); // empty boxes: the drawing fails on the empty strength
        QCOMPARE(f.messages.shown, (QList<Shown>{{"Type mismatch" + kMcSuffix, "Error Message"}}));
        QVERIFY(f.drawnAfterFrame().empty());

        f.messages.clear();
        f.box(ParameterBox::RockmassStrength)->setText("100");
        f.box(ParameterBox::StrengthFactor)->setText("0.5");
        f.window->surface().line(5, 5, 50, 50);
        f.click("cmdClearMCPoints");
        QVERIFY(f.messages.shown.isEmpty());
        const auto drawn = f.drawnAfterFrame();
        QCOMPARE(drawn.size(), std::size_t(2));
        QCOMPARE(drawn[1].x2, 3400.0f);
        QCOMPARE(drawn[1].y2, -5100.0f);
    }

    void plotHoekBrown()
    {
        MainWindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.click("cmdCalculateHB");
        QCOMPARE(f.messages.shown, (QList<Shown>{{"Values filled in incorrectly, try again", "Error Message"}}));
        QCOMPARE(QApplication::focusWidget(), f.box(ParameterBox::Ucs));

        f.messages.clear();
        f.box(ParameterBox::Ucs)->setText("100");
        f.box(ParameterBox::HoekBrownM)->setText("10");
        f.box(ParameterBox::HoekBrownS)->setText("1");
        f.click("cmdCalculateHB");
        QVERIFY(f.messages.shown.isEmpty());
        const auto drawn = f.drawnAfterFrame();
        QCOMPARE(drawn.front(), Line(0, -3400, 0, 0, Rgb{0, 0, 0}, 1));
        QCOMPARE(drawn.size(), std::size_t(1 + 22)); // cutoff, then vertices at 0 .. 21
        QCOMPARE(drawn.back().x2, 714.0f);

        f.click("cmdClearHBValues");
        for (auto box : {ParameterBox::Ucs, ParameterBox::HoekBrownM, ParameterBox::HoekBrownS})
            QCOMPARE(f.box(box)->text(), QString());
        QCOMPARE(f.box(ParameterBox::TensionCutoffHb)->text(), QString("0"));

        f.box(ParameterBox::Ucs)->setText("100");
        f.box(ParameterBox::HoekBrownM)->setText("10");
        f.box(ParameterBox::HoekBrownS)->setText("1");
        f.click("cmdClearHBPoints");
        QCOMPARE(f.drawnAfterFrame().size(), std::size_t(23));
    }

    void hoekBrownOutsideTheChart()
    {
        MainWindowFixture f;
        f.box(ParameterBox::Ucs)->setText("100");
        f.box(ParameterBox::HoekBrownM)->setText("0");
        f.box(ParameterBox::HoekBrownS)->setText("-1");
        f.click("cmdCalculateHB");
        QCOMPARE(f.messages.shown, (QList<Shown>{{"No part of the Hoek-Brown curve lies inside the chart for these values",
                                                  "Values filled in incorrectly"}}));
        QVERIFY(f.drawnAfterFrame().empty());
    }
};

QTEST_MAIN(MainWindowCommandsTest)
#include "test_main_window_commands.moc"
