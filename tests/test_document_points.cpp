/*
 * Tests the points-file half of ChartDocument through DocumentFixture, which records the events
 * and messages the document raises and fakes the file writer. A read runs in two steps: beginRead
 * forgets any earlier choice, readForOpen or readForMerge fills only the read session and returns
 * a preview and line count, and acceptRead then copies the session text into the main points text
 * and sets the label; openFile does all of this in one call. The other tests cover the dots drawn
 * from the main text, the record of what the latest Plot Points left out, the memoised reading of
 * each text, clearing, and saving.
 */
#include "core/document/chart_data.h"
#include "document_fixture.h"
#include "dot_texts.h"

using namespace tq;

namespace {
// A heading line and three data lines; readForOpen counts all four lines, but plotting shows that
// the heading gives no dot and that σ3 −21 falls outside the default chart.
const std::string kPoints = "Sig1\tSig3\tType\r\n100\t50\ti\r\n100\t-20\tb\r\n100\t-21\tb\r\n";
// Five one-point lines, used as the main text that a merge appends to.
const std::string kFive = "1\t1\ti\r\n2\t2\ti\r\n3\t3\ti\r\n4\t4\ti\r\n5\t5\ti\r\n";
// Types in upper case; merged after kFive, this text has to appear byte for byte at the end of the
// session text.
const std::string kThree = "30\t5\tI\r\n60\t10\tB\r\n90\t15\tF\r\n";
// The message pair acceptRead raises when no successful read has chosen a file since the last
// beginRead.
const QString kNothingChosen = Msg("File not properly selected, click on data file !", "Select file");
// The message each failed read raises, whether it came from Open, Merge or openFile.
const QString kReadError = Msg("A error occurred, most probably due to an unknown file-format", "Error Message");

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Restores the working directory when it goes.
struct WorkingDirectory {
    explicit WorkingDirectory(const std::filesystem::path& path) { std::filesystem::current_path(path); }
    ~WorkingDirectory() { std::filesystem::current_path(saved); }
    std::filesystem::path saved = std::filesystem::current_path();
};
} // namespace

class DocumentPointsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Every test writes its files into this one directory and reuses names such as tests.txt,
    // overwriting them.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void readThenAccept()
    {
        const auto file = WritePointsFile(dir_, "tests.txt", kPoints);
        DocumentFixture f;
        f.doc.beginRead();
        // readForOpen fills only the session; the preview holds the file's bytes and the count
        // includes the heading line.
        const ReadOutcome outcome = f.doc.readForOpen(file);
        QVERIFY(!outcome.failed);
        QCOMPARE(Text(outcome.preview), Text(kPoints));
        QCOMPARE(outcome.countText, std::string("4"));
        QCOMPARE(Text(f.doc.pointsSession().pointsText), Text(kPoints));
        QVERIFY(f.doc.pointsText().empty()); // the main text waits for the accept
        // No event fires until the read is accepted.
        QVERIFY(f.events.isEmpty());

        // Accepting copies the session text into the main text, takes the file's path as the
        // label, and raises a single "points" event.
        QVERIFY(f.doc.acceptRead());
        QCOMPARE(Text(f.doc.pointsText()), Text(kPoints));
        QCOMPARE(f.doc.pointsLabel(), file);
        QCOMPARE(f.events, QStringList{"points"});
    }

    void acceptNeedsAChosenFile()
    {
        const auto file = WritePointsFile(dir_, "tests.txt", kPoints);
        DocumentFixture f;
        QVERIFY(!f.doc.acceptRead());
        QCOMPARE(f.events, QStringList{kNothingChosen});

        // A new read forgets the file chosen in the last one.
        f.doc.readForOpen(file);
        // A successful read lets acceptRead go through; beginRead then clears the choice, so the
        // second accept is refused while the text and label from the first are kept.
        QVERIFY(f.doc.acceptRead());
        f.forget();
        f.doc.beginRead();
        QVERIFY(!f.doc.acceptRead());
        QCOMPARE(f.events, QStringList{kNothingChosen});
        QCOMPARE(Text(f.doc.pointsText()), Text(kPoints));
        QCOMPARE(f.doc.pointsLabel(), file);
    }

    void mergeThreeLinesIntoFive()
    {
        const auto five = WritePointsFile(dir_, "five.txt", kFive);
        const auto three = WritePointsFile(dir_, "three.dat", kThree);
        DocumentFixture f;
        QVERIFY(f.doc.openFile(five));
        f.doc.beginRead();
        // A merge builds the session text as the main text followed by the new file, but the
        // preview and count cover only the new file.
        const ReadOutcome outcome = f.doc.readForMerge(three);
        QVERIFY(!outcome.failed);
        QCOMPARE(Text(f.doc.pointsSession().pointsText), Text(kFive + kThree));
        QCOMPARE(Text(outcome.preview), Text(kThree));
        QCOMPARE(outcome.countText, std::string("3"));
        QCOMPARE(Text(f.doc.pointsText()), Text(kFive));

        // The label moves to the merged file, not to the file that was opened first.
        QVERIFY(f.doc.acceptRead());
        QCOMPARE(Text(f.doc.pointsText()), Text(kFive + kThree));
        QCOMPARE(f.doc.pointsLabel(), three);
        QVERIFY(f.messages().isEmpty());
    }

    void failedReadsLeaveTheMainText()
    {
        const auto file = WritePointsFile(dir_, "tests.txt", kPoints);
        const auto missing = std::filesystem::path(dir_.path().toStdString()) / "missing.txt";
        DocumentFixture f;
        QVERIFY(f.doc.openFile(file));
        f.forget();

        // Each of the three failing calls raises kReadError once and leaves both the main text and
        // the label unchanged.
        QVERIFY(f.doc.readForOpen(missing).failed);
        QVERIFY(f.doc.readForMerge(missing).failed);
        QVERIFY(!f.doc.openFile(missing));
        QCOMPARE(f.events, QStringList({kReadError, kReadError, kReadError}));
        QCOMPARE(Text(f.doc.pointsText()), Text(kPoints));
        QCOMPARE(f.doc.pointsLabel(), file);
    }

    void openFileShowsAnAbsolutePath()
    {
        WritePointsFile(dir_, "tests.txt", kPoints);
        QVERIFY(QDir(dir_.path()).mkpath("sub"));
        DocumentFixture f;
        // The guard lives until the end of the test, so the relative path with "sub/.." is
        // resolved inside the temporary directory, and the label that comes back is the absolute,
        // simplified path.
        const WorkingDirectory inside(dir_.path().toStdString());
        QVERIFY(f.doc.openFile("sub/../tests.txt"));
        QCOMPARE(f.doc.pointsLabel(), std::filesystem::current_path() / "tests.txt");
        QCOMPARE(Text(f.doc.pointsText()), Text(kPoints));
    }

    void plotPoints_data()
    {
        QTest::addColumn<QString>("pointSize");
        QTest::addColumn<int>("rightMoves");
        QTest::addColumn<QStringList>("dots");
        // The heading is no point.
        QTest::newRow("defaults") << "" << 0 << QStringList{"1700 -3400 (0,0,255) 3", "-680 -3400 (255,0,0) 3"};
        QTest::newRow("point size 8") << "8" << 0 << QStringList{"1700 -3400 (0,0,255) 17", "-680 -3400 (255,0,0) 17"};
        // The left end is -50 now, so sigma-3 = -21 lies inside.
        QTest::newRow("axis moved right") << "" << 1
                                          << QStringList{"2040 -3400 (0,0,255) 3", "136 -3400 (255,0,0) 3",
                                                         "108.8 -3400 (255,0,0) 3"};
    }
    void plotPoints()
    {
        QFETCH(QString, pointSize);
        QFETCH(int, rightMoves);
        QFETCH(QStringList, dots);
        DocumentFixture f;
        QVERIFY(f.doc.openFile(WritePointsFile(dir_, "tests.txt", kPoints)));
        if (!pointSize.isEmpty())
            f.doc.choosePointSize(pointSize.toStdString());
        for (int move = 0; move < rightMoves; ++move)
            f.doc.moveAxisRight();
        // clearAll removes earlier drawing, so the surface holds only these dots; the point size
        // and the moved axis survive it.
        f.doc.clearAll();
        f.doc.plotPoints();
        QCOMPARE(DotTexts(f.drawnAfterFrame()), dots);
        QVERIFY(f.messages().isEmpty());
    }

    // The window's note follows the latest Plot Points while the points text is the one it plotted.
    void linesLeftOutByTheLatestPlotOfTheText()
    {
        DocumentFixture f;
        QVERIFY(f.doc.openFile(WritePointsFile(dir_, "tests.txt", kPoints)));
        QVERIFY(!f.doc.mainPointsPlotted()); // not plotted yet
        f.doc.plotPoints();
        const PointsPlotted heading{2, 3, 1, {1, "Sig1\tSig3\tType"}};
        QVERIFY(f.doc.mainPointsPlotted() && *f.doc.mainPointsPlotted() == heading);
        f.set(ParameterBox::RockmassStrength, "100");
        f.set(ParameterBox::StrengthFactor, "4");
        f.doc.plotMohrCoulomb(); // a later plot of something else changes nothing
        QVERIFY(f.doc.mainPointsPlotted() && *f.doc.mainPointsPlotted() == heading);

        // The appended lines change the text, so the note stops matching it; both new lines are
        // counted as left out and the total stays 3.
        f.doc.importPoints("158,4\t10\tf\r\n12abc\t5\ti\r\n", "lab.csv", ChartDocument::ImportMode::Append);
        QVERIFY(!f.doc.mainPointsPlotted()); // the text is no longer the one plotted
        f.doc.plotPoints();
        QVERIFY(f.doc.mainPointsPlotted() && *f.doc.mainPointsPlotted() == (PointsPlotted{2, 3, 3, {1, "Sig1\tSig3\tType"}}));
        f.doc.clearAll();
        QVERIFY(!f.doc.mainPointsPlotted());
    }

    // The main text is read once however many commands take its points (plots, a redraw, both
    // fits, the chart data, the counts, a state restored); a changed text is read once again, and
    // each plot is drawn again from its own text's reading.
    void pointsReadOncePerText()
    {
        DocumentFixture f;
        int readings = 0;
        // The reader is replaced by one that counts its calls and otherwise reads the text as
        // usual.
        f.doc.setPointsReader([&readings](std::string_view text) {
            ++readings;
            return ReadPoints(text);
        });
        QVERIFY(f.doc.openFile(WritePointsFile(dir_, "tests.txt", "100\t0\ti\r\n140\t10\ti\r\n181\t20\tb\r\n")));
        f.doc.plotPoints();
        f.doc.plotPoints();
        f.doc.redrawAtCurrentScale();
        QVERIFY(f.doc.fitMohrCoulomb(PointTypes{}));
        f.doc.fitHoekBrown(PointTypes{}, HoekBrownOptions{});
        const std::string csv = ChartDataCsv(f.doc.plots());
        QCOMPARE(f.doc.mainPointsPlotted()->total, std::size_t{3});
        QCOMPARE(f.doc.points()->points.size(), std::size_t{3});
        // Restoring the document's own state neither reads again nor changes the chart data.
        f.doc.restore(f.doc.state());
        QCOMPARE(readings, 1);
        QCOMPARE(ChartDataCsv(f.doc.plots()), csv);

        f.doc.importPoints("120\t30\tb\r\n", "lab.csv", ChartDocument::ImportMode::Append);
        f.doc.plotPoints();
        QVERIFY(f.doc.fitMohrCoulomb(PointTypes{}));
        // The appended text is read once more, by the plot and the fit together.
        QCOMPARE(readings, 2);
        f.doc.redrawAtCurrentScale();
        QCOMPARE(readings, 2);
        // The redraw replays each plot from the reading of its own text: the first plot still has
        // 3 points and the latest has 4.
        QCOMPARE(f.doc.plots().back().points.total, std::size_t{4});
        QCOMPARE(f.doc.plots().front().points.total, std::size_t{3});
    }

    void clearPoints()
    {
        DocumentFixture f;
        QVERIFY(f.doc.openFile(WritePointsFile(dir_, "tests.txt", kPoints)));
        f.doc.plotPoints();
        const auto drawn = f.doc.surface().primitives();
        f.forget();
        // clearPoints empties the text and label and raises "points", but the dots already drawn
        // stay on the surface.
        f.doc.clearPoints();
        QCOMPARE(f.events, QStringList{"points"});
        QVERIFY(f.doc.pointsText().empty());
        QVERIFY(f.doc.pointsLabel().empty());
        QVERIFY(f.doc.surface().primitives() == drawn); // the dots stay

        // With an empty text, Plot Points adds nothing to the surface.
        f.doc.plotPoints();
        QVERIFY(f.doc.surface().primitives() == drawn);
        QVERIFY(!f.doc.acceptRead()); // the read is forgotten too
        QCOMPARE(f.messages(), QStringList{kNothingChosen});
    }

    void savePoints()
    {
        // Bytes that are no UTF-8 and a last line without a break must reach the writer unchanged.
        const std::string bytes = "100\t\xe9\xfc\tx\r\n100\t50\ti";
        const auto file = WritePointsFile(dir_, "odd.txt", bytes);
        DocumentFixture f;
        QVERIFY(f.doc.openFile(file));
        const std::string text = f.doc.pointsText();
        // A file clicked in the Open window but never accepted is not what gets saved.
        f.doc.beginRead();
        QVERIFY(!f.doc.readForOpen(WritePointsFile(dir_, "other.txt", kThree)).failed);
        f.forget();

        // An empty path is refused before the writer is ever called.
        QVERIFY(!f.doc.savePoints({}));
        QCOMPARE(f.events, QStringList{Msg("Select a file name !", "Select file name")});
        QVERIFY(f.writer.writes.empty());

        f.forget();
        // The fake writer fails with this reason; the message shows the path and the reason, and
        // the label and text stay as they were.
        f.writer.failure = "No space left on device";
        QVERIFY(!f.doc.savePoints("/data/out.txt"));
        QCOMPARE(f.events, QStringList{Msg("The file /data/out.txt could not be written: No space left on device",
                                           "Save error")});
        QCOMPARE(f.doc.pointsLabel(), file);
        QCOMPARE(Text(f.doc.pointsText()), Text(text));

        f.forget();
        f.writer.failure.reset();
        f.writer.writes.clear();
        QVERIFY(f.doc.savePoints("/data/out.txt"));
        QCOMPARE(f.writer.writes.size(), std::size_t(1));
        QCOMPARE(f.writer.writes[0].path, std::filesystem::path("/data/out.txt"));
        // The written bytes are the opened ones unchanged, with only a line break added after the
        // last line; the unaccepted other.txt plays no part.
        QCOMPARE(QByteArray::fromStdString(f.writer.writes[0].bytes), QByteArray::fromStdString(bytes + "\r\n"));
        QCOMPARE(f.doc.pointsLabel(), std::filesystem::path("/data/out.txt"));
        QCOMPARE(f.events, QStringList{"points"});
    }
};

QTEST_APPLESS_MAIN(DocumentPointsTest)
#include "test_document_points.moc"
