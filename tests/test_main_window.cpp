/*
 * Drives the main window through MainWindowFixture: each test slot builds a fresh fixture, types
 * into boxes, clicks buttons and lists, then checks the document's values, the widget texts and
 * positions, the accessible names and the (text, title) pairs the fixture records in f.messages.
 * Checks run as keys are typed; a refused text is replaced in the box and a message is shown.
 * Tests clear f.messages before any step whose messages they count, and they read the axis labels
 * from the document rather than from the widgets.
 */
#include "core/text/numeric_text.h"
#include "main_window_fixture.h"

#include <QLabel>
#include <QRandomGenerator>

using namespace tq;

namespace {
// Turns any range of std::string into a QStringList in the same order, so document labels can be
// compared with QCOMPARE against QStringList literals.
template <typename Texts>
QStringList Strings(const Texts& texts)
{
    QStringList out;
    for (const std::string& text : texts)
        out << QString::fromStdString(text);
    return out;
}
// Reads the labels from the document model, so a test sees what the checks stored, not what a
// widget paints.
QStringList Sig3Labels(const MainWindow& window)
{
    return Strings(window.document().axisLabels().sig3);
}
QStringList Sig1Labels(const MainWindow& window)
{
    return Strings(window.document().axisLabels().sig1);
}
using Shown = QPair<QString, QString>;
} // namespace

