// Undo and redo over every kind of change: each undo gives back the chart, the boxes and the
// points exactly as they were, each redo the state after the change; a run of typing in one box
// is one step, and at least a hundred steps are kept.

#include "document_fixture.h"

#include "core/document/undo_history.h"

#include <functional>

using namespace tq;

namespace {

// The history hears of each finished change, as the window's listener passes it on.
struct HistoryFixture : DocumentFixture {
    struct Forward : RecordingListener {
        Forward(HistoryFixture& f) : RecordingListener(f.doc, f.events), fixture(f) {}
        void changeMade(const DocumentChange& change) override
        {
            // The history is still empty while the constructor draws the starting chart, so those
            // changes are not steps and the first undo can go no further back than the fixture's
            // finished state.
            if (fixture.history)
                fixture.history->changeMade(change);
        }
        HistoryFixture& fixture;
    };
    Forward forward{*this};
    // This is held in an optional so it can be built last, over the finished document.
    std::optional<UndoHistory> history;

    // Builds the starting chart before any history exists: R is 100 and K is 4, the Mohr-Coulomb
    // line is drawn, and two points are opened and plotted.
    HistoryFixture()
    {
        doc.setListener(&forward);
        set(ParameterBox::RockmassStrength, "100");
        set(ParameterBox::StrengthFactor, "4");
        doc.plotMohrCoulomb();
        FileBytes read;
        // There are two tab-separated rows ending in CRLF, and marking the read complete hands
        // openPoints the whole file at once.
        read.bytes = "100\t50\ti\r\n150\t20\tb\r\n";
        read.complete = true;
        doc.openPoints(read, "/data/first.txt");
        doc.plotPoints();
        // The history takes the document as it now stands as its base state.
        history.emplace(doc);
    }
};

// All that undo must give back.
struct Snapshot {
    std::array<std::string, kParameterBoxCount> boxes;
    std::array<std::string, 2> maxima;
    int shift;
    std::array<std::string, 6> sig3Labels;
    std::int16_t lineWidth, pointWidth;
    std::string colour, heading, points, label;
    bool legend;
    LegendPosition legendPosition;
    bool grid, mogi, stale;
    // The drawn primitives are compared too, so an undo that restores the boxes but leaves a stale
    // drawing still fails.
    std::vector<Primitive> primitives;
    std::size_t plots;
    std::vector<std::vector<StressPoint>> vertices;

