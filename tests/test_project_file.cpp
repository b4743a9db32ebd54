// The chart project: every kind of plot and setting saved and opened again gives the same
// document and the same chart to the pixel; a file that cannot be read whole changes nothing.

#include "document_fixture.h"

#include "core/document/project_file.h"
#include "render/chart_export.h"
#include "render/chart_painter.h"

#include <QImage>
#include <QPainter>

#include <functional>

using namespace tq;

namespace {

using Scenario = std::function<void(DocumentFixture&)>;

// Tab-separated with a header row and CRLF line ends; the third column gives each of the four rows
// a different type code, so the points text and its types both have to survive a save.
const std::string kPoints = "Sig1\tSig3\tType\r\n100\t50\ti\r\n150\t20\tb\r\n80\t-5\tf\r\n120\t30\to\r\n";
// Latin-1 "é" in a type code: not UTF-8, kept byte for byte all the same.
const std::string kLatin1Points = "100\t50\t\xE9\r\n150\t20\tb\r\n";

// Types the strength and factor boxes first, because plotMohrCoulomb reads its inputs from the box
// texts and not from arguments.
void PlotMc(DocumentFixture& f, const char* strength, const char* factor)
{
    f.set(ParameterBox::RockmassStrength, strength);
    f.set(ParameterBox::StrengthFactor, factor);
    f.doc.plotMohrCoulomb();
}

void PlotHb(DocumentFixture& f)
{
    f.set(ParameterBox::Ucs, "100");
    f.set(ParameterBox::HoekBrownM, "10");
    f.set(ParameterBox::HoekBrownS, "1");
    f.doc.plotHoekBrown();
}

// Hands openPoints a FileBytes marked complete, with the size equal to the byte count, as a whole
// file that was read without error would arrive.
void OpenPoints(DocumentFixture& f, const std::string& bytes, const char* label)
{
    FileBytes read;
    read.bytes = bytes;
    read.complete = true;
    read.size = bytes.size();
    QVERIFY(f.doc.openPoints(read, label));
}

// Only the cutoff text varies between calls; SIGCI 50, MI 10, GSI 45 and D 0 stay fixed, so plots
// built from these texts differ by the cutoff alone.
RockMassTexts RockMassOf(const char* cutoff)
{
    RockMassTexts texts;
    texts.sigci = "50";
    texts.mi = "10";
    texts.gsi = "45";
    texts.disturbance = "0";
    texts.cutoff = cutoff;
    return texts;
}

struct NamedScenario {
    const char* name;
    Scenario run;
};

// Built once and shared, so roundTrip_data and roundTrip see the same list and a row's int picks
// the same scenario in both. Each entry leaves the document in a different state to be saved.
const std::vector<NamedScenario>& Scenarios()
{
    static const std::vector<NamedScenario> scenarios{
        {"start-up chart with heading and legend",
         [](DocumentFixture& f) {
             // The heading holds a dash and a Greek letter beyond ASCII, so any change to the
             // heading's bytes on the way through the file shows in the comparison.
             f.doc.setHeading("Granite, borehole 7 – σ1 at failure");
             f.doc.setLegendShown(true);
             f.doc.setLegendPosition(LegendPosition::LowerRight);
             f.doc.setGridShown(true);
             f.doc.setMogiLineShown(true);
         }},
        {"Mohr-Coulomb with cutoff, colour and width",
         [](DocumentFixture& f) {
             f.set(ParameterBox::TensionCutoffMc, "-10");
             f.doc.setLineColourText("Blue");
             f.doc.chooseLineWidth("2");
             PlotMc(f, "100", "4");
         }},
        {"Hoek-Brown and points of a non-UTF-8 text",
         [](DocumentFixture& f) {
             f.doc.setLineColourText("Red");
             PlotHb(f);
             OpenPoints(f, kLatin1Points, "/data/lab\xE9.txt");
             f.doc.choosePointSize("3");
             f.doc.plotPoints();
         }},
        {"rock mass with cutoff, and its equivalent line",
         [](DocumentFixture& f) {
             f.doc.setLineColourText("Green");
             // Two rock-mass plots, with and without a cutoff, then the equivalent line, so the
             // project stores several remembered plots whose boxes differ only in the cutoff.
             QVERIFY(f.doc.plotRockMass(RockMassOf("-0.05")));
             QVERIFY(f.doc.plotRockMass(RockMassOf("")));
             QVERIFY(f.doc.plotEquivalentMohrCoulomb(RockMassOf("")));
         }},
        {"axis moves between plots, then a stale scale",
         [](DocumentFixture& f) {
             PlotMc(f, "100", "4");
             f.doc.moveAxisRight();
             f.doc.moveAxisRight();
             PlotHb(f);
             // Retyping a maximum after the plots makes the scale stale; the axis move that
             // follows has to keep that stale flag and the shift through the save.
             f.retype(ChartMaximum::Sig1, "300");
             f.doc.moveAxisLeft();
         }},
        {"cleared, plotted, rescaled and redrawn",
         [](DocumentFixture& f) {
             PlotHb(f);
             f.doc.moveAxisRight();
             f.doc.clearAll();
             OpenPoints(f, kPoints, "/data/points.txt");
             f.doc.plotPoints();
             PlotMc(f, "50", "3");
             f.retype(ChartMaximum::Sig3, "60");
             // The redraw uses the retyped sig3 maximum of 60 after the clear, so only the plots
             // made after clearAll count.
             f.doc.redrawAtCurrentScale();
         }},
        {"points plots of an earlier text and of the main one",
         [](DocumentFixture& f) {
             // The first points plot is of a text that the next OpenPoints replaces as the main
             // one, so the project has to keep the earlier text for that plot besides the main
             // text.
             OpenPoints(f, kPoints, "/data/a.txt");
             f.doc.plotPoints();
             OpenPoints(f, kLatin1Points, "/data/b.txt");
             f.doc.plotPoints();
             f.doc.plotPoints();
             f.doc.clearPoints();
         }},
        {"redraw at a scale that cannot be read, then a plot at a good one",
         [](DocumentFixture& f) {
             PlotMc(f, "100", "4");
             // An empty sig1 maximum cannot be read, so the redraw at that scale is what gets
             // saved before a good maximum of 250 and a new plot.
             f.retype(ChartMaximum::Sig1, "");
             f.doc.redrawAtCurrentScale();
             f.retype(ChartMaximum::Sig1, "250");
             PlotHb(f);
         }},
        {"a fit used and plotted",
         [](DocumentFixture& f) {
             OpenPoints(f, kPoints, "/data/points.txt");
             // An empty PointTypes is passed; the fit has to exist for the kPoints text before
             // useFit copies it into the boxes that plotMohrCoulomb reads.
             const auto fit = f.doc.fitMohrCoulomb(PointTypes{});
             QVERIFY(fit);
             f.doc.useFit(*fit);
             f.doc.plotMohrCoulomb();
         }},
    };
    return scenarios;
}

// Paints the whole chart into a white RGB32 image of the export size; comparing two such images
// with == checks the charts pixel by pixel.
QImage Painted(const ChartDocument& document)
{
    QImage image(ChartPixelSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintChart(painter, QRectF(QPointF(0, 0), QSizeF(image.size())), document, DocumentLook(document));
    return image;
}

// Stores the project bytes under a fixed name in the temporary directory, so openProject reads
// them from a real file on disk.
std::filesystem::path WriteProject(const QTemporaryDir& dir, const std::string& bytes)
{
    return WritePointsFile(dir, "chart.tqchart", bytes);
}

// Compares field by field so that a failure names the field that differs. The drawn primitives and
// the painted pixels come last, after the state they depend on.
void CompareDocuments(const ChartDocument& opened, const ChartDocument& saved)
{
    for (int box = 0; box < kParameterBoxCount; ++box)
        QCOMPARE(opened.parameterText(ParameterBox(box)), saved.parameterText(ParameterBox(box)));
    QCOMPARE(opened.maximumText(ChartMaximum::Sig1), saved.maximumText(ChartMaximum::Sig1));
    QCOMPARE(opened.maximumText(ChartMaximum::Sig3), saved.maximumText(ChartMaximum::Sig3));
    QCOMPARE(opened.yAxisShift(), saved.yAxisShift());
    QCOMPARE(opened.axisLabels().sig1, saved.axisLabels().sig1);
    QCOMPARE(opened.axisLabels().sig3, saved.axisLabels().sig3);
    QCOMPARE(opened.pen().lineWidth, saved.pen().lineWidth);
    QCOMPARE(opened.pen().pointWidth, saved.pen().pointWidth);
    QCOMPARE(opened.pen().lineColour, saved.pen().lineColour);
    QCOMPARE(opened.heading(), saved.heading());
    QCOMPARE(opened.legendShown(), saved.legendShown());
    QCOMPARE(opened.legendPosition(), saved.legendPosition());
    QCOMPARE(opened.gridShown(), saved.gridShown());
    QCOMPARE(opened.mogiLineShown(), saved.mogiLineShown());
    QVERIFY(opened.pointsText() == saved.pointsText());
    QCOMPARE(opened.pointsLabel(), saved.pointsLabel());
    QCOMPARE(opened.scaleStale(), saved.scaleStale());
    QCOMPARE(opened.plots().size(), saved.plots().size());
    for (std::size_t i = 0; i < saved.plots().size(); ++i) {
        const RememberedPlot& a = opened.plots()[i];
        const RememberedPlot& b = saved.plots()[i];
        QCOMPARE(a.kind, b.kind);
        QCOMPARE(a.boxes, b.boxes);
        QCOMPARE(a.vertices, b.vertices);
        QCOMPARE(a.points, b.points);
        QCOMPARE(a.scale.w, b.scale.w);
        QCOMPARE(a.scale.t, b.scale.t);
        // Only points plots carry a points text, so it is dereferenced only for that kind.
        if (b.kind == RememberedPlot::Kind::Points)
            QVERIFY(*a.pointsText == *b.pointsText);
    }
    QVERIFY(opened.surface().primitives() == saved.surface().primitives());
    QVERIFY(Painted(opened) == Painted(saved));
}

} // namespace

class ProjectFileTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void nonUtf8TextIsBase64WithItsFlag();
    void refusalsLeaveTheChart_data();
    void refusalsLeaveTheChart();
    void saveFailureIsShown();
};

