/*
 * Checks the rules for text typed into parameter boxes and lists. Each Check function gives no
 * outcome when the text is accepted; otherwise it gives a message with its title and, for some
 * rules, a replacement text to write back. Width lists map an entry to line and point widths, and
 * colour names map to stored numbers that LineColourValue turns into RGB.
 */
#include "core/document/input_rules.h"
#include "core/chart/pen_settings.h"

#include <QtTest>

using namespace tq;

class InputRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Partial entries on the way to a non-positive number, such as "-", "-." or "-0.5e-", are
    // accepted so typing can go on. Text that cannot begin one is replaced by "0", and a value
    // below minSig3 is replaced by the minimum as printed.
    void tensionCutoff_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("minSig3");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("replacement");
        const QString positive = "The Tension cutoff must be a negative value or zero !";
        QTest::newRow("empty") << "" << -20.0f << "" << "";
        QTest::newRow("lone minus") << "-" << -20.0f << "" << "";
        QTest::newRow("minus point") << "-." << -20.0f << "" << "";
        QTest::newRow("open exponent") << "-1e" << -20.0f << "" << "";
        QTest::newRow("open exponent sign") << "-0.5e-" << -20.0f << "" << "";
        QTest::newRow("inside") << "-5" << -20.0f << "" << "";
        QTest::newRow("zero") << "0" << -20.0f << "" << "";
        QTest::newRow("at the end") << "-20" << -20.0f << "" << "";
        QTest::newRow("positive") << "3" << -20.0f << positive << "0";
        QTest::newRow("plus") << "+" << -20.0f << positive << "0";
        QTest::newRow("letters") << "abc" << -20.0f << positive << "0";
        QTest::newRow("double minus") << "--" << -20.0f << positive << "0";
        QTest::newRow("minus after digit") << "1-" << -20.0f << positive << "0";
        QTest::newRow("below") << "-5" << -2.5f << "The Tension cutoff cannot be smaller than -2.5" << "-2.5";
        // As doubles, -6.6 lies below -6.6f (about -6.5999999), yet the text equal to the printed
        // limit passes, while -6.61 is refused.
        QTest::newRow("printed label passes") << "-6.6" << -6.6f << "" << "";
        QTest::newRow("just below label") << "-6.61" << -6.6f << "The Tension cutoff cannot be smaller than -6.6" << "-6.6";
    }
    void tensionCutoff()
    {
        QFETCH(QString, text);
        QFETCH(float, minSig3);
        QFETCH(QString, message);
        QFETCH(QString, replacement);
        const auto outcome = CheckTensionCutoff(text.toStdString(), minSig3);
        QCOMPARE(outcome.has_value(), !message.isEmpty());
        if (outcome) {
            QCOMPARE(QString::fromStdString(outcome->message.text), message);
            QCOMPARE(QString::fromStdString(outcome->message.title), QString("Error message"));
            QCOMPARE(QString::fromStdString(*outcome->replacement), replacement);
            // What the check writes passes the check.
            QVERIFY(!CheckTensionCutoff(*outcome->replacement, minSig3));
        }
    }

    // Empty text, partial numbers like "0." and non-negative numbers pass. Each refusal brings the
    // same message and empties the box.
    void strengthFactor()
    {
        for (const char* ok : {"", "0", "0.", "0.5", "4", "1e3"})
            QVERIFY2(!CheckStrengthFactor(ok), ok);
        for (const char* refused : {".", "-", "-1", "abc", "1-"}) {
            const auto outcome = CheckStrengthFactor(refused);
            QVERIFY2(outcome, refused);
            QCOMPARE(outcome->message, (Message{"The strengthening factor must be a positive value", "Mathematical Error"}));
            QCOMPARE(*outcome->replacement, std::string());
        }
    }

    // Only zero is refused, with no replacement. Empty text and non-numbers pass this check.
    void saai()
    {
        const auto zero = CheckSaai("0");
        QVERIFY(zero);
        QCOMPARE(zero->message, (Message{"Saai cannot be zero, fill in another value", "Mathematical Error"}));
        QVERIFY(!zero->replacement);
        QVERIFY(!CheckSaai(""));
        QVERIFY(!CheckSaai("75.9638"));
        QVERIFY(!CheckSaai("x"));
    }

    // A leading minus is enough to refuse, even alone or followed by a space, yet "-abc" is
    // accepted.
    void maxima()
    {
        for (const char* refused : {"-", "-10", "- 5", "-0.1"})
            QVERIFY2(IsRefusedMaximum(refused), refused);
        for (const char* accepted : {"", "0", "200", "abc", "-abc", "1e3"})
            QVERIFY2(!IsRefusedMaximum(accepted), accepted);
    }

    // The line width is rounded half to even and capped at 8, and the point width follows the
    // unrounded entry: 2.5 gives 2 and 2×2.5+1 = 6, while 11 gives 8 and 17, and empty or zero
    // gives 1 and 3.
    void listRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("pointWidth");
        QTest::newRow("empty") << "" << 1 << 3;
        QTest::newRow("zero") << "0" << 1 << 3;
        QTest::newRow("one") << "1" << 1 << 3;
        QTest::newRow("eight") << "8" << 8 << 17;
        QTest::newRow("half to even") << "2.5" << 2 << 6;
        QTest::newRow("above ten") << "11" << 8 << 17;
    }
    void listRules()
    {
        QFETCH(QString, text);
        QFETCH(int, lineWidth);
        QFETCH(int, pointWidth);
        QCOMPARE(int(LineWidthFromList(text.toStdString())), lineWidth);
        QCOMPARE(int(PointWidthFromList(text.toStdString())), pointWidth);
    }

    // Names are case-sensitive, since "orange" maps elsewhere than "Orange". Stored values keep
    // red in the low byte: 33023 is 0x0080FF, which gives 255, 128, 0.
    void colourList()
    {
        QCOMPARE(LineColourFromName("Orange"), std::string("33023"));
        QCOMPARE(LineColourFromName("orange"), std::string("4210752"));
        QCOMPARE(LineColourFromName("Blue"), std::string("12582912"));
        QCOMPARE(LineColourValue("12582912"), (Rgb{0, 0, 192}));
        QCOMPARE(LineColourValue("33023"), (Rgb{255, 128, 0}));
        QCOMPARE(LineColourValue("0"), (Rgb{0, 0, 0}));
    }
};

QTEST_APPLESS_MAIN(InputRulesTest)
#include "test_input_rules.moc"