    explicit Snapshot(const ChartDocument& d)
        : maxima{d.maximumText(ChartMaximum::Sig1), d.maximumText(ChartMaximum::Sig3)}, shift(d.yAxisShift()),
          sig3Labels(d.axisLabels().sig3), lineWidth(d.pen().lineWidth), pointWidth(d.pen().pointWidth),
          colour(d.pen().lineColour), heading(d.heading()), points(d.pointsText()), label(d.pointsLabel().string()),
          legend(d.legendShown()), legendPosition(d.legendPosition()), grid(d.gridShown()), mogi(d.mogiLineShown()),
          stale(d.scaleStale()),
          primitives(d.surface().primitives().toVector()), plots(d.plots().size())
    {
        for (int box = 0; box < kParameterBoxCount; ++box)
            boxes[std::size_t(box)] = d.parameterText(ParameterBox(box));
        for (const RememberedPlot& plot : d.plots())
            vertices.push_back(plot.vertices);
    }
    // The defaulted equality compares every field in turn, so one differing box text, label or
    // primitive makes two snapshots unequal.
    bool operator==(const Snapshot&) const = default;
};

using Action = std::function<void(HistoryFixture&)>;

struct NamedAction {
    const char* name;
    Action run;
};

// These are the rock-mass texts shared by the last three actions, which all plot from the same
// sigci, mi and GSI.
RockMassTexts RockMass()
{
    RockMassTexts texts;
    texts.sigci = "50";
    texts.mi = "10";
    texts.gsi = "45";
    return texts;
}

// The list is a function-local static, built on first use and shared by the data function and the
// test through the row's index. Each name is also the undo label the test expects, so three
// entries share "Typing".
const std::vector<NamedAction>& Actions()
{
    static const std::vector<NamedAction> actions{
        {"Typing", [](HistoryFixture& f) { f.type(ParameterBox::RockmassStrength, "5"); }},
        {"Typing", [](HistoryFixture& f) { f.type(ChartMaximum::Sig1, "0"); }},
        {"Typing", [](HistoryFixture& f) { f.doc.setHeading("Sandstone"); }},
        {"Line width", [](HistoryFixture& f) { f.doc.chooseLineWidth("5"); }},
        {"Point size", [](HistoryFixture& f) { f.doc.choosePointSize("4"); }},
        {"Line colour", [](HistoryFixture& f) { f.doc.setLineColourText("Purple"); }},
        {"Legend", [](HistoryFixture& f) { f.doc.setLegendShown(true); }},
        {"Legend position", [](HistoryFixture& f) { f.doc.setLegendPosition(LegendPosition::UpperRight); }},
        {"Grid", [](HistoryFixture& f) { f.doc.setGridShown(true); }},
        {"Mogi line", [](HistoryFixture& f) { f.doc.setMogiLineShown(true); }},
        {"Plot MC", [](HistoryFixture& f) { f.doc.plotMohrCoulomb(); }},
        {"Plot HB",
         [](HistoryFixture& f) {
             f.set(ParameterBox::Ucs, "100");
             f.set(ParameterBox::HoekBrownM, "10");
             f.set(ParameterBox::HoekBrownS, "1");
             // Filling the boxes first and reporting them as a Typing step leaves the plot as a
             // step of its own, so one undo takes back only the plot and the undo label reads
             // "Plot HB".
             f.history->changeMade({"Typing", -1}); // the boxes as their own step
             f.doc.plotHoekBrown();
         }},
        {"Plot Points", [](HistoryFixture& f) { f.doc.plotPoints(); }},
        {"CLEAR ALL", [](HistoryFixture& f) { f.doc.clearAll(); }},
        {"Clear all except points", [](HistoryFixture& f) { f.doc.clearAllExceptPoints(); }},
        {"Clear all except MC", [](HistoryFixture& f) { f.doc.clearAllExceptMohrCoulomb(); }},
        {"Clear MC values", [](HistoryFixture& f) { f.doc.clearMohrCoulombValues(); }},
        {"Move axis right", [](HistoryFixture& f) { f.doc.moveAxisRight(); }},
        {"Redraw at current scale",
         [](HistoryFixture& f) {
             f.doc.moveAxisRight();
             // The move is closed as its own step first, so the single undo the test checks takes
             // back only the redraw.
             f.history->changeMade({"Move", -1});
             f.doc.redrawAtCurrentScale();
         }},
        {"Open file",
         [](HistoryFixture& f) {
             // The temporary directory, and the file written into it, lasts until the lambda
             // returns, after acceptRead has finished with it.
             QTemporaryDir dir;
             f.doc.beginRead();
             f.doc.readForOpen(WritePointsFile(dir, "second.txt", "90\t10\tf\r\n"));
             f.doc.acceptRead();
         }},
        {"Merge file",
         [](HistoryFixture& f) {
             QTemporaryDir dir;
             f.doc.beginRead();
             // Merging adds the one row to the two points already loaded, where Open file above
             // replaces them.
             f.doc.readForMerge(WritePointsFile(dir, "second.txt", "90\t10\tf\r\n"));
             f.doc.acceptRead();
         }},
        {"Import table",
         [](HistoryFixture& f) { f.doc.importPoints("80\t5\to\r\n", "/lab/t.csv", ChartDocument::ImportMode::Append); }},
        {"Clear points", [](HistoryFixture& f) { f.doc.clearPoints(); }},
        {"Use fit",
         [](HistoryFixture& f) {
             // These values differ from the fixture's R of 100 and K of 4, so using the fit is a
             // real change.
             MohrCoulombFit fit;
             fit.strength = 91.3;
             fit.factor = 4.46;
             f.doc.useFit(fit);
         }},
        {"Plot rock mass", [](HistoryFixture& f) { QVERIFY(f.doc.plotRockMass(RockMass())); }},
        {"Plot equivalent MC", [](HistoryFixture& f) { QVERIFY(f.doc.plotEquivalentMohrCoulomb(RockMass())); }},
        {"Use in Hoek-Brown panel", [](HistoryFixture& f) { QVERIFY(f.doc.useRockMassInHoekBrownPanel(RockMass())); }},
    };
    return actions;
}

} // namespace

class UndoHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void undoGivesBackTheStateBefore_data();
    void undoGivesBackTheStateBefore();
    void typingRunIsOneStep();
    void aHundredStepsAreKept();
    void modifiedFollowsTheSavedState();
    void nothingChangedIsNoStep();
};

// Each action gets one row, named by index and name so that the three Typing rows stay apart.
void UndoHistoryTest::undoGivesBackTheStateBefore_data()
{
    QTest::addColumn<int>("action");
    for (std::size_t i = 0; i < Actions().size(); ++i)
        QTest::newRow(QString("%1 %2").arg(i).arg(Actions()[i].name).toUtf8()) << int(i);
}

void UndoHistoryTest::undoGivesBackTheStateBefore()
{
    QFETCH(int, action);
    const NamedAction& named = Actions()[std::size_t(action)];
    // Each row starts from a fresh fixture, so no step from an earlier row can be undone.
    HistoryFixture f;
    named.run(f);
    // The state before is taken by undoing rather than before running the action, since Plot HB
    // and Redraw make a step of their own first and the fixture's start is then not the state
    // before the last step.
    const Snapshot before = [&f] {
        f.history->undo();
        return Snapshot(f.doc);
    }();
    f.history->redo();
    const Snapshot after(f.doc);
    // The action must really change something, or the equalities below would hold without proving
    // anything.
    QVERIFY(!(after == before));
    QCOMPARE(QString::fromStdString(f.history->undoAction()), QString(named.name));

    f.history->undo();
    QVERIFY(Snapshot(f.doc) == before);
    QCOMPARE(QString::fromStdString(f.history->redoAction()), QString(named.name));
    f.history->redo();
    QVERIFY(Snapshot(f.doc) == after);
    // Undo after a redo, once more: the drawing goes back whichever way it was restored.
    f.history->undo();
    QVERIFY(Snapshot(f.doc) == before);
}

