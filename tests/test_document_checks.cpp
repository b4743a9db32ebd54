/*
 * Tests the checks that a ChartDocument runs as text is written into its parameter boxes and chart
 * maxima. The areas covered are the start-up state, the emptying of derived boxes, the
 * strengthening-factor, Saai, tension-cutoff and maximum checks, and a seeded random typing run.
 * Each test writes text through a DocumentFixture with set, type or retype. The expected events
 * show type and retype adding one entry per keystroke, and retype first emptying the box. Results
 * are compared against the recorded events or messages. IsRefusedMaximum judges the maxima's text,
 * and NumberText turns very large doubles into text.
 */
#include "core/document/input_rules.h"
#include "document_fixture.h"

#include "core/text/numeric_text.h"

#include <cmath>
#include <limits>
#include <random>

using namespace tq;
using Box = ParameterBox;

namespace {
// Each expected message is paired with its title by Msg, the way the recorded messages are
// compared.
const QString kFactorRefused = Msg("The strengthening factor must be a positive value", "Mathematical Error");
const QString kSaaiZero = Msg("Saai cannot be zero, fill in another value", "Mathematical Error");
const QString kMaximumRefused = Msg("The value must be a positive value !", "Error message");
const QString kMaximumTooLarge = Msg("The value is too large", "Error message");

// The sigma-3 maximum whose left tick label is the largest single-precision value at `shift`.
double LargestSig3Maximum(int shift)
{
    // The expected left tick label is -max*(1+shift)/(5-shift), so solving for the largest float
    // gives this value. At shift 0 it is five times FLT_MAX, and at shift 4 only a fifth of it.
    // The product is formed in double, so it stays finite.
    return double(std::numeric_limits<float>::max()) * (5 - shift) / (1 + shift);
}
} // namespace

