#include "core/criteria/registry/registry.h"
#include "core/document/plot_legend.h"
#include "document_fixture.h"

#include <algorithm>
#include <cmath>

using namespace tq;
using Box = ParameterBox;
using Kind = RememberedPlot::Kind;

namespace {

// Two points inside the default chart, one above σ1 200, and a line with two fields.
const char* const kPoints = "100\t50\ti\r\n10\t10\tf\r\n300\t50\tb\r\n5\t5\r\n";

void PlotMohrCoulomb(DocumentFixture& f, const std::string& strength, const std::string& factor)
{
    f.set(Box::RockmassStrength, strength);
    f.set(Box::StrengthFactor, factor);
    f.doc.plotMohrCoulomb();
}

void PlotHoekBrown(DocumentFixture& f)
{
    f.set(Box::Ucs, "100");
    f.set(Box::HoekBrownM, "10");
    f.set(Box::HoekBrownS, "1");
    f.doc.plotHoekBrown();
}

// The farthest the true curve sigma3 + sqrt(m U sigma3 + s U^2) strays from the chords drawn for
// it, in chart units: each chord against the curve sampled finely between its ends. The chords
// are the lines after the cutoff segment; their ends map back to sigma3 through the scale.
double ChordError(const std::vector<Primitive>& drawn, double ucs, double m, double s, const ChartScale& scale)
{
    double worst = 0;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        const QPointF a(drawn[i].x1, drawn[i].y1);
        const QPointF b(drawn[i].x2, drawn[i].y2);
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        for (int k = 1; k < 200; ++k) {
            const double sig3 = (a.x() + (b.x() - a.x()) * k / 200 - scale.x(0)) / scale.t;
            const QPointF p(scale.x(sig3), scale.y(sig3 + std::sqrt(m * ucs * sig3 + s * ucs * ucs)));
            worst = std::max(worst, std::fabs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / length);
        }
    }
    return worst;
}

void LoadPoints(DocumentFixture& f, const QTemporaryDir& dir, const std::string& bytes)
{
    QVERIFY(f.doc.openFile(WritePointsFile(dir, "p.txt", bytes)));
}

// Every plot of the chart, each in its own pen, with points among them.
void PlotOneOfEach(DocumentFixture& f, const QTemporaryDir& dir)
{
    f.doc.setLineColourText("Red");
    f.doc.chooseLineWidth("3");
    PlotMohrCoulomb(f, "100", "4");
    LoadPoints(f, dir, kPoints);
    f.doc.choosePointSize("4");
    f.doc.plotPoints();
    f.doc.setLineColourText("Blue");
    f.doc.chooseLineWidth("1");
    PlotHoekBrown(f);
    QVERIFY(f.doc.plotRockMass({"100", "10", "50", "0", RockMassApplication::General, "0.027", "", "", "", "", ""}));
}

} // namespace

class DocumentPlotsTest : public QObject {
    Q_OBJECT
private slots:
    // Half a pixel at 300 dpi is 2.4 chart units: at every scale, squeezed (σ3 max 2000) or
    // stretched (σ3 max 2, where one MPa is 1700 chart units), from the cutoff or the tensile end,
    // the chords follow the Hoek-Brown curve within it.
    void hoekBrownChordsStayWithinHalfAPixel_data()
    {
        QTest::addColumn<QStringList>("ucsMS");
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<QString>("sig1Max");
        QTest::addColumn<QString>("sig3Max");
        QTest::newRow("default") << QStringList{"100", "10", "1"} << "0" << "200" << "100";
        QTest::newRow("sigma3 max 2") << QStringList{"100", "10", "1"} << "0" << "200" << "2";
        QTest::newRow("sigma3 max 2000") << QStringList{"100", "10", "1"} << "0" << "200" << "2000";
        QTest::newRow("sigma3 max 2000, high top") << QStringList{"100", "10", "1"} << "0" << "5000" << "2000";
        QTest::newRow("from the tensile end") << QStringList{"100", "10", "1"} << "-15" << "200" << "100";
        QTest::newRow("weak rock") << QStringList{"5", "10", "1"} << "0" << "10" << "2";
        QTest::newRow("weak rock, tensile end") << QStringList{"5", "10", "0.1"} << "-1" << "10" << "2";
    }
    void hoekBrownChordsStayWithinHalfAPixel()
    {
        QFETCH(QStringList, ucsMS);
        QFETCH(QString, cutoff);
        QFETCH(QString, sig1Max);
        QFETCH(QString, sig3Max);
        DocumentFixture f;
        f.retype(ChartMaximum::Sig1, sig1Max.toStdString());
        f.retype(ChartMaximum::Sig3, sig3Max.toStdString());
        f.set(Box::TensionCutoffHb, cutoff.toStdString());
        f.set(Box::Ucs, ucsMS[0].toStdString());
        f.set(Box::HoekBrownM, ucsMS[1].toStdString());
        f.set(Box::HoekBrownS, ucsMS[2].toStdString());
        f.forget();
        f.doc.plotHoekBrown();
        QCOMPARE(f.messages(), QStringList{});
        const std::vector<Primitive> drawn = f.drawnAfterFrame();
        QVERIFY(drawn.size() >= 2);
        const ChartScale scale = ReadChartScale(sig1Max.toStdString(), sig3Max.toStdString(), 0);
        const double error = ChordError(drawn, ucsMS[0].toDouble(), ucsMS[1].toDouble(), ucsMS[2].toDouble(), scale);
        QVERIFY2(error <= 2.4, qPrintable(QString::number(error)));
        // It ends on the top edge or at the right end.
        QVERIFY(drawn.back().y2 == chart::kSig1AxisTop || drawn.back().x2 == chart::kSig3AxisRight);
    }

