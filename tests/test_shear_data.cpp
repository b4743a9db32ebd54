// The shear data and the joint criteria in the document: the tests kept beside the points text
// (import, append, undo states, a change of stress unit), drawn in the shear view as dots in the
// types' colours, and Barton-Bandis and the power curve plotted there with their legend entries,
// their instantaneous values and their refusals.
#include "core/criteria/barton_bandis/barton_bandis_entry.h"
#include "core/criteria/power_curve/power_curve_entry.h"
#include "core/document/plot_legend.h"
#include "core/document/plots_in_unit.h"
#include "core/document/shear_view.h"
#include "document_fixture.h"

#include <QtTest>

#include <cmath>

using namespace tq;

namespace {

// Four shear tests as sigma_n, tau and type per CRLF line. Type x has no colour of its own and is
// drawn as Other. The largest values, sigma_n 4 and tau 3.3, bound the fitted view.
const std::string kTests = "0.5\t0.6\ti\r\n1\t1.2\tb\r\n2\t1.9\tf\r\n4\t3.3\tx\r\n";

// Keeps only the Dot primitives, in surface order, so dots[i] is the i-th test line that was
// accepted.
std::vector<Primitive> Dots(const ChartSurface& surface)
{
    std::vector<Primitive> dots;
    for (const Primitive& p : surface.primitives())
        if (p.kind == Primitive::Kind::Dot)
            dots.push_back(p);
    return dots;
}

// Draws the shear chart the way the document would. The same settings and shear data feed both the
// fit and the drawing, so the scale matches what is drawn.
ShearChart Shown(const ChartDocument& doc)
{
    const ShearViewSettings settings{true, doc.pen().lineWidth, doc.stressUnit()};
    const ShearData data = ShearDataOf(doc);
    return DrawShearChart(doc.plots(), FitShearView(doc.plots(), settings, data), settings, data);
}

} // namespace

class TestShearData : public QObject {
    Q_OBJECT

private slots:
    void keptBesideThePoints()
    {
        DocumentFixture f;
        // Triaxial points go in first, so the checks below show that shear imports leave
        // pointsText alone.
        f.doc.importPoints("100\t0\ti\r\n", "triaxial.csv", ChartDocument::ImportMode::Replace);
        // Taken before any shear data, so restoring it must empty the shear text again.
        const DocumentState before = f.doc.state();
        f.doc.importShearData(kTests, "shear.csv", ChartDocument::ImportMode::Replace);
        // Append adds the line to the end of the text; the label stays shear.csv from the Replace
        // import.
        f.doc.importShearData("8\t6\ti\r\n", "more.csv", ChartDocument::ImportMode::Append);
        QCOMPARE(f.doc.shearText(), kTests + "8\t6\ti\r\n");
        QCOMPARE(f.doc.shearLabel(), std::filesystem::path("shear.csv"));
        QCOMPARE(f.doc.pointsText(), std::string("100\t0\ti\r\n"));
        // Four tests from kTests plus the one appended make five.
        QCOMPARE(f.doc.shearPoints()->points.size(), std::size_t(5));
        QVERIFY(!ChartDocument::SameContent(before, f.doc.state()));
        f.doc.restore(before);
        QCOMPARE(f.doc.shearText(), std::string());

        // A change of unit converts the tests whatever is chosen for the points.
        f.doc.importShearData("0.5\t0.25\ti\r\n", "shear.csv", ChartDocument::ImportMode::Replace);
        // 0.5 MPa becomes 500 kPa and 0.25 becomes 250, while the points text keeps its 100.
        f.doc.setStressUnit(StressUnit::KPa, false);
        QCOMPARE(f.doc.shearText(), std::string("500\t250\ti\r\n"));
        QCOMPARE(f.doc.pointsText(), std::string("100\t0\ti\r\n"));
    }

