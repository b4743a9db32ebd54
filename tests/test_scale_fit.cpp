#include "core/chart/scale_fit.h"
#include "core/text/numeric_text.h"
#include "document_fixture.h"

using namespace tq;
using Box = ParameterBox;

namespace {

// A Mohr-Coulomb line of strength R and factor K with its cutoff at T, as the fit sees it.
EnvelopeReach MohrCoulombLine(double r, double k, double t)
{
    return {{{t, 0}, {t, r + k * t}}, [r, k](double sig3) { return r + k * sig3; }};
}

QString Text(double value)
{
    return QString::fromStdString(NumberText(value));
}

} // namespace

class ScaleFitTest : public QObject {
    Q_OBJECT
private slots:
    void roundSteps_data()
    {
        QTest::addColumn<double>("least");
        QTest::addColumn<QString>("step");
        QTest::newRow("51 needs 60") << 51.0 << "60";
        QTest::newRow("a round value is its own step") << 50.0 << "50";
        QTest::newRow("a power of ten") << 1000.0 << "1000";
        QTest::newRow("just above 8") << 8.01 << "10";
        QTest::newRow("between 1 and 1.5") << 1.2 << "1.5";
        QTest::newRow("2.5") << 2.2 << "2.5";
        QTest::newRow("below one") << 0.0093 << "0.01";
        QTest::newRow("a tenth, exactly") << 0.1 << "0.1";
        QTest::newRow("1.5 thousandths") << 0.0013 << "0.0015";
    }
    void roundSteps()
    {
        QFETCH(double, least);
        QFETCH(QString, step);
        QCOMPARE(Text(RoundStepAtLeast(least)), step);
    }

    // The maxima as the boxes get them, and the axis position.
    void fitsTheData_data()
    {
        QTest::addColumn<std::vector<StressPoint>>("points");
        QTest::addColumn<std::vector<EnvelopeReach>>("envelopes");
        QTest::addColumn<std::vector<double>>("cutoffs");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("sig1Max");
        QTest::addColumn<QString>("sig3Max");
        QTest::addColumn<int>("fittedShift");
        // A granite campaign: σ1 up to 510 needs a tick of 60, σ3 up to 40 one of 8.
        const std::vector<StressPoint> granite{{0, 140}, {10, 250}, {40, 510}};
        QTest::newRow("points only") << granite << std::vector<EnvelopeReach>{} << std::vector<double>{} << 0 << "600"
                                     << "40" << 0;
        // The line runs above the points at their largest σ3 (180 at σ3 20): it sets σ1.
        QTest::newRow("points and an MC line")
            << std::vector<StressPoint>{{0, 90}, {20, 150}} << std::vector<EnvelopeReach>{MohrCoulombLine(100, 4, 0)}
            << std::vector<double>{0, 0} << 0 << "200" << "20" << 0;
        // A cutoff at -20 with points to 30: at the start a σ3 tick of 20 would be needed; one
        // tick right, ticks of 10 show -20 to 40.
        QTest::newRow("a negative cutoff")
            << std::vector<StressPoint>{{10, 140}, {30, 220}} << std::vector<EnvelopeReach>{MohrCoulombLine(100, 4, -20)}
            << std::vector<double>{-20, 0} << 0 << "250" << "40" << 1;
        // A cutoff typed but not plotted needs the room as well, or the axis move would pull it up.
        QTest::newRow("a cutoff in its box") << granite << std::vector<EnvelopeReach>{} << std::vector<double>{0, -60}
                                             << 0 << "600" << "60" << 2;
        QTest::newRow("values below 1 MPa") << std::vector<StressPoint>{{0, 0.05}, {0.02, 0.093}}
                                            << std::vector<EnvelopeReach>{} << std::vector<double>{} << 0 << "0.1"
                                            << "0.02" << 0;
        // The axis stays where the user put it: three ticks of 20 right of it.
        QTest::newRow("the axis moves right only") << std::vector<StressPoint>{{0, 100}, {50, 300}}
                                                   << std::vector<EnvelopeReach>{} << std::vector<double>{} << 2
                                                   << "300" << "60" << 2;
        // With nothing right of the σ1 axis, a σ3 tick is as long as a σ1 tick.
        QTest::newRow("uniaxial tests only") << std::vector<StressPoint>{{0, 95}, {0, 120}}
                                             << std::vector<EnvelopeReach>{} << std::vector<double>{} << 0 << "150"
                                             << "75" << 0;
    }
    void fitsTheData()
    {
        QFETCH(std::vector<StressPoint>, points);
        QFETCH(std::vector<EnvelopeReach>, envelopes);
        QFETCH(std::vector<double>, cutoffs);
        QFETCH(int, shift);
        const std::optional<FittedScale> fitted = FitScale({points, envelopes, cutoffs, shift, 100});
        QVERIFY(fitted);
        QTEST(Text(fitted->sig1Max), "sig1Max");
        QTEST(Text(fitted->sig3Max), "sig3Max");
        QTEST(fitted->shift, "fittedShift");
    }

    // Without points an envelope is of interest as far as the chart shows σ3 now.
    void envelopeAloneReachesTheChartsRightEnd()
    {
        const auto fitted = FitScale({{}, {MohrCoulombLine(100, 4, 0)}, {}, 0, 100});
        QVERIFY(fitted);
        QCOMPARE(Text(fitted->sig1Max), QString("500"));
        QCOMPARE(Text(fitted->sig3Max), QString("100"));
    }

    void nothingToFit()
    {
        QVERIFY(!FitScale({}));
        QVERIFY(!FitScale({{{-0.0, 0}}, {}, {0}, 0, 100}));
    }

    // The command types the maxima, moves the axis where the cutoff needs it and redraws the
    // plots, so that every point is on the chart; no box check objects.
    void documentFitsAndRedraws()
    {
        QTemporaryDir dir;
        DocumentFixture f;
        QVERIFY(f.doc.openFile(WritePointsFile(dir, "granite.txt", "140\t0\ti\r\n250\t10\ti\r\n509\t40\tb\r\n")));
        f.doc.plotPoints();
        QCOMPARE(f.doc.plots().back().points.drawn, std::size_t(1));
        f.set(Box::TensionCutoffMc, "-20");
        f.forget();
        const auto fitted = f.doc.fitScaleToData();
        QVERIFY(fitted);
        QCOMPARE(f.messages(), QStringList());
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig1), std::string("600"));
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig3), std::string("40"));
        QCOMPARE(f.doc.yAxisShift(), 1);
        QCOMPARE(f.sig1Labels(), QStringList({"540", "480", "420", "360", "300", "240", "180", "120", "60"}));
        QCOMPARE(f.sig3Labels(), QStringList({"-20", "-10", "0", "10", "20", "30"}));
        QVERIFY(!f.doc.scaleStale());
        QCOMPARE(f.doc.plots().back().points.drawn, std::size_t(3));
        QCOMPARE(f.text(Box::TensionCutoffMc), QString("-20"));
    }

    void documentWithNothingSaysSo()
    {
        DocumentFixture f;
        QVERIFY(!f.doc.fitScaleToData());
        QCOMPARE(f.messages(), QStringList{Msg("There are no points and no plots to fit the scale to", "Fit scale to data")});
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig1), std::string("200"));
    }
};

Q_DECLARE_METATYPE(std::vector<StressPoint>)
Q_DECLARE_METATYPE(std::vector<EnvelopeReach>)
Q_DECLARE_METATYPE(std::vector<double>)

QTEST_GUILESS_MAIN(ScaleFitTest)
#include "test_scale_fit.moc"