    void plotsAreRememberedWithTheirInputs()
    {
        QTemporaryDir dir;
        DocumentFixture f;
        PlotOneOfEach(f, dir);
        const auto& plots = f.doc.plots();
        QCOMPARE(plots.size(), 4u);
        QCOMPARE(plots[0].criterion, CriterionNamed("mohr-coulomb"));
        QCOMPARE(plots[0].boxes[std::size_t(Box::RockmassStrength)], "100");
        QCOMPARE(plots[0].boxes[std::size_t(Box::StrengthFactor)], "4");
        QCOMPARE(plots[0].pen.lineWidth, 3);
        QCOMPARE(plots[1].kind, Kind::Points);
        QCOMPARE(*plots[1].pointsText, kPoints);
        QCOMPARE(plots[1].points, (PointsPlotted{2, 3, 1, {4, "5\t5"}}));
        QCOMPARE(plots[2].criterion, CriterionNamed("hoek-brown"));
        QCOMPARE(plots[2].boxes[std::size_t(Box::HoekBrownM)], "10");
        QCOMPARE(plots[2].pen.lineWidth, 1);
        QCOMPARE(plots[3].criterion, CriterionNamed("rock-mass"));
        QCOMPARE(plots[3].rockMass->input.gsi, 50.0);
    }

    // Refused before drawing, a plot leaves nothing to draw again.
    void refusedPlotsAreNotRemembered()
    {
        DocumentFixture f;
        PlotMohrCoulomb(f, "", "4");
        f.doc.plotHoekBrown();
        QVERIFY(!f.messages().isEmpty());
        QVERIFY(f.doc.plots().empty());
    }

    void plottingTheSameTextAgainSharesIt()
    {
        QTemporaryDir dir;
        DocumentFixture f;
        LoadPoints(f, dir, kPoints);
        f.doc.plotPoints();
        f.doc.plotPoints();
        LoadPoints(f, dir, "1\t1\ti\r\n");
        f.doc.plotPoints();
        const auto& plots = f.doc.plots();
        QCOMPARE(plots[0].pointsText, plots[1].pointsText);
        QCOMPARE(*plots[2].pointsText, "1\t1\ti\r\n");
        QCOMPARE(*plots[0].pointsText, kPoints);
    }

    // The line of strength 100 meets the σ1 axis at 100 of the new maximum 400.
    void redrawPutsTheLineAtTheNewScale()
    {
        DocumentFixture f;
        PlotMohrCoulomb(f, "100", "4");
        QCOMPARE(f.linesAfterFrame().first(), QLineF(0, 0, 0, -3400));
        f.retype(ChartMaximum::Sig1, "400");
        QCOMPARE(f.linesAfterFrame().first(), QLineF(0, 0, 0, -3400));
        f.doc.redrawAtCurrentScale();
        QCOMPARE(f.linesAfterFrame().first(), QLineF(0, 0, 0, -1700));
        QCOMPARE(f.linesAfterFrame()[1].p1(), QPointF(0, -1700));
    }

