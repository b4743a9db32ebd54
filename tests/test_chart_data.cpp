#include "core/document/chart_data.h"
#include "core/text/numeric_text.h"
#include "document_fixture.h"

#include <QtTest>

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace tq;
using Box = ParameterBox;

namespace {

const QString kHeader = "plot,criterion,parameters,sigma3,sigma1";

QString Csv(const DocumentFixture& f)
{
    return QString::fromStdString(ChartDataCsv(f.doc.plots()));
}

// A whole CSV: the header, then `plot,criterion,parameters,` before each of "sigma3,sigma1".
QString Expected(const QStringList& rows)
{
    QString csv = kHeader + "\r\n";
    for (const QString& row : rows)
        csv += row + "\r\n";
    return csv;
}

QStringList Prefixed(const QString& prefix, const QStringList& stresses)
{
    QStringList rows;
    for (const QString& stress : stresses)
        rows << prefix + stress;
    return rows;
}

// The data lines, without the header. Every line must end in CR LF, none may hold a stray CR or
// LF (no field of these tests has a line break), and no field may read "-0".
QStringList DataLines(const QString& csv)
{
    if (!csv.endsWith("\r\n"))
        return {"<no CR LF at the end>"};
    QStringList lines = csv.chopped(2).split("\r\n");
    for (const QString& line : lines) {
        if (line.contains('\r') || line.contains('\n'))
            return {"<stray line break in: " + line + ">"};
        // In the numbers and in the parameters' words alike.
        if (line.split(',').contains("-0") || line.contains("=-0 ") || line.contains("=-0,"))
            return {"<minus zero in: " + line + ">"};
    }
    if (lines.takeFirst() != kHeader)
        return {"<no header>"};
    return lines;
}

// The stresses of a data line, from its last two fields (a quoted field before them may hold commas).
StressPoint StressesOf(const QString& line)
{
    return {line.section(',', -2, -2).toDouble(), line.section(',', -1).toDouble()};
}

QStringList LinesOfPlot(const QStringList& lines, int plot)
{
    QStringList own;
    for (const QString& line : lines)
        if (line.section(',', 0, 0) == QString::number(plot))
            own << line;
    return own;
}

void PlotMohrCoulomb(DocumentFixture& f, const std::string& strength, const std::string& factor,
                     const std::string& cutoff = "0")
{
    f.set(Box::TensionCutoffMc, cutoff);
    f.set(Box::RockmassStrength, strength);
    f.set(Box::StrengthFactor, factor);
    f.doc.plotMohrCoulomb();
}

void PlotHoekBrown(DocumentFixture& f, const std::string& ucs, const std::string& m, const std::string& s,
                   const std::string& cutoff = "0")
{
    f.set(Box::TensionCutoffHb, cutoff);
    f.set(Box::Ucs, ucs);
    f.set(Box::HoekBrownM, m);
    f.set(Box::HoekBrownS, s);
    f.doc.plotHoekBrown();
}

RockMassTexts Rock(const std::string& cutoff = "")
{
    RockMassTexts texts;
    texts.sigci = "100";
    texts.mi = "10";
    texts.gsi = "50";
    texts.disturbance = "0";
    texts.cutoff = cutoff;
    return texts;
}

// The curve as the criterion states it, written out apart from the code under test.
double Sigma1(const RockMass& r, double sig3)
{
    return sig3 + r.input.sigci * std::pow(r.mb * sig3 / r.input.sigci + r.s, r.a);
}

bool OnCurve(const RockMass& r, const StressPoint& p)
{
    return std::fabs(p.sig1 - Sigma1(r, p.sig3)) <= 1e-9 * std::max(1.0, std::fabs(p.sig1));
}

void LoadPoints(DocumentFixture& f, const QTemporaryDir& dir, const std::string& bytes)
{
    QVERIFY(f.doc.openFile(WritePointsFile(dir, "points.txt", bytes)));
}

} // namespace

