// The shear view of a document: its scale and frame, what it draws of the plots and in which pen,
// the fit of its maxima, the instantaneous values of the plots' envelopes, its data, and Mogi's
// line as a view setting of the principal chart.
#include "core/chart/shear_scale.h"
#include "core/document/chart_data.h"
#include "core/document/plot_legend.h"
#include "core/criteria/band_lines.h"
#include "core/document/shear_view.h"
#include "document_fixture.h"

#include <QtTest>

#include <cmath>

using namespace tq;
using Box = ParameterBox;

Q_DECLARE_METATYPE(tq::ShearExtent)
Q_DECLARE_METATYPE(tq::ShearMaxima)

namespace {

void PlotMc(DocumentFixture& f, const char* strength, const char* factor, const char* cutoff = "0")
{
    f.set(Box::TensionCutoffMc, cutoff);
    f.set(Box::RockmassStrength, strength);
    f.set(Box::StrengthFactor, factor);
    f.doc.plotMohrCoulomb();
}

void PlotHb(DocumentFixture& f, const char* ucs, const char* m, const char* s, const char* cutoff)
{
    f.set(Box::Ucs, ucs);
    f.set(Box::HoekBrownM, m);
    f.set(Box::HoekBrownS, s);
    f.set(Box::TensionCutoffHb, cutoff);
    f.doc.plotHoekBrown();
}

// Three tests on sigma1 = 100 + 4 sigma3, and one whose sigma1 lies below its sigma3.
void PlotTests(DocumentFixture& f)
{
    f.doc.importPoints("100\t0\ti\r\n140\t10\tb\r\n180\t20\tf\r\n10\t20\ti\r\n", "lab.txt",
                       ChartDocument::ImportMode::Replace);
    f.doc.plotPoints();
}

QStringList Texts(const std::vector<ShearLabel>& labels, ShearLabel::Kind kind)
{
    QStringList texts;
    for (const ShearLabel& label : labels)
        if (label.kind == kind)
            texts << QString::fromStdString(label.text);
    return texts;
}

std::vector<Primitive> Coloured(const ChartSurface& surface, Rgb colour)
{
    std::vector<Primitive> found;
    for (const Primitive& p : surface.primitives())
        if (p.colour == colour)
            found.push_back(p);
    return found;
}

} // namespace

class TestShearView : public QObject {
    Q_OBJECT

private slots:
    void fittedMaxima_data();
    void fittedMaxima();
    void scaleOfMaxima();
    void frameAndLabels();
    void drawsEveryPlotInItsPen();
    void circlesHidden();
    void fitFollowsWhatIsShown();
    void instantaneousValuesOfThePlots();
    void shearData();
    void fitBandsFollowTheirVertices();
    void mogiLineIsAViewSetting();
};

void TestShearView::fittedMaxima_data()
{
    QTest::addColumn<ShearExtent>("extent");
    QTest::addColumn<ShearMaxima>("maxima");
    // A circle from 0 to 100, 50 high: ticks of max(100/10, 50/6) = 10.
    QTest::newRow("compressive") << ShearExtent{0, 100, 50} << ShearMaxima{100, 60, 0};
    // Tensile 10 needs a tick left of the axis: max(100/9, 10/1, 50/6) = 11.1, rounded up to 15.
    QTest::newRow("tensile") << ShearExtent{10, 100, 50} << ShearMaxima{135, 90, 1};
    // A tall envelope: tau 175 needs ticks of 175/6 = 29.2, rounded up to 30.
    QTest::newRow("tall") << ShearExtent{0, 200, 175} << ShearMaxima{300, 180, 0};
    // Mostly tensile: two ticks of 4 (8/2) rather than one of 8.
    QTest::newRow("tensile side") << ShearExtent{8, 30, 5} << ShearMaxima{32, 24, 2};
}

void TestShearView::fittedMaxima()
{
    QFETCH(ShearExtent, extent);
    QFETCH(ShearMaxima, maxima);
    QCOMPARE(FitShearMaxima(extent), std::optional<ShearMaxima>(maxima));
    QVERIFY(!FitShearMaxima({}));
    // Beyond what a frame can hold: five tensile ticks of 4e307 add up past a double's largest.
    QVERIFY(!FitShearMaxima({1e308, 1e308, 1e308}));
    QVERIFY(!ShearScaleOf({1.7e308, 1e308, 5}).drawable());
    QVERIFY(!ShearScaleOf({1e-320, 1e-320, 0}).drawable());
    QVERIFY(ShearScaleOf({135, 90, 1}).drawable());
}

