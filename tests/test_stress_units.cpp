#include "core/criteria/generalized_hoek_brown.h"
#include "core/document/chart_data.h"
#include "core/document/plot_legend.h"
#include "core/document/plots_in_unit.h"
#include "core/document/shear_view.h"
#include "core/document/project_file.h"
#include "core/points/parsed_points.h"
#include "core/points/points_in_unit.h"
#include "core/points/table_import.h"
#include "core/units/stress_unit.h"
#include "document_fixture.h"

#include <QtTest>

#include <cmath>

using namespace tq;
using Box = ParameterBox;
using Unit = StressUnit;

Q_DECLARE_METATYPE(StressUnit)

namespace {

QString Converted(const char* typed, Unit from, Unit to)
{
    return QString::fromStdString(ConvertedStressText(typed, from, to));
}

// Mohr-Coulomb with a cutoff, Hoek-Brown and points, as a user would plot them in MPa.
void PlotOneOfEach(DocumentFixture& f)
{
    f.set(Box::TensionCutoffMc, "-10");
    f.set(Box::RockmassStrength, "100");
    f.set(Box::StrengthFactor, "4");
    f.doc.plotMohrCoulomb();
    f.set(Box::Ucs, "60");
    f.set(Box::HoekBrownM, "12");
    f.set(Box::HoekBrownS, "1");
    f.doc.plotHoekBrown();
    f.doc.importPoints("Sig1\tSig3\tType\r\n62\t-5\tb\r\n118\t5\ti\r\n163.25\t15\tf\r\n", "lab.txt",
                       ChartDocument::ImportMode::Replace);
    f.doc.plotPoints();
}

} // namespace