void UndoHistoryTest::typingRunIsOneStep()
{
    HistoryFixture f;
    const Snapshot start(f.doc);
    f.type(ParameterBox::RockmassStrength, "250");
    f.type(ParameterBox::StrengthFactor, "12");
    QCOMPARE(f.history->undoAction(), std::string("Typing"));
    f.history->undo(); // the run in K, both keys
    QCOMPARE(f.text(ParameterBox::StrengthFactor), QString("4"));
    // Typing in K ends the run in R, so undoing the K run leaves R with the typed 250 appended to
    // 100.
    QCOMPARE(f.text(ParameterBox::RockmassStrength), QString("100250"));
    f.history->undo(); // the run in R, all three keys
    QVERIFY(Snapshot(f.doc) == start);
    // Only the two typing runs were steps, because the fixture's setup came before the history.
    QVERIFY(!f.history->canUndo());

    // After an undo, typing in the same box starts a new step.
    f.type(ParameterBox::RockmassStrength, "1");
    f.history->undo();
    // Tracing R: it goes 100, then 1001, and undo brings it back to 100; it then goes 1002 and
    // 10023, and these two keys are one run, so one undo brings it to 100.
    f.type(ParameterBox::RockmassStrength, "2");
    f.type(ParameterBox::RockmassStrength, "3");
    f.history->undo();
    QVERIFY(Snapshot(f.doc) == start);
}

void UndoHistoryTest::aHundredStepsAreKept()
{
    HistoryFixture f;
    std::vector<Snapshot> states{Snapshot(f.doc)};
    // There are 130 steps, 30 more than the history keeps.
    for (int i = 0; i < 130; ++i) {
        // The step is chosen by i mod 3: 0 moves the axis right, 1 plots MC and 2 moves it left.
        // The checks below need each call to count as one step.
        i % 3 == 0 ? f.doc.moveAxisRight() : i % 3 == 1 ? f.doc.plotMohrCoulomb() : f.doc.moveAxisLeft();
        states.emplace_back(f.doc);
    }
    int undone = 0;
    while (f.history->canUndo()) {
        f.history->undo();
        ++undone;
        // States has 131 entries, so after k undos the document must equal states[130 - k].
        QVERIFY(Snapshot(f.doc) == states[states.size() - 1 - std::size_t(undone)]);
    }
    // Only the newest 100 steps remain, so undoing stops at states[30].
    QCOMPARE(undone, 100);
    for (int i = 0; i < 100; ++i)
        f.history->redo();
    QVERIFY(Snapshot(f.doc) == states.back());
}

void UndoHistoryTest::modifiedFollowsTheSavedState()
{
    HistoryFixture f;
    QVERIFY(!f.history->modified());
    f.type(ParameterBox::Ucs, "7");
    QVERIFY(f.history->modified());
    f.history->undo();
    QVERIFY(!f.history->modified());
    f.history->redo();
    // The saved state is the one with 7 typed.
    f.history->markSaved();
    QVERIFY(!f.history->modified());
    // Typing on after a save is a change of its own, undone back to the saved text.
    f.type(ParameterBox::Ucs, "8");
    QVERIFY(f.history->modified());
    f.history->undo();
    QVERIFY(!f.history->modified());
    QCOMPARE(f.text(ParameterBox::Ucs), QString("7"));
    // This goes back past the save to the empty box, which differs from the saved state.
    f.history->undo();
    QVERIFY(f.history->modified());
    // Once the saved state has been left behind by a new step, no undo gets back to it.
    f.doc.plotMohrCoulomb();
    f.history->undo();
    QVERIFY(f.history->modified());
}

void UndoHistoryTest::nothingChangedIsNoStep()
{
    HistoryFixture f;
    f.doc.chooseLineWidth("1");    // the width it has
    f.doc.setParameterText(ParameterBox::Ucs, ""); // the text it has
    // Emptying the sigma-1 box is a real change, unlike the two calls above.
    f.retype(ChartMaximum::Sig1, "");
    f.doc.plotHoekBrown();          // refused, draws nothing
    // The refused plot is not a step, but the sigma-1 box left empty is.
    QCOMPARE(f.history->undoAction(), std::string("Typing"));
    f.history->undo();
    // Only the emptied box was recorded, so a single undo uses up the history.
    QVERIFY(!f.history->canUndo());
}

QTEST_MAIN(UndoHistoryTest)
#include "test_undo_history.moc"