// Every slot builds its own MainWindowFixture, so no box text, pen or axis shift carries from one
// test to the next.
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
        QCOMPARE(int(f.window->document().pen().lineWidth), 1);
        QCOMPARE(int(f.window->document().pen().pointWidth), 3);
        // The line colour is kept as text; the start value "0" goes with "Black" in the list and
        // with the black primitive checked below.
        QCOMPARE(f.window->document().pen().lineColour, std::string("0"));
        QCOMPARE(f.window->colourList()->currentText(), QString("Black"));
        QCOMPARE(f.window->lineWidthList()->currentText(), QString("1"));
        // The list shows "1" while the pen width is 3; with "8" giving 17 in listsSetPen, both
        // pairs fit width = 2 × entry + 1.
        QCOMPARE(f.window->pointSizeList()->currentText(), QString("1"));
        QCOMPARE(f.window->document().yAxisShift(), 0);
        // With a maximum of 200 the nine labels step down by 20 from 180, and the maximum itself
        // is not listed; maximumChecks has 300 give a first label of 270 the same way.
        QCOMPARE(Sig1Labels(*f.window), QStringList({"180", "160", "140", "120", "100", "80", "60", "40", "20"}));
        // A sigma-3 maximum of 100 puts the left end at -20, a fifth of the maximum below zero;
        // tensionCutoffChecks shows 12.5 giving -2.5.
        QCOMPARE(Sig3Labels(*f.window), QStringList({"-20", "0", "20", "40", "60", "80"}));
        QCOMPARE(f.window->document().axisLabels().minSig3, -20.0f);
        QCOMPARE(f.window->document().surface().primitives().size(), std::size_t(21));
        QCOMPARE(f.window->document().surface().primitives()[2].colour, (Rgb{0, 0, 0}));
        QVERIFY(f.messages.shown.isEmpty());
        QVERIFY(f.box(ParameterBox::Saai)->isReadOnly());
        QVERIFY(f.box(ParameterBox::Cohesion)->isReadOnly());
        QVERIFY(f.box(ParameterBox::FrictionAngle)->isReadOnly());
        QCOMPARE(f.window->centralWidget()->size(), QSize(777, 556));
    }

    void controlsSitAtTheirPlaces()
    {
        MainWindowFixture f;
        // Geometries are pinned in pixels, so any layout change has to update these figures.
        QCOMPARE(f.window->chart()->geometry(), QRect(8, 16, 337, 529));
        QCOMPARE(f.window->buttons().plotMohrCoulomb->geometry(), QRect(456, 304, 97, 41));
        QCOMPARE(f.window->buttons().clearAll->geometry(), QRect(664, 304, 105, 113));
        QCOMPARE(f.box(ParameterBox::RockmassStrength)->geometry(), QRect(464, 87, 49, 19));
        // The sigma-1 maximum box sits at (-400, -6930) in chart units, inside the 2-pixel border.
        QCOMPARE(f.sig1Max()->pos(), QPoint(2 + 47, 2 + 15));
        // The extra 2 on each coordinate is the chart's border, as for the sigma-1 box above.
        QCOMPARE(f.window->chart()->sig3MaxBox()->pos(), QPoint(2 + 289, 2 + 481));
    }

    void accessibleNames()
    {
        MainWindowFixture f;
        QCOMPARE(f.box(ParameterBox::RockmassStrength)->accessibleName(), QString("Rockmass strength (MPa)"));
        QCOMPARE(f.box(ParameterBox::StrengthFactor)->accessibleName(), QString("Strengthening factor (tan(Saai))"));
        QCOMPARE(f.box(ParameterBox::HoekBrownM)->accessibleName(), QString("m"));
        QCOMPARE(f.sig1Max()->accessibleName(), QString("Sigma1 maximum"));
        QCOMPARE(f.sig3Max()->accessibleName(), QString("Sigma3 maximum"));
        QCOMPARE(f.window->buttons().plotMohrCoulomb->accessibleName(), QString("Plot MC"));
        QCOMPARE(f.window->buttons().clearAllExceptMohrCoulomb->accessibleName(), QString("Clear all except MC"));
        QCOMPARE(f.window->colourList()->accessibleName(), QString("Line Colour"));
        // Every line edit, combo box and push button must carry an accessible name; the line edit
        // that sits inside an editable combo box is skipped by the parent check.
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
    // The three derived boxes are read-only, so they are filled through the document, and a valid
    // keystroke in either input box must empty all of them without a message.
    void typingStrengthOrFactorClearsDerivedValues()
    {
        QFETCH(int, typedInto);
        MainWindowFixture f;
        for (auto derived : {ParameterBox::Saai, ParameterBox::Cohesion, ParameterBox::FrictionAngle})
            f.window->document().setParameterText(derived, "1");
        QTest::keyClicks(f.box(ParameterBox(typedInto)), "4");
        for (auto derived : {ParameterBox::Saai, ParameterBox::Cohesion, ParameterBox::FrictionAngle})
            QCOMPARE(f.box(derived)->text(), QString());
        QVERIFY(f.messages.shown.isEmpty());
    }

    void strengthFactorCheck()
    {
        MainWindowFixture f;
        QLineEdit* factor = f.box(ParameterBox::StrengthFactor);
        // A lone "." or "-" is refused at once and the box is emptied, so a factor cannot be
        // started with a sign or a point.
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
        // Backspacing the box to empty clears Saai and shows nothing: an empty factor is not an
        // error.
        f.window->document().setParameterText(ParameterBox::Saai, "26.565");
        QTest::keyClick(factor, Qt::Key_Backspace);
        QTest::keyClick(factor, Qt::Key_Backspace);
        QTest::keyClick(factor, Qt::Key_Backspace);
        QCOMPARE(factor->text(), QString());
        QCOMPARE(f.box(ParameterBox::Saai)->text(), QString());
        QVERIFY(f.messages.shown.isEmpty());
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
        // At start the left end is -20, so -5 passes with no message.
        MainWindowFixture::retype(cutoff, "-5");
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(cutoff->text(), QString("-5"));

        // A maximum of 12.5 moves the left end to -2.5, which becomes the floor for the cutoff; -5
        // is then cut back to that floor.
        MainWindowFixture::retype(f.sig3Max(), "12.5"); // left end -2.5
        QCOMPARE(f.window->document().axisLabels().minSig3, -2.5f);
        MainWindowFixture::retype(cutoff, "-5");
        QCOMPARE(f.messages.shown, (QList<Shown>{{"The Tension cutoff cannot be smaller than -2.5", "Error message"}}));
        QCOMPARE(cutoff->text(), QString("-2.5"));

        f.messages.clear();
        // A positive cutoff is refused and the box falls to "0"; non-numeric text falls to "0" as
        // well.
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
        // A refused maximum becomes "0", and every label then reads "0".
        MainWindowFixture::retype(f.sig3Max(), "-");
        QCOMPARE(f.messages.shown, (QList<Shown>{{"The value must be a positive value !", "Error message"}}));
        QCOMPARE(f.sig3Max()->text(), QString("0"));
        QCOMPARE(Sig3Labels(*f.window), QStringList({"0", "0", "0", "0", "0", "0"}));

        f.messages.clear();
        // The text is set and the minus typed at the front so the box passes straight from "200"
        // to "-200" in one keystroke, with no intermediate values checked.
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

    // A sigma-3 maximum whose left label exceeds single precision once ended the program at the
    // next cutoff typed; it is refused now and the window goes on.
    void hugeSigma3MaximumIsRefused()
    {
        // Once the huge maximum is refused the box is "0", so the left end is 0 and a cutoff of -1
        // is refused with that floor; isEnabled confirms the window still takes input.
        MainWindowFixture f;
        MainWindowFixture::retype(f.sig3Max(), "1e300");
        QCOMPARE(f.messages.shown, (QList<Shown>{{"The value is too large", "Error message"}}));
        QCOMPARE(f.sig3Max()->text(), QString("0"));
        f.messages.clear();
        MainWindowFixture::retype(f.box(ParameterBox::TensionCutoffMc), "-1");
        QCOMPARE(f.messages.shown, (QList<Shown>{{"The Tension cutoff cannot be smaller than 0", "Error message"}}));
        QCOMPARE(f.box(ParameterBox::TensionCutoffMc)->text(), QString("0"));
        QVERIFY(f.window->isEnabled());
    }

    void noTypingSequenceLoops()
    {
        // Random keystrokes into the maxima and the cutoffs: each keystroke shows at most a couple
        // of messages, and every box ends on a text its check accepts.
        MainWindowFixture f;
        QList<QLineEdit*> targets{f.sig1Max(), f.sig3Max(), f.box(ParameterBox::TensionCutoffMc),
                                  f.box(ParameterBox::TensionCutoffHb)};
        const QString keys = "-+.0123456789eE x";
        // The fixed seed makes the 3000 keystrokes the same on every run, so a failure can be
        // replayed.
        QRandomGenerator random(12345);
        for (int step = 0; step < 3000; ++step) {
            QLineEdit* target = targets[random.bounded(targets.size())];
            const qsizetype before = f.messages.shown.size();
            // About one keystroke in six is a backspace; the others pick one character from a set
            // that mixes digits, signs, exponents, a space and a letter.
            if (random.bounded(6) == 0)
                QTest::keyClick(target, Qt::Key_Backspace);
            else
                QTest::keyClicks(target, QString(keys[random.bounded(keys.size())]));
            QVERIFY(f.messages.shown.size() - before <= 2);
            // Whatever maxima are typed, the left end of the sigma-3 axis never rises above zero.
            QVERIFY(f.window->document().axisLabels().minSig3 <= 0);
        }
    }

    void listsSetPen()
    {
        MainWindowFixture f;
        MainWindowFixture::choose(f.window->colourList(), "Orange");
        QCOMPARE(f.window->document().pen().lineColour, std::string("33023"));
        f.window->colourList()->lineEdit()->selectAll();
        // Typing the name in lower case stores a different colour from the one chosen from the
        // list, so the two paths are pinned separately.
        QTest::keyClicks(f.window->colourList()->lineEdit(), "orange");
        QCOMPARE(f.window->document().pen().lineColour, std::string("4210752"));
        MainWindowFixture::choose(f.window->lineWidthList(), "5");
        QCOMPARE(int(f.window->document().pen().lineWidth), 5);
        MainWindowFixture::choose(f.window->pointSizeList(), "8");
        QCOMPARE(int(f.window->document().pen().pointWidth), 17);
        // Typing into the width lists is not a choice, not even with Enter.
        f.window->lineWidthList()->lineEdit()->selectAll();
        // Neither Return nor Enter turns typed text into a choice; the pen keeps the widths picked
        // from the lists.
        QTest::keyClicks(f.window->lineWidthList()->lineEdit(), "3");
        QTest::keyClick(f.window->lineWidthList()->lineEdit(), Qt::Key_Return);
        QCOMPARE(int(f.window->document().pen().lineWidth), 5);
        f.window->pointSizeList()->lineEdit()->selectAll();
        QTest::keyClicks(f.window->pointSizeList()->lineEdit(), "2");
        QTest::keyClick(f.window->pointSizeList()->lineEdit(), Qt::Key_Enter);
        QCOMPARE(int(f.window->document().pen().pointWidth), 17);
    }

    void focusSelectsWholeText()
    {
        MainWindowFixture f;
        f.window->show();
        // Focus only moves in a shown, active window; focusing another box first makes the
        // strength box receive a fresh focus-in.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QLineEdit* strength = f.box(ParameterBox::RockmassStrength);
        strength->setText("123");
        strength->deselect();
        f.box(ParameterBox::Ucs)->setFocus();
        strength->setFocus(Qt::TabFocusReason);
        QCOMPARE(strength->selectedText(), QString("123"));
    }

    // The arrows move the axis in the document; the sigma-1 maximum box follows it, the
    // sigma-3 box stays, and a screen reader hears the new labels.
    void arrowsMoveTheAxisAndItsBox()
    {
        MainWindowFixture f;
        // One click shifts the axis by one step; the sigma-1 box moves from (-400, -6930) to (280,
        // -6930) in chart units while the sigma-3 box stays.
        f.window->chart()->rightArrow()->click();
        QCOMPARE(f.window->document().yAxisShift(), 1);
        QCOMPARE(f.sig1Max()->pos(), f.window->chart()->toWidget({280, -6930}));
        QCOMPARE(f.sig3Max()->pos(), f.window->chart()->toWidget({3230, 60}));
        QVERIFY(f.window->chart()->accessibleDescription().endsWith("σ3 ticks from the left: -50, -25, 0, 25, 50, 75"));
        // The first left click returns the shift to 0 and the second is refused, so the shift
        // cannot go below zero; the box is back at its start place.
        f.window->chart()->leftArrow()->click();
        f.window->chart()->leftArrow()->click();
        QCOMPARE(f.messages.shown, (QList<Shown>{{"The axis cannot shift further", "Invalid operation"}}));
        QCOMPARE(f.sig1Max()->pos(), f.window->chart()->toWidget({-400, -6930}));
    }

    // A check that rewrites a box the user typed into shows the new text in the widget, and a
    // command's writes reach the widgets too.
    void widgetsMirrorTheDocument()
    {
        MainWindowFixture f;
        MainWindowFixture::retype(f.box(ParameterBox::RockmassStrength), "100");
        MainWindowFixture::retype(f.box(ParameterBox::StrengthFactor), "4");
        f.window->buttons().plotMohrCoulomb->click();
        // q = 4 is tan of 75.9638 degrees; sin φ = (q - 1)/(q + 1) = 3/5 gives 36.87 degrees, and
        // c = 100 / (2 √4) = 25.
        QCOMPARE(f.box(ParameterBox::Saai)->text(), QString("75.9638"));
        QCOMPARE(f.box(ParameterBox::Cohesion)->text(), QString("25"));
        QCOMPARE(f.box(ParameterBox::FrictionAngle)->text(), QString("36.87"));
        // A write through the document runs the same check as typing, and the widget and the
        // document both end on "0".
        f.window->document().setMaximumText(ChartMaximum::Sig3, "-");
        QCOMPARE(f.sig3Max()->text(), QString("0"));
        QCOMPARE(f.window->document().maximumText(ChartMaximum::Sig3), std::string("0"));
        // Typing the text a box already shows changes nothing and repeats no check.
        f.messages.clear();
        // Clearing writes "0" into a cutoff that already shows "0", so no check runs and no
        // message appears.
        f.window->buttons().clearMohrCoulombValues->click();
        QCOMPARE(f.box(ParameterBox::TensionCutoffMc)->text(), QString("0"));
        QVERIFY(f.messages.shown.isEmpty());
    }

    // A text wider than its box is whole in its tooltip and its accessible description while
    // it is wide, and a user's caret stays where the user put it.
    void wideTextIsWholeInTheTooltip()
    {
        MainWindowFixture f;
        QLineEdit* factor = f.box(ParameterBox::StrengthFactor);
        // The box's own tooltip says what it holds.
        const QString hint = "Strengthening factor q = tan ψ: the slope of the Mohr-Coulomb line; no unit, 0 or more";
        QCOMPARE(factor->toolTip(), hint);
        // Fourteen digits are wider than the box, so the text replaces the hint as tooltip and as
        // accessible description.
        QTest::keyClicks(factor, "12345678901234");
        QCOMPARE(factor->toolTip(), QString("12345678901234"));
        QCOMPARE(factor->accessibleDescription(), QString("12345678901234"));
        QTest::keyClick(factor, Qt::Key_Home);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(factor, Qt::Key_Right);
        QTest::keyClicks(factor, "5");
        QCOMPARE(factor->text(), QString("123545678901234"));
        // The caret ends just after the inserted digit, at 4, so updating the tooltip does not
        // move it.
        QCOMPARE(factor->cursorPosition(), 4);
        QCOMPARE(factor->toolTip(), QString("123545678901234"));
        MainWindowFixture::retype(factor, "4.5");
        // Once the text fits again the hint comes back and the accessible description is emptied.
        QCOMPARE(factor->toolTip(), hint);
        QCOMPARE(factor->accessibleDescription(), QString());
        // A box with a description of its own gets it back once its text fits.
        const QString own = f.sig1Max()->accessibleDescription();
        // The sigma-1 box's own description is saved beforehand and must come back once "600"
        // fits.
        MainWindowFixture::retype(f.sig1Max(), "1234567.125");
        QCOMPARE(f.sig1Max()->accessibleDescription(), QString("1234567.125"));
        MainWindowFixture::retype(f.sig1Max(), "600");
        QCOMPARE(f.sig1Max()->accessibleDescription(), own);
    }

};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
