#include "core/text/numeric_text.h"
#include "main_window_fixture.h"

#include <QLabel>
#include <QRandomGenerator>

using namespace tq;

namespace {
QStringList Sig3Labels(const MainWindow& window)
{
    QStringList out;
    for (int i = 0; i < 6; ++i)
        out << window.chart()->sig3Label(i)->text();
    return out;
}
QStringList Sig1Labels(const MainWindow& window)
{
    QStringList out;
    for (int k = 0; k < 9; ++k)
        out << window.chart()->sig1Label(k)->text();
    return out;
}
using Shown = QPair<QString, QString>;
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startUpValues()
    {
        MainWindowFixture f;
        QCOMPARE(f.sig1Max()->text(), QString("200"));
        QCOMPARE(f.sig3Max()->text(), QString("100"));
        QCOMPARE(f.box(ParameterBox::TensionCutoffMc)->text(), QString("0"));
        QCOMPARE(f.box(ParameterBox::TensionCutoffHb)->text(), QString("0"));
        QCOMPARE(int(f.window->pen().lineWidth), 1);
        QCOMPARE(int(f.window->pen().pointWidth), 3);
        QCOMPARE(f.window->pen().lineColour, std::string("0"));
        QCOMPARE(f.list("Combo3")->currentText(), QString("Black"));
        QCOMPARE(f.list("Combo1")->currentText(), QString("1"));
        QCOMPARE(f.list("Combo2")->currentText(), QString("1"));
        QCOMPARE(f.window->yAxisShift(), 0);
        QCOMPARE(Sig1Labels(*f.window), QStringList({"180", "160", "140", "120", "100", "80", "60", "40", "20"}));
        QCOMPARE(Sig3Labels(*f.window), QStringList({"-20", "0", "20", "40", "60", "80"}));
        QCOMPARE(f.window->axisLabels().minSig3, -20.0f);
        QCOMPARE(f.window->surface().primitives().size(), std::size_t(21));
        QCOMPARE(f.window->surface().primitives()[2].colour, (Rgb{0, 0, 0}));
        QVERIFY(f.messages.shown.isEmpty());
        QVERIFY(!f.box(ParameterBox::Saai)->isEnabled());
        QVERIFY(!f.box(ParameterBox::Cohesion)->isEnabled());
        QVERIFY(!f.box(ParameterBox::FrictionAngle)->isEnabled());
        QCOMPARE(f.window->centralWidget()->size(), QSize(777, 556));
    }

    void controlsSitAtTheirPlaces()
    {
        MainWindowFixture f;
        QCOMPARE(f.window->chart()->geometry(), QRect(8, 16, 337, 529));
        QCOMPARE(f.button("cmdCalculateMC")->geometry(), QRect(456, 304, 97, 41));
        QCOMPARE(f.button("cmdClearGraphs")->geometry(), QRect(664, 304, 105, 113));
        QCOMPARE(f.box(ParameterBox::RockmassStrength)->geometry(), QRect(464, 87, 49, 19));
        // The sigma-1 maximum box sits at (-400, -6930) in chart units, inside the 2-pixel border.
        QCOMPARE(f.sig1Max()->pos(), QPoint(2 + 47, 2 + 15));
        QCOMPARE(f.window->chart()->sig3Label(0)->pos(), QPoint(2 + 20, 2 + 483));
    }

