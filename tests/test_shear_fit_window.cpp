// Analysis, "Fit to shear data…": typed joint values plotted through the document, the fits of the
// shear data shown with their spreads or their refusals, "Use and plot", and the window following
// the shear data and the stress unit.

#include "core/criteria/barton_bandis.h"
#include "core/criteria/barton_bandis/barton_bandis_entry.h"
#include "core/criteria/mohr_coulomb/mohr_coulomb_entry.h"
#include "core/criteria/power_curve/power_curve_entry.h"
#include "main_window_fixture.h"
#include "ui/analysis/shear_fit_window.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>

#include <cmath>
#include <functional>

using namespace tq;
using Box = ParameterBox;

namespace {

ShearFitWindow* OpenWindow(MainWindowFixture& f)
{
    QAction* item = f.window->findChild<QAction*>("mnuFitShear");
    if (!item || item->text() != QString::fromUtf8("Fit to shear data…"))
        return nullptr;
    item->trigger();
    return f.window->findChild<ShearFitWindow*>();
}

// Eight tests on the curve, each tau with all its digits.
void LoadExactTests(MainWindowFixture& f, const std::function<double(double)>& tau)
{
    std::string lines;
    for (const double sigmaN : {0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 8.0, 10.0})
        lines += QString("%1\t%2\ti\r\n").arg(sigmaN).arg(tau(sigmaN), 0, 'g', 17).toStdString();
    f.window->document().importShearData(lines, "joints.txt", ChartDocument::ImportMode::Replace);
}

double MohrCoulombTau(double sigmaN)
{
    return 0.5 + sigmaN * std::tan(35 * M_PI / 180);
}

} // namespace

class ShearFitWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Typed values go through the entry's checks and the document's plot, which undo takes back;
    // a value out of range is refused under the criterion's title and plots nothing.
    void plotsTypedValues_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("wrongValue");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("Barton-Bandis") << "barton-bandis" << QStringList{"10", "100", "30"} << 0 << "25"
                                       << "JRC must be between 0 and 20";
        QTest::newRow("power curve") << "power-curve" << QStringList{"1.2", "0.7", "0.3", "0"} << 1 << "1.5"
                                     << "b must be above 0 and at most 1";
    }
    void plotsTypedValues()
    {
        QFETCH(QString, criterion);
        QFETCH(QStringList, values);
        QFETCH(int, wrong);
        QFETCH(QString, wrongValue);
        QFETCH(QString, refusal);
        const CriterionEntry& entry = criterion == "barton-bandis" ? BartonBandisCriterion() : PowerCurveCriterion();
        MainWindowFixture f;
        f.window->show();
        ShearFitWindow* window = OpenWindow(f);
        QVERIFY(window && window->isVisible());
        for (qsizetype i = 0; i < values.size(); ++i)
            MainWindowFixture::retype(window->typedBox(entry, std::size_t(i)), values[i]);
        window->plotButton(entry)->click();
        const ChartDocument& document = f.window->document();
        QCOMPARE(document.plots().size(), std::size_t(1));
        QCOMPARE(document.plots().front().criterion, &entry);
        std::vector<double> plotted;
        for (const QString& value : values)
            plotted.push_back(value.toDouble());
        QCOMPARE(document.plots().front().values, plotted);
        QVERIFY(f.messages.shown.isEmpty());

        MainWindowFixture::retype(window->typedBox(entry, std::size_t(wrong)), wrongValue);
        window->plotButton(entry)->click();
        QCOMPARE(document.plots().size(), std::size_t(1));
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.last().second, QString::fromStdString(entry.title));
        QVERIFY2(f.messages.last().first.startsWith(refusal), qPrintable(f.messages.last().first));

        f.window->findChild<QAction*>("mnuUndo")->trigger();
        QVERIFY(document.plots().empty());
    }

    // Each fit shows its values with their spreads and its quality; "Use and plot" puts the values
    // where the criterion takes them and plots them: a joint's into its typed boxes, Mohr-Coulomb's
    // R and K into the main window's boxes.
    void showsAndUsesTheFits()
    {
        MainWindowFixture f;
        f.window->show();
        ShearFitWindow* window = OpenWindow(f);
        QVERIFY(window);
        const BartonBandis joint{12, 80, 28};
        LoadExactTests(f, [&joint](double sigmaN) { return BartonBandisTau(joint, sigmaN); });
        const CriterionEntry& bb = BartonBandisCriterion();
        QVERIFY(!window->refusalText(bb)->text().isEmpty()); // no JCS given yet
        QVERIFY(!window->useAndPlotButton(bb)->isEnabled());
        MainWindowFixture::retype(window->givenBox(bb, 0), "80");
        QCOMPARE(window->refusalText(bb)->text(), QString());
        QCOMPARE(window->valueBox(bb, 0)->text(), "12");
        QCOMPARE(window->valueBox(bb, 1)->text(), "80");
        QCOMPARE(window->valueBox(bb, 2)->text(), "28");
        QVERIFY(!window->standardErrorBox(bb, 0)->text().isEmpty());
        QVERIFY(window->intervalBox(bb, 2)->text().contains(" to "));
        QVERIFY(!window->standardErrorBox(bb, 1)->isEnabled()); // JCS was given, not fitted
        QCOMPARE(window->r2Box(bb)->text(), "1");
        QCOMPARE(window->testsBox(bb)->text(), "8");
        QVERIFY(window->leftOutText(bb)->text().contains("0 not numbers"));

        window->useAndPlotButton(bb)->click();
        QCOMPARE(window->typedBox(bb, 0)->text(), "12");
        QCOMPARE(window->typedBox(bb, 2)->text(), "28");
        const ChartDocument& document = f.window->document();
        QCOMPARE(document.plots().size(), std::size_t(1));
        QCOMPARE(document.plots().back().criterion, &bb);
        QCOMPARE(document.plots().back().values, (std::vector<double>{12, 80, 28}));

        LoadExactTests(f, MohrCoulombTau);
        const CriterionEntry& mc = MohrCoulombCriterion();
        QCOMPARE(window->valueBox(mc, 0)->text(), "0.5");
        QCOMPARE(window->valueBox(mc, 1)->text(), "35");
        window->useAndPlotButton(mc)->click();
        const double factor = (1 + std::sin(35 * M_PI / 180)) / (1 - std::sin(35 * M_PI / 180));
        QCOMPARE(f.box(Box::StrengthFactor)->text(), QString::fromStdString(FitValueText(factor)));
        QCOMPARE(f.box(Box::RockmassStrength)->text(), QString::fromStdString(FitValueText(2 * 0.5 * std::sqrt(factor))));
        QCOMPARE(document.plots().size(), std::size_t(2));
        QCOMPARE(document.plots().back().criterion, &mc);
        QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.last().first));
    }

    // Too few tests for a fit: its refusal under "Fit" instead of values, and nothing to use.
    void refusesTooFewTests()
    {
        MainWindowFixture f;
        f.window->show();
        ShearFitWindow* window = OpenWindow(f);
        QVERIFY(window);
        f.window->document().importShearData("1\t0.9\ti\r\n2\t1.6\ti\r\n", "two.txt", ChartDocument::ImportMode::Replace);
        const CriterionEntry& power = PowerCurveCriterion();
        QCOMPARE(window->refusalText(power)->text(), "Fit: too few tests to fit: 2 (at least 3 are needed)");
        QCOMPARE(window->valueBox(power, 0)->text(), QString());
        QVERIFY(!window->useAndPlotButton(power)->isEnabled());
        // Two tests still carry a line.
        QCOMPARE(window->refusalText(MohrCoulombCriterion())->text(), QString());
        QCOMPARE(window->tauErrorBox(MohrCoulombCriterion())->text(), QString());
    }

    // The fits take the tests of the types ticked: peak tests on one line, residual tests on
    // another, each fitted apart.
    void fitsTheTypesTicked()
    {
        MainWindowFixture f;
        f.window->show();
        ShearFitWindow* window = OpenWindow(f);
        QVERIFY(window);
        f.window->document().importShearData("1\t1.5\ti\r\n2\t2.5\ti\r\n3\t3.5\ti\r\n"
                                             "1\t0.5\tb\r\n2\t1\tb\r\n3\t1.5\tb\r\n",
                                             "peak and residual.txt", ChartDocument::ImportMode::Replace);
        const CriterionEntry& mc = MohrCoulombCriterion();
        QCOMPARE(window->testsBox(mc)->text(), "6");
        window->typeBox(PointType::B)->click();
        QCOMPARE(window->testsBox(mc)->text(), "3");
        QCOMPARE(window->valueBox(mc, 0)->text(), "0.5"); // c of tau = 0.5 + sigma_n
        QCOMPARE(window->valueBox(mc, 1)->text(), "45");
        window->typeBox(PointType::B)->click();
        window->typeBox(PointType::I)->click();
        QCOMPARE(window->valueBox(mc, 0)->text(), "0");
        QCOMPARE(window->valueBox(mc, 1)->text(), "26.5651"); // atan 0.5
        window->typeBox(PointType::B)->click();
        QVERIFY(window->refusalText(mc)->text().startsWith("Fit: "));
    }

    // With no shear data the window says so; it fits new data as it comes, and again in a new
    // stress unit, to which the data and the given JCS convert.
    void followsTheShearData()
    {
        MainWindowFixture f;
        f.window->show();
        ShearFitWindow* window = OpenWindow(f);
        QVERIFY(window);
        const CriterionEntry& mc = MohrCoulombCriterion();
        const CriterionEntry& bb = BartonBandisCriterion();
        QVERIFY(window->noDataText()->text().startsWith("No shear data"));
        QCOMPARE(window->valueBox(mc, 0)->text(), QString());
        QCOMPARE(window->refusalText(mc)->text(), QString());

        LoadExactTests(f, MohrCoulombTau);
        QCOMPARE(window->noDataText()->text(), QString());
        QCOMPARE(window->valueBox(mc, 0)->text(), "0.5");
        MainWindowFixture::retype(window->givenBox(bb, 0), "100");
        MainWindowFixture::retype(window->typedBox(bb, 0), "12.34567");
        MainWindowFixture::retype(window->typedBox(bb, 1), "100");

        f.window->document().setStressUnit(StressUnit::KPa, true);
        // The typed JCS converts, though JRC and phi_r are not all there; JRC stays as typed.
        QCOMPARE(window->typedBox(bb, 1)->text(), "100000");
        QCOMPARE(window->typedBox(bb, 0)->text(), "12.34567");
        QCOMPARE(window->valueBox(mc, 0)->text(), "500");
        QCOMPARE(window->valueBox(mc, 1)->text(), "35");
        QCOMPARE(window->givenBox(bb, 0)->text(), "100000");
        QVERIFY(window->givenBox(bb, 0)->accessibleName().endsWith("(kPa)"));

        f.window->document().clearShearData();
        QVERIFY(window->noDataText()->text().startsWith("No shear data"));
        QCOMPARE(window->valueBox(mc, 0)->text(), QString());

        // Through another unit and back, the typed texts come back as typed.
        f.window->document().setStressUnit(StressUnit::Psi, true);
        f.window->document().setStressUnit(StressUnit::MPa, true);
        QCOMPARE(window->typedBox(bb, 1)->text(), "100");
        QCOMPARE(window->givenBox(bb, 0)->text(), "100");
    }
};

QTEST_MAIN(ShearFitWindowTest)
#include "test_shear_fit_window.moc"