class DocumentChecksTest : public QObject {
    Q_OBJECT
private slots:
    void startUpState()
    {
        DocumentFixture f;
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig1), std::string("200"));
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig3), std::string("100"));
        // Every box except the two tension cutoffs starts empty; the cutoffs start at "0".
        for (int i = 0; i < kParameterBoxCount; ++i) {
            const Box box = Box(i);
            const bool cutoff = box == Box::TensionCutoffMc || box == Box::TensionCutoffHb;
            QCOMPARE(f.text(box), cutoff ? QString("0") : QString());
        }
        QCOMPARE(f.doc.yAxisShift(), 0);
        // The sigma-1 labels are nine steps of 20 below the maximum of 200; neither 200 nor 0 is
        // labelled.
        QCOMPARE(f.sig1Labels(), QStringList({"180", "160", "140", "120", "100", "80", "60", "40", "20"}));
        // At shift 0 with a maximum of 100, the left end is -20 and the labels step by a sixth of
        // 120.
        QCOMPARE(f.sig3Labels(), QStringList({"-20", "0", "20", "40", "60", "80"}));
        QCOMPARE(f.doc.axisLabels().minSig3, -20.0f);
        QCOMPARE(int(f.doc.pen().lineWidth), 1);
        QCOMPARE(int(f.doc.pen().pointWidth), 3);
        QCOMPARE(f.doc.pen().lineColour, std::string("0"));
        const auto& frame = f.doc.surface().primitives();
        // The start-up frame is 21 primitives, the index from which the other tests count appended
        // drawing.
        QCOMPARE(frame.size(), std::size_t(21));
        // The third frame primitive is the sigma-3 axis at x 0, running up to the chart top at y
        // -6800.
        QCOMPARE(frame[2], (Primitive{Primitive::Kind::Line, 0, 0, 0, -6800, colours::kBlack, 2}));
        QVERIFY(f.messages().isEmpty());
        QVERIFY(f.doc.pointsText().empty());
        QVERIFY(f.doc.pointsLabel().empty());
    }

    void typingStrengthOrFactorClearsDerivedValues_data()
    {
        QTest::addColumn<int>("typedInto");
        QTest::newRow("strength") << int(Box::RockmassStrength);
        QTest::newRow("factor") << int(Box::StrengthFactor);
    }
    void typingStrengthOrFactorClearsDerivedValues()
    {
        QFETCH(int, typedInto);
        DocumentFixture f;
        // All three derived boxes are filled, so emptying each one shows as its own event.
        for (const Box derived : {Box::Saai, Box::Cohesion, Box::FrictionAngle})
            f.set(derived, "1");
        f.forget();
        f.type(Box(typedInto), "4");
        // The new text is announced first, then each derived box as it empties.
        QCOMPARE(f.events, QStringList({BoxName(Box(typedInto)) + "=4", "S=", "C=", "F="}));
    }

    void strengthFactorCheck_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("events");
        // A lone point or minus is refused at once and the whole box is emptied.
        QTest::newRow("point first") << "." << QStringList{"K=.", kFactorRefused, "K="};
        QTest::newRow("minus first") << "-" << QStringList{"K=-", kFactorRefused, "K="};
        // The partial texts "0" and "0." pass without a message.
        QTest::newRow("zero, point, five") << "0.5" << QStringList{"K=0", "K=0.", "K=0.5"};
        // The refusal empties the whole box, not just the wrong key.
        QTest::newRow("a wrong key empties the box") << "1-" << QStringList{"K=1", "K=1-", kFactorRefused, "K="};
    }
    void strengthFactorCheck()
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, events);
        DocumentFixture f;
        f.type(Box::StrengthFactor, keys.toStdString());
        QCOMPARE(f.events, events);
        // Strips the two-character "K=" prefix from the last event, so the box must end holding
        // whatever that event announced; after a refusal that is empty.
        QCOMPARE(f.text(Box::StrengthFactor), events.last().mid(2));
    }

    void saaiZeroWarnsAndKeepsText()
    {
        DocumentFixture f;
        f.set(Box::Saai, "0");
        // A zero Saai warns but, unlike a refused factor, keeps its text.
        QCOMPARE(f.events, QStringList({"S=0", kSaaiZero}));
        QCOMPARE(f.text(Box::Saai), QString("0"));
    }

    // Writing what a box already holds is no change: no announcement, no check, no relabelling.
    void writingTheSameTextRunsNoCheck()
    {
        DocumentFixture f;
        f.set(Box::StrengthFactor, "4");
        f.set(Box::Saai, "0");
        f.forget();
        f.set(Box::Saai, "0");
        f.set(Box::StrengthFactor, "4"); // would empty Saai if its check ran
        // The cutoff already holds "0" from start-up, and the sigma-3 maximum already holds "100".
        f.set(Box::TensionCutoffMc, "0");
        f.doc.setMaximumText(ChartMaximum::Sig3, "100");
        QVERIFY(f.events.isEmpty());
    }

    void tensionCutoffChecks_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("Mohr-Coulomb") << int(Box::TensionCutoffMc);
        QTest::newRow("Hoek-Brown") << int(Box::TensionCutoffHb);
    }
    void tensionCutoffChecks()
    {
        QFETCH(int, which);
        const Box cutoff = Box(which);
        const QString name = BoxName(cutoff);
        DocumentFixture f;
        // At shift 0 with a maximum of 100 the left end is -20, so -5 is accepted.
        f.retype(cutoff, "-5");
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.text(cutoff), QString("-5"));

        f.retype(ChartMaximum::Sig3, "12.5"); // left end -2.5; relabelling checks no cutoff
        QCOMPARE(f.doc.axisLabels().minSig3, -2.5f);
        QCOMPARE(f.text(cutoff), QString("-5"));
        QVERIFY(f.messages().isEmpty());

        // Typing -5 again: the lone "-" passes, then -5 lies below -2.5, so a message is shown and
        // the box is raised to -2.5.
        f.forget();
        f.retype(cutoff, "-5");
        QCOMPARE(f.events, QStringList({name + "=", name + "=-", name + "=-5",
                                        Msg("The Tension cutoff cannot be smaller than -2.5", "Error message"),
                                        name + "=-2.5"}));

        f.forget();
        f.retype(cutoff, "3");
        // A positive cutoff is refused and the box is reset to "0".
        QCOMPARE(f.messages(), QStringList{Msg("The Tension cutoff must be a negative value or zero !", "Error message")});
        QCOMPARE(f.text(cutoff), QString("0"));

        f.forget();
        // Text that isn't a number also gives exactly one message and the same reset to "0".
        f.retype(cutoff, "x");
        QCOMPARE(f.messages().size(), 1);
        QCOMPARE(f.text(cutoff), QString("0"));
    }

    void maximumChecks()
    {
        DocumentFixture f;
        // Emptying the maximum first lets a single minus become its whole text.
        f.doc.setMaximumText(ChartMaximum::Sig3, "");
        f.forget();
        f.type(ChartMaximum::Sig3, "-");
        // The refused text is never labelled; the labels follow the "0" put in its place.
        QCOMPARE(f.events, QStringList({"σ3 max=-", kMaximumRefused, "σ3 max=0", "labels from 0"}));
        // With a maximum of 0, all six sigma-3 labels and the left end collapse to 0.
        QCOMPARE(f.sig3Labels(), QStringList({"0", "0", "0", "0", "0", "0"}));
        QCOMPARE(f.doc.axisLabels().minSig3, 0.0f);

        f.forget();
        f.doc.setMaximumText(ChartMaximum::Sig1, "-200"); // a minus put before "200"
        QCOMPARE(f.messages(), QStringList{kMaximumRefused});
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig1), std::string("0"));
        QCOMPARE(f.sig1Labels(), QStringList({"0", "0", "0", "0", "0", "0", "0", "0", "0"}));

        f.forget();
        // The top sigma-1 label is nine tenths of the maximum: 270 for 300, as 180 was for 200.
        f.retype(ChartMaximum::Sig1, "300");
        QCOMPARE(f.sig1Labels().first(), QString("270"));
        QVERIFY(f.messages().isEmpty());
    }

    // A left tick label beyond single precision once ended the program at the next cutoff check;
    // the maximum's own check now refuses such a maximum at every axis position, and after a move.
    void sigma3MaximumTooLargeForTheLeftLabel_data()
    {
        QTest::addColumn<int>("shift");
        for (int shift = 0; shift <= 4; ++shift)
            QTest::addRow("shift %d", shift) << shift;
    }
    void sigma3MaximumTooLargeForTheLeftLabel()
    {
        QFETCH(int, shift);
        DocumentFixture f;
        for (int move = 0; move < shift; ++move)
            f.doc.moveAxisRight();
        f.forget();
        // At 0.999 of the limit the left label stays a finite float.
        const std::string fits = NumberText(LargestSig3Maximum(shift) * 0.999);
        f.doc.setMaximumText(ChartMaximum::Sig3, fits);
        QVERIFY(f.messages().isEmpty());
        QVERIFY(std::isfinite(f.doc.axisLabels().minSig3));
        // Both cutoffs lie above the huge but finite left end, so their checks pass without a
        // message.
        f.set(Box::TensionCutoffHb, "-0.5");
        f.set(Box::TensionCutoffMc, "-1e30");
        QVERIFY(f.messages().isEmpty());

        // At 1.001 of the limit the left label would overflow a float, so the maximum is refused,
        // set to "0", and the labels collapse.
        f.doc.setMaximumText(ChartMaximum::Sig3, NumberText(LargestSig3Maximum(shift) * 1.001));
        QCOMPARE(f.messages(), QStringList{kMaximumTooLarge});
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig3), std::string("0"));
        QCOMPARE(f.sig3Labels(), QStringList({"0", "0", "0", "0", "0", "0"}));

        // At shift 4 no right move is left to try.
        if (shift == 4)
            return;
        // Moving right makes the left label larger: a maximum that fitted may fit no longer.
        f.doc.setMaximumText(ChartMaximum::Sig3, fits);
        f.forget();
        // The value that fitted was 0.999 of FLT_MAX*(5-s)/(1+s); after the move the limit is
        // FLT_MAX*(4-s)/(2+s), which is smaller. For example, from shift 0 the limit falls from 5
        // to 2 times FLT_MAX, so the move refuses the maximum.
        f.doc.moveAxisRight();
        // Only the first message of the move is pinned down.
        QCOMPARE(f.messages().first(), kMaximumTooLarge);
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig3), std::string("0"));
        QCOMPARE(f.doc.axisLabels().minSig3, 0.0f);
    }

    void noTypingSequenceLoops()
    {
        // Random keystrokes into the maxima and the cutoffs: each keystroke shows at most a couple
        // of messages, and no maximum is left holding a refused text.
        DocumentFixture f;
        const std::string keys = "-+.0123456789eE x";
        // Fixed seed, so every run types the same keystrokes.
        std::minstd_rand random(12345);
        auto pick = [&random](std::size_t count) { return std::size_t(random() % count); };
        for (int step = 0; step < 3000; ++step) {
            // Targets 0 and 1 are the maxima and 2 and 3 the cutoffs; about one step in six is a
            // backspace.
            const std::size_t target = pick(4);
            const bool backspace = pick(6) == 0;
            const qsizetype before = f.messages().size();
            if (target < 2) {
                const ChartMaximum maximum = target == 0 ? ChartMaximum::Sig1 : ChartMaximum::Sig3;
                std::string text = f.doc.maximumText(maximum);
                // A backspace on empty text writes the same empty text back, which is no change.
                if (backspace && !text.empty())
                    text.pop_back();
                else if (!backspace)
                    text += keys[pick(keys.size())];
                f.doc.setMaximumText(maximum, text);
            } else {
                const Box box = target == 2 ? Box::TensionCutoffMc : Box::TensionCutoffHb;
                std::string text = f.doc.parameterText(box);
                if (backspace && !text.empty())
                    text.pop_back();
                else if (!backspace)
                    text += keys[pick(keys.size())];
                f.set(box, text);
            }
            // Checked after every step: one write shows at most two messages.
            QVERIFY(f.messages().size() - before <= 2);
            // The left end of the sigma-3 axis stays at or below 0 whatever the typing left in the
            // maximum.
            QVERIFY(f.doc.axisLabels().minSig3 <= 0);
            QVERIFY(!IsRefusedMaximum(f.doc.maximumText(ChartMaximum::Sig1)));
            QVERIFY(!IsRefusedMaximum(f.doc.maximumText(ChartMaximum::Sig3)));
        }
    }
};

QTEST_APPLESS_MAIN(DocumentChecksTest)
#include "test_document_checks.moc"