class StressUnitsTest : public QObject {
    Q_OBJECT
private slots:
    // 1 psi = 0.006894757293168 MPa exactly as the program defines it; the metric units by powers
    // of ten.
    void conversions_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<Unit>("from");
        QTest::addColumn<Unit>("to");
        QTest::addColumn<double>("expected");
        QTest::newRow("psi to MPa") << 1.0 << Unit::Psi << Unit::MPa << 0.006894757293168;
        QTest::newRow("ksi to MPa") << 1.0 << Unit::Ksi << Unit::MPa << 6.894757293168;
        QTest::newRow("ksi to psi") << 1.0 << Unit::Ksi << Unit::Psi << 1000.0;
        QTest::newRow("MPa to kPa") << 100.0 << Unit::MPa << Unit::KPa << 100000.0;
        QTest::newRow("kPa to MPa") << 250.0 << Unit::KPa << Unit::MPa << 0.25;
        QTest::newRow("MPa to GPa") << 100.0 << Unit::MPa << Unit::GPa << 0.1;
        QTest::newRow("GPa to kPa") << 0.1 << Unit::GPa << Unit::KPa << 100000.0;
        QTest::newRow("the same unit") << 0.1 << Unit::Psi << Unit::Psi << 0.1;
        QTest::newRow("huge, to a smaller unit") << 1e300 << Unit::GPa << Unit::KPa << 1e306;
    }
    void conversions()
    {
        QFETCH(double, value);
        QFETCH(Unit, from);
        QFETCH(Unit, to);
        QFETCH(double, expected);
        QCOMPARE(ConvertStress(value, from, to), expected);
    }

    void unitNames()
    {
        QStringList names;
        for (const Unit unit : kStressUnits) {
            names << QString::fromUtf8(StressUnitName(unit));
            QCOMPARE(StressUnitNamed(StressUnitName(unit)), unit);
        }
        QCOMPARE(names, (QStringList{"MPa", "kPa", "GPa", "psi", "ksi"}));
        QCOMPARE(StressUnitNamed("KSI"), Unit::Ksi);
        QCOMPARE(StressUnitNamed("bar"), std::nullopt);
    }

    // A box converts with five significant digits more than were typed; in its own unit it is
    // the typed text itself, and a text that is no number stays.
    void boxTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Unit>("from");
        QTest::addColumn<Unit>("to");
        QTest::addColumn<QString>("shown");
        QTest::newRow("MPa to psi") << "100" << Unit::MPa << Unit::Psi << "14503.774";
        QTest::newRow("MPa to ksi") << "100" << Unit::MPa << Unit::Ksi << "14.503774";
        QTest::newRow("MPa to kPa") << "100" << Unit::MPa << Unit::KPa << "100000";
        QTest::newRow("MPa to GPa") << "100" << Unit::MPa << Unit::GPa << "0.1";
        QTest::newRow("a tensile psi to MPa") << "2.5" << Unit::Psi << Unit::MPa << "0.01723689";
        QTest::newRow("negative kPa to psi") << "-12.5" << Unit::KPa << Unit::Psi << "-1.8129717";
        QTest::newRow("ksi to GPa") << "1000" << Unit::Ksi << Unit::GPa << "6.89475729";
        QTest::newRow("zero") << "0" << Unit::MPa << Unit::Psi << "0";
        QTest::newRow("own unit, as typed") << "1.50" << Unit::Psi << Unit::Psi << "1.50";
        QTest::newRow("exponent form") << "1.5e3" << Unit::KPa << Unit::MPa << "1.5";
        QTest::newRow("empty") << "" << Unit::MPa << Unit::Psi << "";
        QTest::newRow("a lone minus") << "-" << Unit::MPa << Unit::Psi << "-";
        QTest::newRow("beyond a double") << "1e308" << Unit::GPa << Unit::KPa << "1e308";
    }
    void boxTexts()
    {
        QFETCH(QString, typed);
        QFETCH(Unit, from);
        QFETCH(Unit, to);
        QFETCH(QString, shown);
        QCOMPARE(Converted(typed.toUtf8().constData(), from, to), shown);
    }

    // Every stress box and maximum converts without a check or a message, the others stay, and
    // any way back to the unit a value was typed in gives the typed text again.
    void switchingConvertsTheBoxesAndBackRestoresThem()
    {
        DocumentFixture f;
        f.set(Box::RockmassStrength, "100");
        f.set(Box::StrengthFactor, "4");
        f.doc.plotMohrCoulomb();
        f.set(Box::TensionCutoffHb, "-12.5");
        f.set(Box::Ucs, "87.125");
        f.set(Box::HoekBrownM, "10");
        f.forget();

        f.doc.setStressUnit(Unit::Psi, false);
        QCOMPARE(f.messages(), QStringList());
        QCOMPARE(f.text(Box::RockmassStrength), "14503.774");
        QCOMPARE(f.text(Box::Cohesion), "3625.943");
        QCOMPARE(f.text(Box::Saai), "75.9638");
        QCOMPARE(f.text(Box::StrengthFactor), "4");
        QCOMPARE(f.text(Box::FrictionAngle), "36.87");
        QCOMPARE(f.text(Box::TensionCutoffMc), "0");
        QCOMPARE(f.text(Box::TensionCutoffHb), "-1812.9717");
        QCOMPARE(f.text(Box::HoekBrownM), "10");
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig1), "29007.548");
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig3), "14503.774");
        QCOMPARE(f.sig3Labels(), (QStringList{"-2900.755", "0", "2900.755", "5801.51", "8702.264", "11603.019"}));

        // Typed in psi, that text is the one kept.
        f.set(Box::Ucs, "12000");
        f.doc.setStressUnit(Unit::Ksi, false);
        QCOMPARE(f.text(Box::RockmassStrength), "14.503774");
        QCOMPARE(f.text(Box::Ucs), "12");
        f.doc.setStressUnit(Unit::KPa, false);
        f.doc.setStressUnit(Unit::MPa, false);
        QCOMPARE(f.text(Box::RockmassStrength), "100");
        QCOMPARE(f.text(Box::Cohesion), "25");
        QCOMPARE(f.text(Box::TensionCutoffHb), "-12.5");
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig1), "200");
        QCOMPARE(f.text(Box::Ucs), "82.73708752");
        f.doc.setStressUnit(Unit::Psi, false);
        QCOMPARE(f.text(Box::Ucs), "12000");
        QCOMPARE(f.messages(), QStringList());
    }

    // The plots are drawn again at the converted maxima: the same picture.
    void switchingRedrawsTheSameChart()
    {
        DocumentFixture f;
        PlotOneOfEach(f);
        const std::vector<Primitive> before = f.drawnAfterFrame();
        for (const Unit unit : {Unit::Psi, Unit::GPa, Unit::KPa, Unit::Ksi, Unit::MPa}) {
            f.doc.setStressUnit(unit, true);
            QVERIFY(!f.doc.scaleStale());
            const std::vector<Primitive> after = f.drawnAfterFrame();
            QCOMPARE(after.size(), before.size());
            for (std::size_t i = 0; i < before.size(); ++i) {
                QVERIFY(std::fabs(after[i].x1 - before[i].x1) < 0.01 && std::fabs(after[i].y2 - before[i].y2) < 0.01);
                QCOMPARE(after[i].colour, before[i].colour);
            }
        }
        QCOMPARE(f.messages(), QStringList());
    }

    // "Convert the points" rewrites each sigma-1 and sigma-3 in the shortest form that reads back
    // exactly, and nothing else; "Keep the numbers" keeps the text.
    void thePointsConvertOrStay()
    {
        DocumentFixture f;
        const std::string text = "Sig1\tSig3\tType\r\n62\t-5\tb\r\n\r\n118\t5\ti\tnote\n163.25\t15\r1e2\t1\tf";
        f.doc.importPoints(text, "lab.txt", ChartDocument::ImportMode::Replace);
        f.doc.setStressUnit(Unit::Psi, true);
        const std::string psi = f.doc.pointsText();
        QCOMPARE(psi, std::string("Sig1\tSig3\tType\r\n8992.339739273442\t-725.1886886510841\tb\r\n\r\n"
                                  "17114.453052165583\t725.1886886510841\ti\tnote\n163.25\t15\r"
                                  "14503.773773021681\t145.03773773021683\tf"));
        const ParsedPoints read = ReadPoints(psi);
        QCOMPARE(read.points.size(), std::size_t(3));
        QCOMPARE(read.points[1].sig1, ConvertStress(118, Unit::MPa, Unit::Psi));
        QCOMPARE(read.points[2].sig3, ConvertStress(1, Unit::MPa, Unit::Psi));
        f.doc.setStressUnit(Unit::KPa, false);
        QCOMPARE(f.doc.pointsText(), psi);
        QCOMPARE(PointsTextIn("", ReadPoints(""), Unit::MPa, Unit::KPa), std::string());
    }

    // Switched on and back, the points and the shear data read as they were written, byte for
    // byte, whatever units they passed through; once their numbers are kept in a new unit, that
    // is how they were written.
    void switchingBackGivesTheTextsAsWritten()
    {
        DocumentFixture f;
        const std::string points = "62\t-5\tb\r\n1e2\t1.1\tf\r\n0.3\t0.1\ti\r\n";
        const std::string shear = "0.7\t0.45\tp\r\n2.35\t1.3\tp\r\n";
        f.doc.importPoints(points, "lab.txt", ChartDocument::ImportMode::Replace);
        f.doc.importShearData(shear, "joint.txt", ChartDocument::ImportMode::Replace);
        for (const Unit unit : {Unit::Psi, Unit::KPa, Unit::Ksi, Unit::GPa})
            f.doc.setStressUnit(unit, true);
        QCOMPARE(f.doc.shearPoints()->points[1].sig1, ConvertStress(2.35, Unit::MPa, Unit::GPa));
        f.doc.setStressUnit(Unit::MPa, true);
        QCOMPARE(f.doc.pointsText(), points);
        QCOMPARE(f.doc.shearText(), shear);

        // Undo of the last switch and a switch back again.
        const DocumentState mpa = f.doc.state();
        f.doc.setStressUnit(Unit::Psi, true);
        f.doc.restore(mpa);
        f.doc.setStressUnit(Unit::Psi, true);
        f.doc.restore(f.doc.state());
        f.doc.setStressUnit(Unit::MPa, true);
        QCOMPARE(f.doc.pointsText(), points);

        f.doc.setStressUnit(Unit::KPa, false);
        QCOMPARE(f.doc.pointsText(), points);
        const std::string shearInKpa = f.doc.shearText();
        f.doc.setStressUnit(Unit::MPa, true);
        QCOMPARE(f.doc.pointsText(), PointsTextIn(points, ReadPoints(points), Unit::KPa, Unit::MPa));
        QCOMPARE(f.doc.shearText(), shear);
        f.doc.setStressUnit(Unit::KPa, true);
        QCOMPARE(f.doc.pointsText(), points);
        QCOMPARE(f.doc.shearText(), shearInKpa);
    }

    // Undo gives back the unit with the texts; a state without typing of its own (an opened
    // project) converts from what it shows.
    void undoAndProjectsKeepTheUnit()
    {
        DocumentFixture f;
        PlotOneOfEach(f);
        const DocumentState mpa = f.doc.state();
        f.doc.setStressUnit(Unit::Psi, true);
        const DocumentState psi = f.doc.state();
        QVERIFY(!ChartDocument::SameContent(mpa, psi));
        f.doc.restore(mpa);
        QCOMPARE(f.doc.stressUnit(), Unit::MPa);
        QCOMPARE(f.text(Box::RockmassStrength), "100");

        const std::string saved = ProjectJson(psi);
        QVERIFY(saved.find("\"unit\": \"psi\"") != std::string::npos);
        QVERIFY(ProjectJson(mpa).find("\"unit\"") == std::string::npos);
        const auto read = ReadProject(saved);
        QVERIFY(std::holds_alternative<DocumentState>(read));
        f.doc.restore(std::get<DocumentState>(read));
        QCOMPARE(f.doc.stressUnit(), Unit::Psi);
        QCOMPARE(f.doc.plots().front().unit, Unit::MPa);
        QCOMPARE(f.doc.pointsText(), *psi.pointsText);
        f.doc.setStressUnit(Unit::MPa, true);
        QCOMPARE(f.text(Box::RockmassStrength), "100.000001565");

        // A plot drawn in psi keeps its unit in the project.
        f.doc.setStressUnit(Unit::Psi, false);
        f.doc.plotMohrCoulomb();
        const auto again = ReadProject(ProjectJson(f.doc.state()));
        QCOMPARE(std::get<DocumentState>(again).plots->back().unit, Unit::Psi);
        std::string unknown = saved;
        unknown.replace(unknown.find("\"unit\": \"psi\""), 13, "\"unit\": \"bar\"");
        QCOMPARE(std::get<std::string>(ReadProject(unknown)), std::string("unit is not MPa, kPa, GPa, psi or ksi"));
    }

    // The data and the legend in the chart's unit, whatever the plots were drawn in.
    void chartDataAndLegendInTheChartsUnit()
    {
        DocumentFixture f;
        PlotOneOfEach(f);
        const std::string mpa = ChartDataCsv(f.doc.plots(), Unit::MPa);
        QCOMPARE(mpa.substr(0, mpa.find('\r')), std::string(kChartDataHeader));
        f.doc.setStressUnit(Unit::KPa, true);
        const std::string kpa = ChartDataCsv(f.doc.plots(), f.doc.stressUnit());
        QCOMPARE(kpa.substr(0, kpa.find("\r\n")), std::string("plot,criterion,parameters,sigma3_kPa,sigma1_kPa"));
        QVERIFY(kpa.find("1,mohr-coulomb,R=100000 K=4 T=-10000,-10000,") != std::string::npos);
        QVERIFY(kpa.find("2,hoek-brown,UCS=60000 m=12 s=1 T=0,") != std::string::npos);
        QVERIFY(kpa.find("3,points,i,5000,118000\r\n") != std::string::npos);
        QVERIFY(mpa.find("3,points,i,5,118\r\n") != std::string::npos);

        // The cohesion comes from the Saai rounded to 4 decimals, as Plot MC writes it: in kPa its
        // 4 decimals show what in MPa they round away.
        const std::vector<LegendEntry> legend = LegendEntries(f.doc.plots(), f.doc.stressUnit());
        QCOMPARE(QString::fromStdString(legend[0].text),
                 QString::fromUtf8("Mohr-Coulomb σc 100000, q 4 (c 24999.9602 kPa, φ 36.87°), T −10000"));
        QCOMPARE(QString::fromStdString(legend[1].text), QString::fromUtf8("Hoek-Brown σc 60000, m 12, s 1"));
        QCOMPARE(QString::fromStdString(LegendEntries(f.doc.plots())[0].text),
                 QString::fromUtf8("Mohr-Coulomb σc 100, q 4 (c 25 MPa, φ 36.87°), T −10"));
    }

    // The shear view of plots drawn in MPa, shown in kPa: the same envelopes and circles, each
    // stress a thousand times the number, the titles and the data saying kPa.
    void shearViewInTheChartsUnit()
    {
        DocumentFixture f;
        PlotOneOfEach(f);
        const ShearViewSettings inMpa{true, 1, Unit::MPa};
        const std::vector<PlotInstantaneous> mpa = InstantaneousValuesAt(f.doc.plots(), 50);
        f.doc.setStressUnit(Unit::KPa, false);
        const std::vector<RememberedPlot> plots = PlotsInUnit(f.doc.plots(), f.doc.stressUnit());
        QCOMPARE(plots[0].boxes[std::size_t(Box::RockmassStrength)], std::string("100000"));
        const std::vector<PlotInstantaneous> kpa = InstantaneousValuesAt(plots, 50000);
        QCOMPARE(kpa.size(), mpa.size());
        for (std::size_t i = 0; i < kpa.size(); ++i) {
            QVERIFY(std::fabs(kpa[i].values.tau / (1000 * mpa[i].values.tau) - 1) < 1e-9);
            QVERIFY(std::fabs(kpa[i].values.frictionAngle - mpa[i].values.frictionAngle) < 1e-9);
        }
        const ShearViewSettings inKpa{true, 1, Unit::KPa};
        const ShearChart chart = DrawShearChart(plots, FitShearView(plots, inKpa), inKpa);
        const ShearMaxima mpaMaxima = FitShearView(f.doc.plots(), inMpa);
        QVERIFY(std::fabs(chart.scale.sigmaNMax / (1000 * mpaMaxima.sigmaNMax) - 1) < 1e-9);
        QStringList titles;
        for (const ShearLabel& label : chart.labels)
            if (label.kind == ShearLabel::Kind::SigmaNTitle || label.kind == ShearLabel::Kind::TauTitle)
                titles << QString::fromStdString(label.text);
        QCOMPARE(titles, (QStringList{"σn (kPa)", "τ (kPa)"}));
        const std::string data = ShearDataCsv(plots, chart);
        QCOMPARE(data.substr(0, data.find("\r\n")), std::string("plot,criterion,parameters,sigma_n_kPa,tau_kPa"));
    }

    // The rock mass in another unit: its strengths scale, the overburden of a tunnel converts
    // from MPa, and the modulus is given in the unit.
    void rockMassInAnotherUnit()
    {
        RockMassTexts texts;
        texts.sigci = "50";
        texts.mi = "10";
        texts.gsi = "45";
        texts.application = RockMassApplication::Tunnel;
        texts.depth = "100";
        const auto inMpa = std::get<EquivalentMohrCoulomb>(
            ReadEquivalentMohrCoulomb(std::get<RockMass>(ReadRockMass(texts)), texts, Unit::MPa));
        texts.sigci = ShortestText(ConvertStress(50, Unit::MPa, Unit::Psi));
        const RockMass rock = std::get<RockMass>(ReadRockMass(texts));
        const auto line = std::get<EquivalentMohrCoulomb>(ReadEquivalentMohrCoulomb(rock, texts, Unit::Psi));
        QVERIFY(std::fabs(ConvertStress(line.sig3Max, Unit::Psi, Unit::MPa) / inMpa.sig3Max - 1) < 1e-12);
        QVERIFY(std::fabs(ConvertStress(line.cohesion, Unit::Psi, Unit::MPa) / inMpa.cohesion - 1) < 1e-12);
        QVERIFY(std::fabs(line.frictionAngle - inMpa.frictionAngle) < 1e-10);
        texts.application = RockMassApplication::Custom;
        texts.sig3Max = "-50";
        QCOMPARE(std::get<Message>(ReadEquivalentMohrCoulomb(rock, texts, Unit::Psi)).text,
                 std::string("σ3max must be above σt, -11.469 psi"));
        const RockMassModulus modulus = RockMassModulusOf(45, 0, 20e6, Unit::KPa);
        QVERIFY(std::fabs(modulus.simplified / 6138310.7403492195 - 1) < 1e-13);
        QVERIFY(std::fabs(*modulus.generalized / 4472998.670044386 - 1) < 1e-13);
    }

    // A table converts to the chart's unit, and a table without a unit is taken as in it.
    void importConvertsToTheChartsUnit()
    {
        const std::string table = "s1 (psi),s3 (psi)\n14503.7738,0\n";
        QCOMPARE(ImportTable(table, GuessTableLayout(table), std::nullopt, Unit::MPa).lines, std::string("100\t0\to\r\n"));
        QCOMPARE(ImportTable(table, GuessTableLayout(table), std::nullopt, Unit::GPa).lines,
                 std::string("0.1\t0\to\r\n"));
        const std::string bare = "s1,s3\n2500,100\n";
        const ImportedPoints asKpa = ImportTable(bare, GuessTableLayout(bare), std::nullopt, Unit::KPa);
        QCOMPARE(asKpa.lines, std::string("2500\t100\to\r\n"));
        QCOMPARE(StressUnitsText(asKpa.units), std::string("kPa"));
        QCOMPARE(ImportTable(bare, GuessTableLayout(bare), Unit::Ksi, Unit::MPa).lines,
                 std::string("17236.8932\t689.4757\to\r\n"));
    }
};

QTEST_GUILESS_MAIN(StressUnitsTest)
#include "test_stress_units.moc"
