/*
 * Tests moving the sigma-3 axis of a ChartDocument left and right through a fresh DocumentFixture
 * per test. Each test checks the resulting shift, the tick labels, the primitives the move appends
 * to the surface, and the events and messages the fixture records. The checks cover both ends of
 * the range and the tension cutoffs that a move raises to the new left end of the axis. Every
 * expected segment is built with Line, and kNoFurther is the message expected when a move is
 * refused.
 */
#include "document_fixture.h"

using namespace tq;
using Box = ParameterBox;

namespace {
// Expected as the only recorded event when a move is refused at either end of the range.
const QString kNoFurther = Msg("The axis cannot shift further", "Invalid operation");

// Every expected axis segment here is 2 pixels wide, so comparisons vary only in the end points
// and the colour.
Primitive Line(float x1, float y1, float x2, float y2, Rgb colour)
{
    return Primitive{Primitive::Kind::Line, x1, y1, x2, y2, colour, 2};
}
} // namespace

class DocumentAxisTest : public QObject {
    Q_OBJECT
private slots:
    // With the default sigma-3 maximum of 100, the expected left label is -100*(1+moves)/(5-moves)
    // and the labels step by a sixth of the span up to 100: one move gives -50 in steps of 25, two
    // give -100 in steps of 33.333, and four give -500 in steps of 100.
    void labelsFollowTheShift_data()
    {
        QTest::addColumn<int>("moves");
        QTest::addColumn<QStringList>("sig3");
        QTest::addColumn<float>("minSig3");
        QTest::newRow("one") << 1 << QStringList{"-50", "-25", "0", "25", "50", "75"} << -50.0f;
        QTest::newRow("two") << 2 << QStringList{"-100", "-66.667", "-33.333", "0", "33.333", "66.667"} << -100.0f;
        QTest::newRow("four") << 4 << QStringList{"-500", "-400", "-300", "-200", "-100", "0"} << -500.0f;
    }
    void labelsFollowTheShift()
    {
        QFETCH(int, moves);
        QFETCH(QStringList, sig3);
        QFETCH(float, minSig3);
        DocumentFixture f;
        // Taken before any move, so the last comparison can show that shifting the sigma-3 axis
        // leaves the sigma-1 labels unchanged.
        const QStringList sig1 = f.sig1Labels();
        for (int move = 0; move < moves; ++move)
            f.doc.moveAxisRight();
        QCOMPARE(f.doc.yAxisShift(), moves);
        QCOMPARE(f.sig3Labels(), sig3);
        QCOMPARE(f.doc.axisLabels().minSig3, minSig3);
        QCOMPARE(f.sig1Labels(), sig1);
        // A move inside the range shows no message.
        QVERIFY(f.messages().isEmpty());
    }