    // A project keeps the shear data, and one without any writes no field for it.
    void keptInProjects()
    {
        DocumentFixture f;
        QTemporaryDir dir;
        const std::filesystem::path project = std::filesystem::path(dir.path().toStdString()) / "joints.tqchart";
        f.doc.importShearData(kTests, "shear.csv", ChartDocument::ImportMode::Replace);
        QVERIFY(f.doc.saveProject(project));
        // The fixture's writer keeps the bytes instead of writing them to disk. The next line puts
        // them at the path so openProject can read them.
        QVERIFY(f.writer.writes.back().bytes.find("shear_data") != std::string::npos);
        std::ofstream(project, std::ios::binary) << f.writer.writes.back().bytes;
        DocumentFixture opened;
        QVERIFY(opened.doc.openProject(project));
        QCOMPARE(opened.doc.shearText(), kTests);
        QCOMPARE(opened.doc.shearLabel(), std::filesystem::path("shear.csv"));

        DocumentFixture empty;
        // An empty document saved to the same path: only the bytes it records are checked, not the
        // file on disk.
        QVERIFY(empty.doc.saveProject(project));
        QVERIFY(empty.writer.writes.back().bytes.find("shear_data") == std::string::npos);
    }

    void openedFromAFile()
    {
        DocumentFixture f;
        QTemporaryDir dir;
        const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "joints.txt";
        // The file uses LF line ends; the document keeps them as CRLF, as the comparison below
        // shows.
        std::ofstream(file, std::ios::binary) << "1\t0.9\ti\n2\t1.6\tb\n";
        QVERIFY(f.doc.openShearFile(file));
        QCOMPARE(f.doc.shearText(), std::string("1\t0.9\ti\r\n2\t1.6\tb\r\n"));
        QVERIFY(f.doc.pointsText().empty());
        // A missing file returns false with exactly one message and leaves the earlier shear text
        // as it was.
        QVERIFY(!f.doc.openShearFile(file.parent_path() / "missing.txt"));
        QCOMPARE(f.messages().size(), 1);
        QCOMPARE(f.doc.shearText(), std::string("1\t0.9\ti\r\n2\t1.6\tb\r\n"));
    }

    void dotsInTheTypesColours()
    {
        DocumentFixture f;
        // Two more lines: a test under tension (-1, 0.5, i), and a heading whose fields are not
        // numbers, so it is skipped. That gives 4 + 1 = 5 dots.
        f.doc.importShearData(kTests + "-1\t0.5\ti\r\nσn\tτ\ttype\r\n", "shear.csv", ChartDocument::ImportMode::Replace);
        const ShearChart chart = Shown(f.doc);
        const std::vector<Primitive> dots = Dots(chart.surface);
        // The view takes in the test under tension too, on the tensile side; the heading is no test.
        QCOMPARE(dots.size(), std::size_t(5));
        // The colours follow line order: i, b, f, then x as Other, then the tension test, which is
        // i again.
        const Rgb colours[] = {PointTypeColour(PointType::I), PointTypeColour(PointType::B), PointTypeColour(PointType::F),
                               PointTypeColour(PointType::Other), PointTypeColour(PointType::I)};
        for (std::size_t i = 0; i < dots.size(); ++i) {
            QCOMPARE(dots[i].colour, colours[i]);
            QCOMPARE(dots[i].widthPx, f.doc.pen().pointWidth);
        }
        // dots[1] is the test (1, 1.2), placed at the fitted scale's x and y. The values are cast
        // because Primitive stores floats.
        QCOMPARE(dots[1].x1, float(chart.scale.x(1)));
        QCOMPARE(dots[1].y1, float(chart.scale.y(1.2)));
        // The view was fitted to take in every test.
        QVERIFY(chart.scale.sigmaNMax >= 4 && chart.scale.tauMax >= 3.3 && chart.scale.sigmaNMin <= -1);
        const auto legend = ShearLegendEntries(f.doc.plots(), f.doc.stressUnit(), ShearDataOf(f.doc), chart.scale);
        QCOMPARE(legend.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(legend[0].text),
                 QString::fromUtf8("Shear tests: 5 of 5 inside the chart; i blue, b red, f green, other black"));
    }