// One row for each scenario, named by the scenario and holding its index into Scenarios().
void ProjectFileTest::roundTrip_data()
{
    QTest::addColumn<int>("scenario");
    for (std::size_t i = 0; i < Scenarios().size(); ++i)
        QTest::newRow(Scenarios()[i].name) << int(i);
}

// Saves through the fixture's writer, which records the bytes instead of writing to disk. Those
// bytes are then put in a real file and opened into a second document that already holds a
// different plot. The opened document must match the saved one, and saving it again must give the
// same bytes.
void ProjectFileTest::roundTrip()
{
    QFETCH(int, scenario);
    DocumentFixture saved;
    Scenarios()[std::size_t(scenario)].run(saved);
    QVERIFY(saved.doc.saveProject("/projects/chart.tqchart"));
    QCOMPARE(saved.writer.writes.size(), std::size_t(1));
    QCOMPARE(saved.writer.writes[0].path, std::filesystem::path("/projects/chart.tqchart"));
    const std::string bytes = saved.writer.writes[0].bytes;

    QTemporaryDir dir;
    DocumentFixture opened;
    PlotMc(opened, "30", "2"); // something to be replaced
    // Clears what the first plot recorded, so the check for no messages covers openProject alone.
    opened.forget();
    QVERIFY(opened.doc.openProject(WriteProject(dir, bytes)));
    QCOMPARE(opened.messages(), QStringList());
    CompareDocuments(opened.doc, saved.doc);
    // What was opened saves as the same bytes.
    QCOMPARE(ProjectJson(opened.doc.state()), bytes);
}