    // Four right moves reach kMaxAxisShift, so the fifth is refused; at shift 0 the first left
    // move is refused.
    void movesStopAtTheEnds_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("fifth move right") << true;
        QTest::newRow("left at the start") << false;
    }
    void movesStopAtTheEnds()
    {
        QFETCH(bool, right);
        DocumentFixture f;
        // For the left case the `right &&` stops the loop before it starts, so the shift stays at
        // 0.
        for (int move = 0; right && move < 4; ++move)
            f.doc.moveAxisRight();
        const int shift = f.doc.yAxisShift();
        QCOMPARE(shift, right ? chart::kMaxAxisShift : 0);
        QVERIFY(f.messages().isEmpty());
        const QStringList labels = f.sig3Labels();
        // Size of the surface before the refused move, so the test can show that the move draws
        // nothing.
        const std::size_t drawn = f.doc.surface().primitives().size();
        // Drops what the set-up recorded, so the event comparison below sees only the refused
        // move.
        f.forget();
        if (right)
            f.doc.moveAxisRight();
        else
            f.doc.moveAxisLeft();
        QCOMPARE(f.events, QStringList{kNoFurther});
        QCOMPARE(f.doc.yAxisShift(), shift);
        QCOMPARE(f.sig3Labels(), labels);
        QCOMPARE(f.doc.surface().primitives().size(), drawn);
    }

    void aMoveErasesAndRedrawsTheAxis()
    {
        DocumentFixture f;
        f.doc.moveAxisRight();
        // The shift is announced while the labels are still those of the old place.
        QCOMPARE(f.events, QStringList({"shift=1", "labels from -50"}));
        const auto& p = f.doc.surface().primitives();
        // The 21 start-up frame primitives are followed by 23 for the move: one white line over
        // the old sigma-3 axis, the black axis at x 680, ten white strokes over the old ticks and
        // eleven black ticks at the new place.
        QCOMPARE(p.size(), std::size_t(21 + 2 + 10 + 11));
        QCOMPARE(p[21], Line(0, -40, 0, -6800, colours::kWhite)); // spares the sigma-3 axis
        QCOMPARE(p[22], Line(680, 0, 680, -6800, colours::kBlack));
        // The old ticks run from y -680 to -6800 in steps of 680, so ten are erased; the new ticks
        // also include y 0, which makes eleven.
        QCOMPARE(p[23], Line(-20, -680, 20, -680, colours::kWhite));
        QCOMPARE(p[32], Line(-20, -6800, 20, -6800, colours::kWhite));
        // The new ticks span x 670 to 700 around the moved axis, while the erased ones spanned -20
        // to 20 around x 0.
        QCOMPARE(p[33], Line(670, 0, 700, 0, colours::kBlack));
        QCOMPARE(p[43], Line(670, -6800, 700, -6800, colours::kBlack));

        f.doc.moveAxisLeft();
        // Moving back appends another 23 primitives after the first 44; nothing is removed from
        // the surface, and erasing is done by drawing over in white.
        QCOMPARE(p.size(), std::size_t(44 + 23));
        QCOMPARE(p[44], Line(680, -40, 680, -6800, colours::kWhite));
        QCOMPARE(p[45], Line(0, 0, 0, -6800, colours::kBlack));
        // Back at shift 0, the labels are the start-up ones again.
        QCOMPARE(f.sig3Labels(), QStringList({"-20", "0", "20", "40", "60", "80"}));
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
        // After a right move, the boxes that were raised are named as a prefix of one shared
        // message; after a left move the wording differs for MC, HB or both.
        QTest::newRow("right MC") << "-45" << "-10" << true << "MC The tension cutoff cannot be smaller than -30" << "-30" << "-10";
        QTest::newRow("right HB") << "-10" << "-45" << true << "HB The tension cutoff cannot be smaller than -30" << "-10" << "-30";
        QTest::newRow("left both") << "-90" << "-60" << false << "The MC and HB tension cutoff values cannot be smaller than -50" << "-50" << "-50";
        // An HB cutoff of -50 equals the new left end and is kept; only values below the left end
        // are raised.
        QTest::newRow("left MC") << "-90" << "-50" << false << "The MC tension cutoff value cannot be smaller than -50" << "-50" << "-50";
        QTest::newRow("left HB") << "0" << "-51" << false << "The HB tension cutoff value cannot be smaller than -50" << "0" << "-50";
        QTest::newRow("left none") << "-20" << "-10" << false << "" << "-20" << "-10";
        // Empty cutoff boxes are neither checked nor filled in by the move.
        QTest::newRow("empty cutoffs") << "" << "" << false << "" << "" << "";
    }
    void cutoffPullUps()
    {
        QFETCH(QString, mc);
        QFETCH(QString, hb);
        QFETCH(bool, right);
        QFETCH(QString, message);
        QFETCH(QString, mcAfter);
        QFETCH(QString, hbAfter);
        DocumentFixture f;
        f.doc.moveAxisRight();
        f.doc.moveAxisRight(); // shift 2, left end -100
        f.set(Box::TensionCutoffMc, mc.toStdString());
        f.set(Box::TensionCutoffHb, hb.toStdString());
        // Relabelling alone pulls nothing up; the move does. Left end -15 now, -30 at shift 3.
        if (right)
            f.doc.setMaximumText(ChartMaximum::Sig3, "15");
        // No message yet, even though -45 already lies below the relabelled left end of -15.
        QVERIFY(f.messages().isEmpty());
        if (right)
            f.doc.moveAxisRight();
        else
            f.doc.moveAxisLeft();
        // Every message about raising a cutoff carries the title "Tension cutoff error".
        QCOMPARE(f.messages(), message.isEmpty() ? QStringList{} : QStringList{Msg(message, "Tension cutoff error")});
        QCOMPARE(f.text(Box::TensionCutoffMc), mcAfter);
        QCOMPARE(f.text(Box::TensionCutoffHb), hbAfter);
    }

    // Moving from shift 1 to shift 0 raises the left end from -50 to -20.
    void leftMoveExampleWithCutoffs()
    {
        DocumentFixture f;
        f.doc.moveAxisRight(); // shift 1, left end -50
        f.set(Box::TensionCutoffMc, "-20");
        f.set(Box::TensionCutoffHb, "-10");
        // -20 equals the new left end and -10 lies above it, so nothing is raised.
        f.doc.moveAxisLeft();
        QVERIFY(f.messages().isEmpty());
        f.doc.moveAxisRight();
        f.set(Box::TensionCutoffMc, "-30");
        f.forget();
        // -30 lies below -20, so only the MC box is raised, and HB keeps -10.
        f.doc.moveAxisLeft();
        // The boxes are pulled up after the new labels are out and the message is shown.
        QCOMPARE(f.events,
                 QStringList({"shift=0", "labels from -20",
                              Msg("The MC tension cutoff value cannot be smaller than -20", "Tension cutoff error"),
                              "T_MC=-20"}));
        QCOMPARE(f.text(Box::TensionCutoffMc), QString("-20"));
        QCOMPARE(f.text(Box::TensionCutoffHb), QString("-10"));
    }
};

QTEST_APPLESS_MAIN(DocumentAxisTest)
#include "test_document_axis.moc"