void TestShearView::scaleOfMaxima()
{
    // Fitted maxima fill the frame along both axes: 150 MPa over 6800 units, 90 over 4080.
    const ShearScale fitted = ShearScaleOf({135, 90, 1});
    QCOMPARE(fitted.step, 15.0);
    QCOMPARE(fitted.sigmaNMin, -15.0);
    QCOMPARE(fitted.unitsPerMpa, 6800.0 / 150);
    QCOMPARE(fitted.x(135), 6800.0);
    QCOMPARE(fitted.y(90), -4080.0);
    // Typed maxima: ticks of the round step above max(200/9, 60/6) = 22.2, so 25; the longer
    // axis, sigma_n from -25 to 200, sets the scale for both.
    const ShearScale typed = ShearScaleOf({200, 60, 1});
    QCOMPARE(typed.step, 25.0);
    QCOMPARE(typed.sigmaNMin, -25.0);
    QCOMPARE(typed.unitsPerMpa, 6800.0 / 225);
}

void TestShearView::frameAndLabels()
{
    const ShearScale scale = ShearScaleOf({135, 90, 1});
    const std::vector<ShearLabel> labels = ShearLabels(scale);
    QCOMPARE(Texts(labels, ShearLabel::Kind::SigmaNTick),
             QStringList({"-15", "0", "15", "30", "45", "60", "75", "90", "105", "120", "135"}));
    QCOMPARE(Texts(labels, ShearLabel::Kind::TauTick), QStringList({"15", "30", "45", "60", "75", "90"}));
    QCOMPARE(Texts(labels, ShearLabel::Kind::SigmaNTitle), QStringList({"σn (MPa)"}));
    QCOMPARE(Texts(labels, ShearLabel::Kind::TauTitle), QStringList({"τ (MPa)"}));
    // A typed maximum that is no whole step stands at its end, half a tick or more from the last tick.
    const std::vector<ShearLabel> typed = ShearLabels(ShearScaleOf({95, 60, 0}));
    QCOMPARE(Texts(typed, ShearLabel::Kind::SigmaNTick), QStringList({"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "95"}));

    ChartSurface surface;
    DrawShearFrame(surface, scale);
    const auto& lines = surface.primitives();
    QCOMPARE(lines.size(), std::size_t(2 + 11 + 6));
    // The sigma_n axis from -15 to 135, the tau axis at sigma_n = 0 up to 90.
    QCOMPARE(lines[0], (Primitive{Primitive::Kind::Line, 0, 0, 6800, 0, colours::kBlack, 2}));
    const float axis = float(15 * 6800.0 / 150);
    QCOMPARE(lines[1], (Primitive{Primitive::Kind::Line, axis, 0, axis, -4080, colours::kBlack, 2}));
}

void TestShearView::drawsEveryPlotInItsPen()
{
    DocumentFixture f;
    f.doc.setLineColourText("Blue");
    f.doc.chooseLineWidth("3");
    PlotMc(f, "100", "4");
    f.doc.setLineColourText("Purple");
    f.doc.chooseLineWidth("2");
    PlotHb(f, "100", "10", "1", "-20");
    PlotTests(f);
    const ShearChart chart = DrawShearChart(f.doc.plots(), FitShearView(f.doc.plots(), {}), {true, 4});
    QCOMPARE(chart.envelopes.size(), std::size_t(2));
    QCOMPARE(chart.envelopes[0].plot, std::size_t(1));
    QCOMPARE(chart.envelopes[1].plot, std::size_t(2));
    // Three tests with sigma1 >= sigma3; the fourth has no circle.
    QCOMPARE(chart.circles.size(), std::size_t(3));
    QCOMPARE(chart.circles[1].circle.centre, 75.0);
    QCOMPARE(chart.circles[1].circle.radius, 65.0);
    QCOMPARE(chart.circles[1].type, std::string("b"));
    const std::vector<Primitive> blue = Coloured(chart.surface, LineColourValue(LineColourFromName("Blue")));
    QVERIFY(blue.size() > 5);
    QVERIFY(std::all_of(blue.begin(), blue.end(), [](const Primitive& p) { return p.widthPx == 3; }));
    // The circles in their types' colours, at the width asked for.
    for (const Rgb colour : {points::kLightRed, points::kLightGreen}) {
        const std::vector<Primitive> circle = Coloured(chart.surface, colour);
        QVERIFY(circle.size() > 10);
        QVERIFY(std::all_of(circle.begin(), circle.end(), [](const Primitive& p) { return p.widthPx == 4; }));
    }
    // The Hoek-Brown curve from its tensile end at sigma3 = -10.
    QCOMPARE(chart.envelopes[1].lines.front().stresses.front(), (ShearPoint{-10, 0}));
    // Round: a circle's vertices lie as far from its centre across as up, in chart units.
    const ShearScale& s = chart.scale;
    for (const Primitive& p : Coloured(chart.surface, points::kLightRed)) {
        const double across = p.x1 - s.x(75);
        const double up = p.y1 - s.y(0);
        QVERIFY(std::fabs(std::hypot(across, up) - 65 * s.unitsPerMpa) < 0.05);
    }
}

void TestShearView::circlesHidden()
{
    DocumentFixture f;
    PlotTests(f);
    const ShearChart hidden = DrawShearChart(f.doc.plots(), kEmptyShearMaxima, {false, 1});
    QCOMPARE(hidden.circles.size(), std::size_t(3));
    ChartSurface frame;
    DrawShearFrame(frame, hidden.scale);
    QCOMPARE(hidden.surface.primitives(), frame.primitives());
}

// With the tests, the view reaches their largest sigma1 (180) and the line there
// (tau = 25 + 0.75*180 = 160): ticks of 160/6 = 26.7, rounded to 30. Without them, the line as
// far as the principal chart drew it: to its top edge at sigma1 = 200, sigma3 = 25, where it
// touches sigma_n = 25 + 175/5 = 60 and tau = 175*2/5 = 70: ticks of 70/6 = 11.7, rounded to 15.
void TestShearView::fitFollowsWhatIsShown()
{
    DocumentFixture f;
    PlotMc(f, "100", "4");
    QCOMPARE(FitShearView(f.doc.plots(), {}), (ShearMaxima{150, 90, 0}));
    PlotTests(f);
    QCOMPARE(FitShearView(f.doc.plots(), {}), (ShearMaxima{300, 180, 0}));
    QCOMPARE(FitShearView(f.doc.plots(), {false, 1}), (ShearMaxima{150, 90, 0}));
    f.doc.clearAll();
    QCOMPARE(FitShearView(f.doc.plots(), {}), kEmptyShearMaxima);
}

void TestShearView::instantaneousValuesOfThePlots()
{
    DocumentFixture f;
    PlotMc(f, "100", "4", "-10");
    PlotTests(f);
    PlotHb(f, "100", "10", "1", "-20");
    const std::vector<PlotInstantaneous> at50 = InstantaneousValuesAt(f.doc.plots(), 50);
    QCOMPARE(at50.size(), std::size_t(2));
    QCOMPARE(at50[0].plot, std::size_t(1));
    QVERIFY(std::fabs(at50[0].values.tau - 62.5) < 1e-9);
    QVERIFY(std::fabs(at50[0].values.cohesion - 25) < 1e-9);
    QCOMPARE(at50[1].plot, std::size_t(3));
    // Left of both tensile ends, the line's cutoff and the curve's, at -10, neither has a value.
    QVERIFY(InstantaneousValuesAt(f.doc.plots(), -12).empty());
}

void TestShearView::shearData()
{
    DocumentFixture f;
    PlotMc(f, "100", "4", "-10");
    PlotTests(f);
    const ShearChart chart = DrawShearChart(f.doc.plots(), {200, 120, 1}, {});
    const QStringList lines = QString::fromStdString(ShearDataCsv(f.doc.plots(), chart)).split("\r\n");
    QCOMPARE(lines.first(), QString("plot,criterion,parameters,sigma_n,tau"));
    QCOMPARE(lines[1], QString("1,mohr-coulomb,R=100 K=4 T=-10,-10,0"));
    QVERIFY(lines.contains("1,mohr-coulomb,R=100 K=4 T=-10,4,28"));
    // The line ends at the top of 120: sigma_n = (120 - 25)/0.75.
    const int last = int(lines.indexOf(QRegularExpression("^2,.*"))) - 1;
    QVERIFY(lines[last].startsWith("1,mohr-coulomb,R=100 K=4 T=-10,126.666666666666"));
    QVERIFY(lines[last].endsWith(",120"));
    // Each test's circle by its top: sigma_n its centre, tau its radius.
    QCOMPARE(lines.mid(last + 1), QStringList({"2,points,i,50,50", "2,points,b,75,65", "2,points,f,100,80", ""}));
}

// A fit's band follows from its own vertices and slopes, as though it were a criterion: a straight
// band of slope 4 lies on the Mohr-Coulomb line of its own R and K = 4, a curved one on the
// Hoek-Brown curve it was sampled from. It is dashed in its plot's pen, named in the legend and
// the data as on the principal chart, and has no instantaneous values of its own.
void TestShearView::fitBandsFollowTheirVertices()
{
    DocumentFixture f;
    PlotTests(f);
    using Limit = FitBandLine::Limit;
    f.doc.setLineColourText("Orange");
    f.doc.plotFitBands({{FitCriterion::MohrCoulomb, Limit::ConfidenceLow, "R=90 K=4", {{0, 90}, {20, 170}}},
                        {FitCriterion::MohrCoulomb, Limit::ConfidenceHigh, "R=110 K=4", {{0, 110}, {20, 190}}}});
    f.doc.setLineColourText("Purple");
    PlotMc(f, "100", "4");
    QCOMPARE(f.doc.plots().size(), std::size_t(4));
    const ShearChart chart = DrawShearChart(f.doc.plots(), FitShearView(f.doc.plots(), {}), {});
    QCOMPARE(chart.envelopes.size(), std::size_t(3));
    QCOMPARE(chart.envelopes[0].plot, std::size_t(2));
    QCOMPARE(chart.envelopes[1].plot, std::size_t(3));
    QCOMPARE(chart.envelopes[2].plot, std::size_t(4));
    // sigma_n = sigma3 + (sigma1 - sigma3) / 5, tau = 2 (sigma1 - sigma3) / 5.
    const std::vector<ShearPoint>& low = chart.envelopes[0].lines.front().stresses;
    QCOMPARE(low.front(), (ShearPoint{18, 36}));
    QCOMPARE(low.back(), (ShearPoint{50, 60}));
    const std::vector<Primitive> dashes = Coloured(chart.surface, LineColourValue(f.doc.plots()[1].pen.lineColour));
    QVERIFY(dashes.size() > 4);
    for (const Primitive& dash : dashes)
        QVERIFY(std::hypot(dash.x2 - dash.x1, dash.y2 - dash.y1) <= kBandDash + 0.01);
    QCOMPARE(InstantaneousValuesAt(f.doc.plots(), 50).size(), std::size_t(1));
    QCOMPARE(InstantaneousValuesAt(f.doc.plots(), 50).front().plot, std::size_t(4));
    const std::vector<LegendEntry> legend = ShearLegendEntries(f.doc.plots());
    QCOMPARE(legend.size(), std::size_t(3));
    QCOMPARE(legend[1].sample, LegendEntry::Sample::Dashes);
    QCOMPARE(legend[1].text, std::string("95 % confidence band of the Mohr-Coulomb fit"));
    const QString data = QString::fromStdString(ShearDataCsv(f.doc.plots(), chart));
    QVERIFY(data.contains("2,mohr-coulomb-confidence-low,R=90 K=4,18,36\r\n"));
    QVERIFY(data.contains("3,mohr-coulomb-confidence-high,R=110 K=4,"));

    // Hoek-Brown sigma_ci 100, m 10, s 1 sampled at 200 steps from sigma3 0 to 40.
    DocumentFixture g;
    PlotHb(g, "100", "10", "1", "0");
    const PrincipalEnvelope hb = PlotEnvelopes(g.doc.plots()).front().envelope;
    std::vector<StressPoint> sampled;
    for (int i = 0; i <= 200; ++i)
        sampled.push_back({i * 0.2, hb.curve.sigma1(i * 0.2)});
    g.doc.plotFitBands({{FitCriterion::HoekBrown, Limit::PredictionLow, "UCS=100 m=10 s=1", sampled}});
    const ShearChart curved = DrawShearChart(g.doc.plots(), {200, 120, 1}, {});
    QCOMPARE(curved.envelopes.size(), std::size_t(2));
    for (const ShearPolyline& line : curved.envelopes[1].lines)
        for (const ShearPoint& vertex : line.stresses) {
            const auto exact = InstantaneousAt(hb, vertex.sigmaN);
            QVERIFY(exact);
            QVERIFY2(std::abs(exact->tau - vertex.tau) < 1e-3, qPrintable(QString::number(vertex.sigmaN)));
        }
}

void TestShearView::mogiLineIsAViewSetting()
{
    DocumentFixture f;
    QVERIFY(!f.doc.mogiLineShown());
    const std::size_t primitives = f.doc.surface().primitives().size();
    f.doc.setMogiLineShown(true);
    QVERIFY(f.doc.mogiLineShown());
    QCOMPARE(f.doc.surface().primitives().size(), primitives);
    PlotMc(f, "100", "4");
    const std::vector<LegendEntry> entries = ChartLegendEntries(f.doc.plots(), f.doc.mogiLineShown());
    QCOMPARE(entries.size(), std::size_t(2));
    QCOMPARE(entries.back().sample, LegendEntry::Sample::Dashes);
    QCOMPARE(entries.back().colour, kMogiGrey);
    QCOMPARE(entries.back().text, std::string("Mogi line σ1 = 3.4 σ3, brittle above, ductile below"));
    QCOMPARE(ChartLegendEntries(f.doc.plots(), false).size(), std::size_t(1));
}

QTEST_APPLESS_MAIN(TestShearView)
#include "test_shear_view.moc"