    void jointCriteriaPlotted()
    {
        DocumentFixture f;
        f.doc.importShearData(kTests, "shear.csv", ChartDocument::ImportMode::Replace);
        // Barton-Bandis with JRC 10, JCS 100 and phi_r 30; below it, the power curve tau = 1.2
        // (sigma_n + 0)^0.7 + 0.3.
        QVERIFY(f.doc.plotCriterionValues(BartonBandisCriterion(), {"10", "100", "30"}));
        // Only the power curve is plotted after the width becomes 3, and its legend entry carries
        // that width.
        f.doc.chooseLineWidth("3");
        QVERIFY(f.doc.plotCriterionValues(PowerCurveCriterion(), {"1.2", "0.7", "0.3", "0"}));
        // JRC 25 lies outside 0 to 20, and b = 1.5 lies above 1. Each refusal adds a message and
        // no plot, so two plots remain.
        QVERIFY(!f.doc.plotCriterionValues(BartonBandisCriterion(), {"25", "100", "30"}));
        QVERIFY(!f.doc.plotCriterionValues(PowerCurveCriterion(), {"1", "1.5", "0", "0"}));
        QCOMPARE(f.messages(), (QStringList{Msg("JRC must be between 0 and 20", "Barton-Bandis"),
                                            Msg("b must be above 0 and at most 1", "Power curve")}));
        QCOMPARE(f.doc.plots().size(), std::size_t(2));
        // Neither has a place on the principal chart or in its legend.
        QVERIFY(LegendEntries(f.doc.plots()).empty());

        const ShearChart chart = Shown(f.doc);
        QCOMPARE(chart.envelopes.size(), std::size_t(2));
        QCOMPARE(chart.envelopes[1].plot, std::size_t(2));
        QVERIFY(!chart.envelopes[0].lines.empty() && !chart.envelopes[1].lines.empty());
        const auto legend = ShearLegendEntries(f.doc.plots(), f.doc.stressUnit(), ShearDataOf(f.doc), chart.scale);
        QCOMPARE(legend.size(), std::size_t(3));
        QCOMPARE(QString::fromStdString(legend[0].text),
                 QString::fromUtf8("Barton-Bandis JRC 10, JCS 100 MPa, φr 30° (70° below σn 0.01 MPa)"));
        QCOMPARE(legend[1].widthPx, 3);
        QCOMPARE(QString::fromStdString(legend[1].text), QString::fromUtf8("Power curve τ = 1.2 (σn + 0)^0.7 + 0.3"));
        {
            // A copy of the power curve with its additive term set to -0.025. The legend writes a
            // minus sign rather than "+ -0.025".
            RememberedPlot below = f.doc.plots()[1];
            below.values[2] = -0.025;
            QCOMPARE(QString::fromStdString(LegendEntryOf(below)->text),
                     QString::fromUtf8("Power curve τ = 1.2 (σn + 0)^0.7 − 0.025"));
        }

        // At sigma_n = 1 MPa the power curve gives 1.2*1^0.7 + 0.3 = 1.5. values[0] is
        // Barton-Bandis.
        const auto values = InstantaneousValuesAt(f.doc.plots(), 1);
        QCOMPARE(values.size(), std::size_t(2));
        QVERIFY(std::fabs(values[0].values.tau - 1.19175359259421) < 1e-12);

        // In kPa the same curves: JCS 100,000 kPa, and tau in kPa at sigma_n in kPa.
        f.doc.setStressUnit(StressUnit::KPa, true);
        // The plots are converted to kPa and evaluated at 1000 kPa, the same stress as 1 MPa. The
        // results are the MPa values times 1000: 1191.75... and 1500.
        const auto inKpa = InstantaneousValuesAt(PlotsInUnit(f.doc.plots(), StressUnit::KPa), 1000);
        QCOMPARE(inKpa.size(), std::size_t(2));
        QVERIFY(std::fabs(inKpa[0].values.tau - 1191.75359259421) < 1e-9);
        QVERIFY(std::fabs(inKpa[1].values.tau - 1500) < 1e-9); // (1.2 + 0.3) MPa

        // clearAll removes the plots but keeps the shear tests, which are now in kPa: 0.5 has
        // become 500, 0.6 has become 600, and so on.
        f.doc.clearAll();
        QVERIFY(f.doc.plots().empty());
        QCOMPARE(f.doc.shearText(), std::string("500\t600\ti\r\n1000\t1200\tb\r\n2000\t1900\tf\r\n4000\t3300\tx\r\n"));
    }
};

// No application object is made; the document is drawn onto a ChartSurface and checked from its
// primitives.
QTEST_APPLESS_MAIN(TestShearData)
#include "test_shear_data.moc"