    void accessibleNames()
    {
        MainWindowFixture f;
        QCOMPARE(f.box(ParameterBox::RockmassStrength)->accessibleName(), QString("Rockmass strength (MPa)"));
        QCOMPARE(f.box(ParameterBox::StrengthFactor)->accessibleName(), QString("Strengthening factor (tan(Saai))"));
        QCOMPARE(f.box(ParameterBox::HoekBrownM)->accessibleName(), QString("m"));
        QCOMPARE(f.sig1Max()->accessibleName(), QString("Sigma1 maximum"));
        QCOMPARE(f.sig3Max()->accessibleName(), QString("Sigma3 maximum"));
        QCOMPARE(f.button("cmdCalculateMC")->accessibleName(), QString("Plot MC"));
        QCOMPARE(f.button("cmdClearMCPoints")->accessibleName(), QString("Clear all except MC"));
        QCOMPARE(f.list("Combo3")->accessibleName(), QString("Line Colour"));
        const QStringList needNames{"QLineEdit", "QComboBox", "QPushButton"};
        for (QWidget* widget : f.window->findChildren<QWidget*>()) {
            if (needNames.contains(widget->metaObject()->className()) && widget->parentWidget()->metaObject()->className() != QString("QComboBox"))
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
    }

    void typingStrengthOrFactorClearsDerivedValues_data()
    {
        QTest::addColumn<int>("typedInto");
        QTest::newRow("strength") << int(ParameterBox::RockmassStrength);
        QTest::newRow("factor") << int(ParameterBox::StrengthFactor);
    }
    void typingStrengthOrFactorClearsDerivedValues()
    {
        QFETCH(int, typedInto);
        MainWindowFixture f;
        for (auto derived : {ParameterBox::Saai, ParameterBox::Cohesion, ParameterBox::FrictionAngle})
            f.window->parameters().setText(derived, "1");
        QTest::keyClicks(f.box(ParameterBox(typedInto)), "4");
        for (auto derived : {ParameterBox::Saai, ParameterBox::Cohesion, ParameterBox::FrictionAngle})
            QCOMPARE(f.box(derived)->text(), QString());
        QVERIFY(f.messages.shown.isEmpty());
    }

    void strengthFactorCheck()
    {
        MainWindowFixture f;
        QLineEdit* factor = f.box(ParameterBox::StrengthFactor);
        QTest::keyClicks(factor, ".");
        QCOMPARE(f.messages.shown, (QList<Shown>{{"The strengthening factor must be a positive value", "Mathematical Error"}}));
        QCOMPARE(factor->text(), QString());
        f.messages.clear();
        QTest::keyClicks(factor, "-");
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(factor->text(), QString());
        f.messages.clear();
        QTest::keyClicks(factor, "0.5");
        QCOMPARE(factor->text(), QString("0.5"));
        QVERIFY(f.messages.shown.isEmpty());
        f.window->parameters().setText(ParameterBox::Saai, "26.565");
        QTest::keyClick(factor, Qt::Key_Backspace);
        QTest::keyClick(factor, Qt::Key_Backspace);
        QTest::keyClick(factor, Qt::Key_Backspace);
        QCOMPARE(factor->text(), QString());
        QCOMPARE(f.box(ParameterBox::Saai)->text(), QString());
        QVERIFY(f.messages.shown.isEmpty());
    }

    void saaiZeroWarnsAndKeepsText()
    {
        MainWindowFixture f;
        f.window->parameters().setText(ParameterBox::Saai, "0");
        QCOMPARE(f.messages.shown, (QList<Shown>{{"Saai cannot be zero, fill in another value", "Mathematical Error"}}));
        QCOMPARE(f.box(ParameterBox::Saai)->text(), QString("0"));
    }

    void tensionCutoffChecks_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("Mohr-Coulomb") << int(ParameterBox::TensionCutoffMc);
        QTest::newRow("Hoek-Brown") << int(ParameterBox::TensionCutoffHb);
    }
    void tensionCutoffChecks()
    {
        QFETCH(int, which);
        MainWindowFixture f;
        QLineEdit* cutoff = f.box(ParameterBox(which));
        MainWindowFixture::retype(cutoff, "-5");
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(cutoff->text(), QString("-5"));

        MainWindowFixture::retype(f.sig3Max(), "12.5"); // left end -2.5
        QCOMPARE(f.window->axisLabels().minSig3, -2.5f);
        MainWindowFixture::retype(cutoff, "-5");
        QCOMPARE(f.messages.shown, (QList<Shown>{{"The Tension cutoff cannot be smaller than -2.5", "Error message"}}));
        QCOMPARE(cutoff->text(), QString("-2.5"));

        f.messages.clear();
        MainWindowFixture::retype(cutoff, "3");
        QCOMPARE(f.messages.shown, (QList<Shown>{{"The Tension cutoff must be a negative value or zero !", "Error message"}}));
        QCOMPARE(cutoff->text(), QString("0"));

        f.messages.clear();
        MainWindowFixture::retype(cutoff, "x");
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(cutoff->text(), QString("0"));
    }

    void maximumChecks()
    {
        MainWindowFixture f;
        MainWindowFixture::retype(f.sig3Max(), "-");
        QCOMPARE(f.messages.shown, (QList<Shown>{{"The value must be a positive value !", "Error message"}}));
        QCOMPARE(f.sig3Max()->text(), QString("0"));
        QCOMPARE(Sig3Labels(*f.window), QStringList({"0", "0", "0", "0", "0", "0"}));

        f.messages.clear();
        f.sig1Max()->setCursorPosition(0);
        f.sig1Max()->setText("200");
        f.sig1Max()->home(false);
        QTest::keyClick(f.sig1Max(), Qt::Key_Minus); // "-200"
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.sig1Max()->text(), QString("0"));
        QCOMPARE(Sig1Labels(*f.window), QStringList({"0", "0", "0", "0", "0", "0", "0", "0", "0"}));