    // Back at the scale they were drawn at, the replayed plots are the very same drawing, though
    // the boxes, the pen and the points text have all changed since; those keep what they hold.
    void redrawReplaysEachPlotInOrderWithItsOwnPen()
    {
        QTemporaryDir dir;
        DocumentFixture f;
        PlotOneOfEach(f, dir);
        // The start-up frame is drawn a little differently from a cleared one, so only the plots count.
        const std::vector<Primitive> drawn = f.drawnAfterFrame();
        f.retype(ChartMaximum::Sig1, "400");
        f.doc.redrawAtCurrentScale();
        QVERIFY(f.drawnAfterFrame() != drawn);
        QCOMPARE(f.doc.plots()[1].points, (PointsPlotted{3, 3, 1, {4, "5\t5"}}));

        f.set(Box::RockmassStrength, "50");
        f.set(Box::Ucs, "");
        f.doc.clearPoints();
        f.doc.setLineColourText("Green");
        f.retype(ChartMaximum::Sig1, "200");
        f.forget();
        f.doc.redrawAtCurrentScale();
        QVERIFY(f.drawnAfterFrame() == drawn);
        QCOMPARE(f.doc.plots()[1].points, (PointsPlotted{2, 3, 1, {4, "5\t5"}}));
        QCOMPARE(f.text(Box::RockmassStrength), "50");
        QCOMPARE(f.text(Box::Ucs), "");
        QCOMPARE(f.doc.pointsText(), "");
        QVERIFY(!f.events.filter("=").size());
        QCOMPARE(f.messages(), QStringList{});
    }

    // A plot that cannot be drawn at the new scale says so once; the plots after it are drawn still.
    void aFailingPlotShowsItsMessageAndTheReplayGoesOn()
    {
        const RockMassTexts rock{"100", "10", "50", "0", RockMassApplication::General, "0.027", "", "", "", "", ""};
        DocumentFixture f;
        PlotMohrCoulomb(f, "1e30", "4");
        QVERIFY(f.doc.plotRockMass(rock));
        // At sigma1 max 1e-6 the line's cutoff top lies 6.8e39 chart units up, beyond single precision.
        f.retype(ChartMaximum::Sig1, "1e-6");
        f.forget();
        f.doc.redrawAtCurrentScale();
        QCOMPARE(f.messages(), QStringList{Msg("The line lies beyond the range of the calculation", "Error Message")});

        DocumentFixture alone;
        alone.retype(ChartMaximum::Sig1, "1e-6");
        QVERIFY(alone.doc.plotRockMass(rock));
        const std::vector<Primitive> curve = alone.drawnAfterFrame();
        const std::vector<Primitive> all = f.drawnAfterFrame();
        QVERIFY(all.size() >= curve.size());
        QVERIFY(std::equal(curve.begin(), curve.end(), all.end() - std::ptrdiff_t(curve.size())));
        QCOMPARE(f.doc.plots().size(), 2u);
    }

    // One entry for each plot, in its own pen, with its parameters in words.
    void legendNamesEachPlot()
    {
        QTemporaryDir dir;
        DocumentFixture f;
        f.set(Box::TensionCutoffMc, "-10");
        PlotOneOfEach(f, dir);
        const std::vector<LegendEntry> entries = LegendEntries(f.doc.plots());
        const Rgb red = LineColourValue(LineColourFromName("Red"));
        const Rgb blue = LineColourValue(LineColourFromName("Blue"));
        const std::vector<LegendEntry> expected{
            {LegendEntry::Sample::Line, red, 3, "Mohr-Coulomb \u03c3c 100, q 4 (c 25 MPa, \u03c6 36.87\u00b0), T \u221210"},
            {LegendEntry::Sample::Dots, colours::kBlack, f.doc.plots()[1].pen.pointWidth, "Points: 2 of 3 inside the chart; i blue, b red, f green, other black"},
            {LegendEntry::Sample::Line, blue, 1, "Hoek-Brown \u03c3c 100, m 10, s 1"},
            {LegendEntry::Sample::Line, blue, 1,
             "Generalized Hoek-Brown \u03c3ci 100, mi 10, GSI 50, D 0"},
        };
        QCOMPARE(entries.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(entries[i].text, expected[i].text);
            QCOMPARE(entries[i].sample, expected[i].sample);
            QCOMPARE(entries[i].colour.packed(), expected[i].colour.packed());
            QCOMPARE(entries[i].widthPx, expected[i].widthPx);
        }
    }

    void theScaleIsStaleFromAChangeUnderPlotsUntilRedrawOrClear()
    {
        DocumentFixture f;
        f.retype(ChartMaximum::Sig1, "300");
        QVERIFY(!f.doc.scaleStale()); // nothing on the chart to be at the wrong scale
        PlotMohrCoulomb(f, "100", "4");
        QVERIFY(!f.doc.scaleStale());
        f.retype(ChartMaximum::Sig3, "50");
        QVERIFY(f.doc.scaleStale());
        f.doc.redrawAtCurrentScale();
        QVERIFY(!f.doc.scaleStale());
        f.doc.moveAxisRight();
        QVERIFY(f.doc.scaleStale());
        f.doc.clearAll();
        QVERIFY(!f.doc.scaleStale());
        QVERIFY(f.doc.plots().empty());
        f.doc.redrawAtCurrentScale();
        QVERIFY(f.drawnAfterFrame().empty());
    }
};

QTEST_GUILESS_MAIN(DocumentPlotsTest)
#include "test_document_plots.moc"