// A points text that is not UTF-8 is written as base64 with a true base64 flag beside it, and
// ReadProject turns it back into the same bytes.
void ProjectFileTest::nonUtf8TextIsBase64WithItsFlag()
{
    DocumentFixture f;
    OpenPoints(f, kLatin1Points, "/data/b.txt");
    const std::string bytes = ProjectJson(f.doc.state());
    QVERIFY(bytes.find("\"text\": \"MTAwCTUwCekNCjE1MAkyMAliDQo=\"") != std::string::npos);
    QVERIFY(bytes.find("\"base64\": true") != std::string::npos);
    const auto read = ReadProject(bytes);
    QVERIFY(std::holds_alternative<DocumentState>(read));
    QVERIFY(*std::get<DocumentState>(read).pointsText == kLatin1Points);
}

// The good project holds a Hoek-Brown plot and then a points plot, so plots[0] and plots[1] in the
// expected reasons are those two. Each row edits one spot of that text.
void ProjectFileTest::refusalsLeaveTheChart_data()
{
    DocumentFixture f;
    PlotHb(f);
    OpenPoints(f, kPoints, "/data/a.txt");
    f.doc.plotPoints();
    const std::string good = ProjectJson(f.doc.state());
    // Replaces only the first occurrence; the Q_ASSERT stops the run if a needle is absent, since
    // a row with nothing replaced would test the good file.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string bytes = good;
        const std::size_t at = bytes.find(from);
        Q_ASSERT(at != std::string::npos);
        return bytes.replace(at, from.size(), to);
    };
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("reason");
    // Cut at half the length, the JSON ends early and the reason names the next, 1-based byte: a
    // 400-byte file cut to 200 bytes reports byte 201.
    QTest::newRow("truncated") << good.substr(0, good.size() / 2) << "it is not valid JSON (at byte " + QString::number(good.size() / 2 + 1) + ")";
    QTest::newRow("empty") << std::string() << "it is not valid JSON (at byte 1)";
    QTest::newRow("number beyond a double") << replaced("\"heading\": \"\"", "\"heading\": 1e999999") << "it holds a number too large to read";
    // An empty reason means only the start of the message is checked, because the rest of the text
    // is not fixed here.
    QTest::newRow("not UTF-8") << replaced("\"heading\": \"\"", "\"heading\": \"\xE9\"") << QString();
    QTest::newRow("wrong format name") << replaced("tolvane-quarnel-chart", "tolvane-quarnel-sheet") << "it is not a chart project";
    QTest::newRow("a list") << std::string("[1, 2]") << "it is not a chart project";
    QTest::newRow("newer version") << replaced("\"version\": 1", "\"version\": 2")
                                   << "it was written in a newer format (version 2); this program reads version 1";
    QTest::newRow("unknown plot kind") << replaced("\"kind\": \"points\"", "\"kind\": \"joints\"")
                                       << "plots[1] is of an unknown kind \"joints\"";
    QTest::newRow("missing box") << replaced("\"ucs\": \"100\",", "") << "boxes has no \"ucs\"";
    QTest::newRow("axis shift out of range") << replaced("\"axis_shift\": 0", "\"axis_shift\": 5")
                                             << "axis_shift is not a whole number from 0 to 4";
    QTest::newRow("unknown colour") << replaced("\"line_colour\": \"0\"", "\"line_colour\": \"1e300\"")
                                    << "pen.line_colour is not a colour of the list";
    // The zero replaces the scale stored with the first plot, so the reason names plots[0].scale.
    QTest::newRow("zero maximum") << replaced("\"sig1_max\": 200.0", "\"sig1_max\": 0")
                                  << "plots[0].scale has a maximum that is not above zero";
    QTest::newRow("points text of no plot") << replaced("\"text\": \"main\"", "\"text\": 3")
                                            << "plots[1].text is neither \"main\" nor a number of plot_texts";
}