        f.messages.clear();
        MainWindowFixture::retype(f.sig1Max(), "300");
        QCOMPARE(Sig1Labels(*f.window).first(), QString("270"));
        QVERIFY(f.messages.shown.isEmpty());
    }

    void noTypingSequenceLoops()
    {
        // Random keystrokes into the maxima and the cutoffs: each keystroke shows at most a couple
        // of messages, and every box ends on a text its check accepts.
        MainWindowFixture f;
        QList<QLineEdit*> targets{f.sig1Max(), f.sig3Max(), f.box(ParameterBox::TensionCutoffMc),
                                  f.box(ParameterBox::TensionCutoffHb)};
        const QString keys = "-+.0123456789eE x";
        QRandomGenerator random(12345);
        for (int step = 0; step < 3000; ++step) {
            QLineEdit* target = targets[random.bounded(targets.size())];
            const qsizetype before = f.messages.shown.size();
            if (random.bounded(6) == 0)
                QTest::keyClick(target, Qt::Key_Backspace);
            else
                QTest::keyClicks(target, QString(keys[random.bounded(keys.size())]));
            QVERIFY(f.messages.shown.size() - before <= 2);
            QVERIFY(f.window->axisLabels().minSig3 <= 0);
        }
    }

    void listsSetPen()
    {
        MainWindowFixture f;
        MainWindowFixture::choose(f.list("Combo3"), "Orange");
        QCOMPARE(f.window->pen().lineColour, std::string("33023"));
        f.list("Combo3")->lineEdit()->selectAll();
        QTest::keyClicks(f.list("Combo3")->lineEdit(), "orange");
        QCOMPARE(f.window->pen().lineColour, std::string("4210752"));
        MainWindowFixture::choose(f.list("Combo1"), "5");
        QCOMPARE(int(f.window->pen().lineWidth), 5);
        MainWindowFixture::choose(f.list("Combo2"), "8");
        QCOMPARE(int(f.window->pen().pointWidth), 17);
        // Typing into the width lists is not a choice.
        f.list("Combo1")->lineEdit()->selectAll();
        QTest::keyClicks(f.list("Combo1")->lineEdit(), "3");
        QCOMPARE(int(f.window->pen().lineWidth), 5);
    }

    void focusSelectsWholeText()
    {
        MainWindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QLineEdit* strength = f.box(ParameterBox::RockmassStrength);
        strength->setText("123");
        strength->deselect();
        f.box(ParameterBox::Ucs)->setFocus();
        strength->setFocus(Qt::TabFocusReason);
        QCOMPARE(strength->selectedText(), QString("123"));
    }

    void clearAllKeepsLabels()
    {
        MainWindowFixture f;
        MainWindowFixture::retype(f.sig3Max(), "50");
        f.window->surface().line(1, 1, 500, 500);
        f.click("cmdClearGraphs");
        QCOMPARE(f.window->surface().primitives().size(), std::size_t(21));
        QCOMPARE(Sig3Labels(*f.window), QStringList({"-10", "0", "10", "20", "30", "40"}));
        QCOMPARE(f.sig3Max()->text(), QString("50"));
    }

    void axisMovesAndLimits()
    {
        MainWindowFixture f;
        ChartSurface& surface = f.window->surface();
        for (int move = 1; move <= 4; ++move) {
            f.window->chart()->rightArrow()->click();
            QCOMPARE(f.window->yAxisShift(), move);
        }
        QVERIFY(f.messages.shown.isEmpty());
        const std::size_t drawn = surface.primitives().size();
        f.window->chart()->rightArrow()->click();
        QCOMPARE(f.messages.shown, (QList<Shown>{{"The axis cannot shift further", "Invalid operation"}}));
        QCOMPARE(f.window->yAxisShift(), 4);
        QCOMPARE(surface.primitives().size(), drawn);

        MainWindowFixture g;
        g.window->chart()->leftArrow()->click();
        QCOMPARE(g.messages.shown, (QList<Shown>{{"The axis cannot shift further", "Invalid operation"}}));
        QCOMPARE(g.window->yAxisShift(), 0);
        QCOMPARE(g.window->surface().primitives().size(), std::size_t(21));
    }

    void oneRightMove()
    {
        MainWindowFixture f;
        f.window->chart()->rightArrow()->click();
        QCOMPARE(Sig3Labels(*f.window), QStringList({"-50", "-25", "0", "25", "50", "75"}));
        QCOMPARE(f.window->axisLabels().minSig3, -50.0f);
        const auto& p = f.window->surface().primitives();
        QCOMPARE(p.size(), std::size_t(21 + 2 + 10 + 11));
        QCOMPARE(p[21], (Primitive{Primitive::Kind::Line, 0, -40, 0, -6800, colours::kWhite, 2}));
        QCOMPARE(p[22], (Primitive{Primitive::Kind::Line, 680, 0, 680, -6800, colours::kBlack, 2}));
        QCOMPARE(f.sig1Max()->pos(), f.window->chart()->toWidget({280, -6930}));
        QCOMPARE(f.window->chart()->sig1Label(0)->pos(), f.window->chart()->toWidget({280, -6200}));
        QCOMPARE(f.window->chart()->sig1Title()->pos(), f.window->chart()->toWidget({-70, -3750}));
        QCOMPARE(f.window->chart()->sig3Label(0)->pos(), f.window->chart()->toWidget({-800, 100}));
    }

    void cutoffPullUps_data()
    {
        QTest::addColumn<QString>("mc");
        QTest::addColumn<QString>("hb");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("mcAfter");
        QTest::addColumn<QString>("hbAfter");
        // From shift 2: a left move to 1 with sigma-3 maximum 100 (left end -50), and a right
        // move to 3 with sigma-3 maximum 15 (left end -30).
        QTest::newRow("right both") << "-45" << "-40" << true << "BOTH The tension cutoff cannot be smaller than -30" << "-30" << "-30";
        QTest::newRow("right MC") << "-45" << "-10" << true << "MC The tension cutoff cannot be smaller than -30" << "-30" << "-10";
        QTest::newRow("right HB") << "-10" << "-45" << true << "HB The tension cutoff cannot be smaller than -30" << "-10" << "-30";
        QTest::newRow("left both") << "-90" << "-60" << false << "The MC and HB tension cutoff values cannot be smaller than -50" << "-50" << "-50";
        QTest::newRow("left MC") << "-90" << "-50" << false << "The MC tension cutoff value cannot be smaller than -50" << "-50" << "-50";
        QTest::newRow("left HB") << "0" << "-51" << false << "The HB tension cutoff value cannot be smaller than -50" << "0" << "-50";
        QTest::newRow("left none") << "-20" << "-10" << false << "" << "-20" << "-10";
    }
    void cutoffPullUps()
    {
        QFETCH(QString, mc);
        QFETCH(QString, hb);
        QFETCH(bool, right);
        QFETCH(QString, message);
        QFETCH(QString, mcAfter);
        QFETCH(QString, hbAfter);
        MainWindowFixture f;
        f.window->chart()->rightArrow()->click();
        f.window->chart()->rightArrow()->click(); // shift 2, left end -100
        f.window->parameters().setText(ParameterBox::TensionCutoffMc, mc.toStdString());
        f.window->parameters().setText(ParameterBox::TensionCutoffHb, hb.toStdString());
        // Relabelling alone pulls nothing up; the move does. Left end -15 now, -30 at shift 3.
        if (right)
            MainWindowFixture::retype(f.sig3Max(), "15");
        QVERIFY(f.messages.shown.isEmpty());
        if (right)
            f.window->chart()->rightArrow()->click();
        else
            f.window->chart()->leftArrow()->click();
        if (message.isEmpty())
            QVERIFY(f.messages.shown.isEmpty());
        else
            QCOMPARE(f.messages.shown, (QList<Shown>{{message, "Tension cutoff error"}}));
        QCOMPARE(f.box(ParameterBox::TensionCutoffMc)->text(), mcAfter);
        QCOMPARE(f.box(ParameterBox::TensionCutoffHb)->text(), hbAfter);
    }

    void leftMoveExampleWithCutoffs()
    {
        MainWindowFixture f;
        f.window->chart()->rightArrow()->click(); // shift 1, left end -50
        f.window->parameters().setText(ParameterBox::TensionCutoffMc, "-20");
        f.window->parameters().setText(ParameterBox::TensionCutoffHb, "-10");
        f.window->chart()->leftArrow()->click();
        QVERIFY(f.messages.shown.isEmpty());
        f.window->chart()->rightArrow()->click();
        f.window->parameters().setText(ParameterBox::TensionCutoffMc, "-30");
        f.window->chart()->leftArrow()->click();
        QCOMPARE(f.messages.shown, (QList<Shown>{{"The MC tension cutoff value cannot be smaller than -20", "Tension cutoff error"}}));
        QCOMPARE(f.box(ParameterBox::TensionCutoffMc)->text(), QString("-20"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