class ChartDataTest : public QObject {
    Q_OBJECT
private slots:
    // At the start-up scale, σ1 to 200 and σ3 from -20 to 100. The chart draws with the Saai
    // rounded to 4 decimals (K 4 gives 75.9638°, whose tangent puts the top at 24.9999; K 3 gives
    // 33.3332; K 1.5 ends at 159.9998), but the rows follow σ1 = R + K σ3 itself, in full (100/3
    // is 33.333333333333336 as a double).
    void mohrCoulombFollowsTheFactorExactly_data()
    {
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<QStringList>("stresses");
        QTest::addColumn<QString>("parameters");
        const QString boxes; // the parameters are the boxes' texts
        QTest::newRow("top at (200-100)/4") << "100" << "4" << "0" << QStringList{"0,0", "0,100", "25,200"} << boxes;
        QTest::newRow("top at (200-100)/3") << "100" << "3" << "0" << QStringList{"0,0", "0,100", "33.333333333333336,200"}
                                            << boxes;
        QTest::newRow("right end, 10 + 100") << "10" << "1" << "0" << QStringList{"0,0", "0,10", "100,110"} << boxes;
        QTest::newRow("right end, 10 + 150") << "10" << "1.5" << "0" << QStringList{"0,0", "0,10", "100,160"}
                                             << boxes;
        // 100 - 4*10 = 60 at the cutoff's top.
        QTest::newRow("cutoff -10") << "100" << "4" << "-10" << QStringList{"-10,0", "-10,60", "25,200"} << boxes;
        QTest::newRow("cutoff at the left end") << "100" << "4" << "-20" << QStringList{"-20,0", "-20,20", "25,200"}
                                                << boxes;
        // A minus zero typed into the cutoff box is still zero to a reader of the file.
        QTest::newRow("cutoff -0") << "100" << "4" << "-0" << QStringList{"0,0", "0,100", "25,200"}
                                   << "R=100 K=4 T=0";
    }
    void mohrCoulombFollowsTheFactorExactly()
    {
        QFETCH(QString, strength);
        QFETCH(QString, factor);
        QFETCH(QString, cutoff);
        QFETCH(QStringList, stresses);
        QFETCH(QString, parameters);
        DocumentFixture f;
        PlotMohrCoulomb(f, strength.toStdString(), factor.toStdString(), cutoff.toStdString());
        QCOMPARE(f.messages(), QStringList{});
        if (parameters.isEmpty())
            parameters = "R=" + strength + " K=" + factor + " T=" + cutoff;
        QCOMPARE(Csv(f), Expected(Prefixed("1,mohr-coulomb," + parameters + ",", stresses)));
    }