// The document gets a heading, a plot and an axis shift before the bad open, and its state and
// drawn primitives are kept. After the refusal, exactly one message must be the only event, and
// the state and drawing must be as before.
void ProjectFileTest::refusalsLeaveTheChart()
{
    QFETCH(std::string, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const std::filesystem::path path = WriteProject(dir, bytes);
    DocumentFixture f;
    f.doc.setHeading("before");
    PlotMc(f, "100", "4");
    f.doc.moveAxisRight();
    const DocumentState before = f.doc.state();
    const PrimitiveList primitives = f.doc.surface().primitives();
    f.forget();

    QVERIFY(!f.doc.openProject(path));
    QCOMPARE(f.messages().size(), 1);
    const QString prefix = "The project " + QString::fromStdString(path.string()) + " could not be opened: ";
    // A reason that is left empty only asks that the message begin with the JSON complaint.
    if (reason.isEmpty())
        QVERIFY2(f.messages()[0].startsWith(prefix + "it is not valid JSON"), qPrintable(f.messages()[0]));
    else
        QCOMPARE(f.messages()[0], Msg(prefix + reason, "Open project"));
    QCOMPARE(f.events, f.messages()); // nothing but the message: no box, label or plot changed
    QVERIFY(ChartDocument::SameContent(f.doc.state(), before));
    QVERIFY(f.doc.surface().primitives() == primitives);
}

// The writer is set to fail with an operating-system text; saveProject has to return false and
// show that text in a message titled Save project. Opening a file that does not exist in an empty
// temporary directory must give the no-such-file reason.
void ProjectFileTest::saveFailureIsShown()
{
    DocumentFixture f;
    f.writer.failure = "No space left on device";
    QVERIFY(!f.doc.saveProject("/full/chart.tqchart"));
    QCOMPARE(f.messages(), QStringList{Msg("The file /full/chart.tqchart could not be written: No space left on device", "Save project")});

    QTemporaryDir dir;
    QVERIFY(!f.doc.openProject(std::filesystem::path(dir.path().toStdString()) / "missing.tqchart"));
    QVERIFY2(f.messages().last().endsWith("missing.tqchart could not be opened: no such file [Open project]"),
             qPrintable(f.messages().last()));
}

QTEST_MAIN(ProjectFileTest)
#include "test_project_file.moc"