    // With a Saai typed apart from the factor the chart draws that Saai's line (45°: slope 1 but
    // for the single-precision degree, to the right end at 100 + 99.999998783), and the parameters
    // must say so rather than name the factor.
    void aTypedSaaiIsTheLineOfTheRows()
    {
        DocumentFixture f;
        PlotMohrCoulomb(f, "100", "4");
        f.set(Box::Saai, "45");
        f.set(Box::Cohesion, "50");
        f.set(Box::FrictionAngle, "0");
        f.doc.clearAll();
        f.doc.plotMohrCoulomb();
        QCOMPARE(f.messages(), QStringList{});
        const QStringList lines = DataLines(Csv(f));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[2].section(',', -2), "100,199.99999878320355");
        const QString parameters = lines[0].section(',', 2, 2);
        QVERIFY2(parameters.contains("Saai=45") && !parameters.contains("K=4"), qPrintable(parameters));
    }

    // σ1 = σ3 + sqrt(1000 σ3 + 10000): the cutoff's foot and top, then the curve's vertices on
    // it, up to where it meets the top edge at σ3 = 700 - sqrt(460000) = 21.767.
    void hoekBrownRowsFollowTheCurve()
    {
        DocumentFixture f;
        PlotHoekBrown(f, "100", "10", "1");
        QCOMPARE(f.messages(), QStringList{});
        const std::vector<StressPoint>& vertices = f.doc.plots().at(0).vertices;
        QVERIFY(vertices.size() > 4);
        QCOMPARE(vertices[0], (StressPoint{0, 0}));
        QCOMPARE(vertices[1], (StressPoint{0, 100}));
        for (std::size_t i = 2; i < vertices.size(); ++i) {
            QVERIFY(vertices[i].sig3 > vertices[i - 1].sig3);
            const double sig1 = vertices[i].sig3 + std::sqrt(10000 + 1000 * vertices[i].sig3);
            QVERIFY2(std::fabs(vertices[i].sig1 - sig1) <= 1e-9 * sig1, qPrintable(QString::number(i)));
        }
        QCOMPARE(vertices.back().sig1, 200.0);
        QVERIFY(std::fabs(vertices.back().sig3 - (700 - std::sqrt(460000.0))) < 1e-12);

        const QStringList lines = DataLines(Csv(f));
        QCOMPARE(lines.size(), qsizetype(vertices.size()));
        QVERIFY(lines.first().startsWith("1,hoek-brown,UCS=100 m=10 s=1 T=0,"));
    }

    // Where the curve starts: at the cutoff when the root is real there, else at the curve's
    // tensile end, where σ1 = σ3 and the radicand s·100² + 1000 σ3 is zero.
    void hoekBrownStartsAtItsCutoff_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<StressPoint>("start");
        // -5 + sqrt(5000) = 65.71068.
        QTest::newRow("cutoff -5") << "1" << "-5" << StressPoint{-5, -5 + std::sqrt(5000.0)};
        QTest::newRow("cutoff -2.5") << "1" << "-2.5" << StressPoint{-2.5, -2.5 + std::sqrt(7500.0)};
        // 100 + 1000 σ3 is zero at σ3 = -0.1.
        QTest::newRow("tensile end at -0.1") << "0.01" << "-10" << StressPoint{-0.1, -0.1};
        QTest::newRow("tensile end at -10") << "1" << "-15" << StressPoint{-10, -10};
    }
    void hoekBrownStartsAtItsCutoff()
    {
        QFETCH(QString, s);
        QFETCH(QString, cutoff);
        QFETCH(StressPoint, start);
        DocumentFixture f;
        PlotHoekBrown(f, "100", "10", s.toStdString(), cutoff.toStdString());
        QCOMPARE(f.messages(), QStringList{});
        const std::vector<StressPoint>& vertices = f.doc.plots().at(0).vertices;
        QVERIFY(vertices.size() > 3);
        QCOMPARE(vertices[0], (StressPoint{start.sig3, 0}));
        QCOMPARE(vertices[1], start);
        QVERIFY(vertices[2].sig3 > start.sig3);
        const QStringList lines = DataLines(Csv(f));
        QVERIFY(lines.first().startsWith("1,hoek-brown,UCS=100 m=10 s=" + s + " T=" + cutoff + ","));
    }

    // σ3 from 0 to 2000 under a σ1 max far above the curve: no count of steps ends it, and the
    // last row is the right end, 2000 + sqrt(2010000) = 3417.744687875783.
    void hoekBrownRunsToTheRightEndBeyondAThousandMPa()
    {
        DocumentFixture f;
        f.retype(ChartMaximum::Sig1, "100000");
        f.retype(ChartMaximum::Sig3, "2000");
        f.forget();
        PlotHoekBrown(f, "100", "10", "1");
        QCOMPARE(f.messages(), QStringList{});
        const StressPoint last = f.doc.plots().at(0).vertices.back();
        QCOMPARE(last.sig3, 2000.0);
        QVERIFY(std::fabs(last.sig1 - (2000 + std::sqrt(2010000.0))) < 1e-9);
        QCOMPARE(DataLines(Csv(f)).last(), "1,hoek-brown,UCS=100 m=10 s=1 T=0,2000,3417.744687875783");
    }

    // mb = 10 e^(-50/28) = 1.67677, s = e^(-50/9) = 0.00386592, a = 1/2 + (e^(-10/3) - e^(-20/3))/6
    // = 0.505734; σ1 reaches 200 before σ3 100 (230.026 there), so the curve is clipped at the top.
    void rockMassVerticesLieOnTheCurve()
    {
        DocumentFixture f;
        const std::optional<RockMass> rock = f.doc.plotRockMass(Rock());
        QVERIFY(rock);
        QCOMPARE(f.messages(), QStringList{});
        const std::vector<StressPoint>& vertices = f.doc.plots().at(0).vertices;
        QVERIFY(vertices.size() > 3);
        QCOMPARE(vertices.front(), (StressPoint{UniaxialTensilePoint(*rock), 0}));
        QVERIFY(std::fabs(Sigma1(*rock, vertices.front().sig3)) < 1e-9);
        for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
            QVERIFY2(OnCurve(*rock, vertices[i]), qPrintable(QString::number(i)));
            QVERIFY(vertices[i].sig3 > vertices[i - 1].sig3);
        }
        QCOMPARE(vertices.back().sig1, 200.0);
        QCOMPARE(Sigma1(*rock, vertices.back().sig3), 200.0);
        QVERIFY(vertices.back().sig3 > vertices[vertices.size() - 2].sig3 && vertices.back().sig3 < 100);

        const QStringList lines = DataLines(Csv(f));
        QCOMPARE(lines.size(), qsizetype(vertices.size()));
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const QString& line = lines[qsizetype(i)];
            QVERIFY2(line.startsWith("1,generalized-hoek-brown,sigci=100 mi=10 GSI=50 D=0 mb=1.6768 s=0.0038659 "
                                     "a=0.50573 T=none,"),
                     qPrintable(line));
            const StressPoint written = StressesOf(line);
            QCOMPARE(written, vertices[i]);
        }
        QCOMPARE(lines.first().section(',', -1), "0");
        QCOMPARE(lines.last().section(',', -1), "200");

        // At σ1 max 400 the curve runs out at the right end instead, 230.0259 at σ3 100.
        f.retype(ChartMaximum::Sig1, "400");
        f.doc.redrawAtCurrentScale();
        const std::vector<StressPoint>& redrawn = f.doc.plots().at(0).vertices;
        QCOMPARE(redrawn.back().sig3, 100.0);
        QVERIFY(OnCurve(*rock, redrawn.back()));
        QCOMPARE(DataLines(Csv(f)).last().section(',', -2), "100,230.0259131547081");
    }

    // A weak mudstone (σci 5, mi 7, GSI 30) on a chart to σ1 2: its vertices are small numbers with
    // many digits (σ1 0.0931…), and every row reads back to the very double of its vertex.
    void weakRockRowsReadBackExactly()
    {
        DocumentFixture f;
        f.retype(ChartMaximum::Sig1, "2");
        f.retype(ChartMaximum::Sig3, "1");
        RockMassTexts mudstone = Rock();
        mudstone.sigci = "5";
        mudstone.mi = "7";
        mudstone.gsi = "30";
        QVERIFY(f.doc.plotRockMass(mudstone));
        PlotHoekBrown(f, "5", "1.8", "0.0005");
        QCOMPARE(f.messages(), QStringList{});
        const QStringList lines = DataLines(Csv(f));
        std::vector<StressPoint> vertices = f.doc.plots().at(0).vertices;
        vertices.insert(vertices.end(), f.doc.plots().at(1).vertices.begin(), f.doc.plots().at(1).vertices.end());
        QCOMPARE(lines.size(), qsizetype(vertices.size()));
        int beyondFourDecimals = 0;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const std::string sig3 = lines[qsizetype(i)].section(',', -2, -2).toStdString();
            const std::string sig1 = lines[qsizetype(i)].section(',', -1).toStdString();
            StressPoint read;
            QVERIFY(std::from_chars(sig3.data(), sig3.data() + sig3.size(), read.sig3).ptr == sig3.data() + sig3.size());
            QVERIFY(std::from_chars(sig1.data(), sig1.data() + sig1.size(), read.sig1).ptr == sig1.data() + sig1.size());
            QVERIFY2(read == vertices[i], qPrintable(lines[qsizetype(i)]));
            if (vertices[i].sig1 > 0 && vertices[i].sig1 < 0.1 && RoundTo(vertices[i].sig1, 4) != vertices[i].sig1)
                ++beyondFourDecimals;
        }
        QVERIFY(beyondFourDecimals > 0);
    }

    // A cutoff starts the rows with its foot and its top on the curve (σ1(0) = 100 s^a = 6.02272),
    // which the curve then continues without a second row there; one above the top edge
    // (σ1(90) = 213.295) ends there and leaves no curve.
    void rockMassCutoffRows()
    {
        DocumentFixture f;
        QVERIFY(f.doc.plotRockMass(Rock("0")));
        QVERIFY(f.doc.plotRockMass(Rock("90")));
        QCOMPARE(f.messages(), QStringList{});
        const QStringList lines = DataLines(Csv(f));
        const QStringList first = LinesOfPlot(lines, 1);
        QVERIFY(first.size() > 3);
        QVERIFY(first[0].contains(" T=0,"));
        QCOMPARE(first[0].section(',', -2), "0,0");
        QCOMPARE(first[1].section(',', -2), "0,6.022721885109197");
        QVERIFY(StressesOf(first[2]).sig3 > 0);
        const QStringList second = LinesOfPlot(lines, 2);
        QCOMPARE(second.size(), 2);
        QVERIFY(second[0].contains(" T=90,"));
        QCOMPARE(second[0].section(',', -2), "90,0");
        QCOMPARE(second[1].section(',', -2), "90,200");
    }

    // At the start-up scale a dot needs 0 <= σ1 <= 200 and -20 <= σ3 <= 100, in single precision.
    // The file gives σ1, σ3 and the type; the rows give σ3, then σ1.
    void pointsInsideTheChartAtTheirLatestDrawing()
    {
        QTemporaryDir dir;
        DocumentFixture f;
        LoadPoints(f, dir,
                   "Sig1\tSig3\tType\r\n"               // a heading: no point
                   "127.47448713915890\t5\ti\r\n"     // inside
                   "158,4\t5\tf\r\n"                   // a decimal comma: no point
                   "12abc\t5\tf\r\n"                   // no number as a whole: no point
                   "300\t50\tb\r\n"                   // above σ1 200
                   "10\t-25\tf\r\n"                   // left of σ3 -20
                   "10\t-0.00004\tb, broken\r\n"      // inside, σ3 rounds to 0 on the chart
                   "-0\t5\tsay \"x\"\r\n"             // inside, σ1 is zero
                   "5\t5\r\n"                         // two fields: no point
                   "50\t150\tf\r\n"                   // right of σ3 100
                   "200.000005\t1\t\r\n");            // 200 in single precision; empty type
        f.doc.plotPoints();
        // The file's numbers in full: shortest texts of the doubles they read as.
        const QString before = Expected({"1,points,i,5,127.4744871391589", "1,points,\"b, broken\",-4e-05,10",
                                         "1,points,\"say \"\"x\"\"\",5,0", "1,points,,1,200.000005"});
        QCOMPARE(Csv(f), before);

        // The chart still shows the old drawing until it is redrawn, and the plot keeps its text.
        f.retype(ChartMaximum::Sig1, "400");
        f.retype(ChartMaximum::Sig3, "200");
        f.doc.clearPoints();
        QCOMPARE(Csv(f), before);

        // σ3 now runs from -40 to 200: the three left out come in.
        f.doc.redrawAtCurrentScale();
        QCOMPARE(Csv(f), Expected({"1,points,i,5,127.4744871391589", "1,points,b,50,300", "1,points,f,-25,10",
                                   "1,points,\"b, broken\",-4e-05,10", "1,points,\"say \"\"x\"\"\",5,0",
                                   "1,points,f,150,50", "1,points,,1,200.000005"}));

        // And at σ1 max 50 the two highest go out again; σ1 50 itself stays.
        f.retype(ChartMaximum::Sig1, "50");
        f.doc.redrawAtCurrentScale();
        QCOMPARE(Csv(f), Expected({"1,points,f,-25,10", "1,points,\"b, broken\",-4e-05,10",
                                   "1,points,\"say \"\"x\"\"\",5,0", "1,points,f,150,50"}));
    }

    // A plot refused before drawing takes no number; a points plot with no dot inside keeps its
    // number without rows; a clear leaves the header alone.
    void plotsAreNumberedInOrderUntilCleared()
    {
        QTemporaryDir dir;
        DocumentFixture f;
        PlotMohrCoulomb(f, "100", "4");
        LoadPoints(f, dir, "300\t50\tb\r\n");
        f.doc.plotPoints();
        f.doc.plotHoekBrown(); // its boxes are empty
        QVERIFY(f.doc.plotRockMass(Rock()));
        LoadPoints(f, dir, "100\t50\ti\r\n");
        f.doc.plotPoints();
        QCOMPARE(f.doc.plots().size(), 4u);

        const QStringList lines = DataLines(Csv(f));
        QStringList numbered;
        for (const QString& line : lines)
            numbered << line.section(',', 0, 1);
        numbered.removeDuplicates();
        QCOMPARE(numbered, (QStringList{"1,mohr-coulomb", "3,generalized-hoek-brown", "4,points"}));
        QCOMPARE(lines.last(), "4,points,i,50,100");

        f.doc.clearAllExceptPoints();
        QCOMPARE(Csv(f), Expected({"1,points,i,50,100"}));
        f.doc.clearAll();
        QCOMPARE(Csv(f), "plot,criterion,parameters,sigma3,sigma1\r\n");
    }

    // At σ1 max 1e-6 the line of strength 1e30 lies beyond what the chart's single precision
    // holds and draws nothing, so it has no rows; the rock mass after it keeps its number and its
    // rows follow the new top.
    void aPlotFailingAtTheNewScaleHasNoRows()
    {
        DocumentFixture f;
        PlotMohrCoulomb(f, "1e30", "4");
        QVERIFY(f.doc.plotRockMass(Rock()));
        QCOMPARE(LinesOfPlot(DataLines(Csv(f)), 1).size(), 3);
        f.retype(ChartMaximum::Sig1, "1e-6");
        f.forget();
        f.doc.redrawAtCurrentScale();
        QCOMPARE(f.messages().size(), 1);
        const QStringList lines = DataLines(Csv(f));
        QVERIFY(!lines.isEmpty());
        QCOMPARE(LinesOfPlot(lines, 2).size(), lines.size());
        QCOMPARE(f.doc.plots().at(1).vertices.back().sig1, double(1e-6f));
    }
};

QTEST_GUILESS_MAIN(ChartDataTest)
#include "test_chart_data.moc"
