// The statistics of the fits against figures worked out outside this program. The reference
// values were computed once in 40-digit arithmetic (Python's mpmath) from the formulas written
// beside each, the numpy/scipy way:
//   t = scipy.stats.t.ppf(0.975, n - p)
//   OLS:   R, K = np.polyfit(s3, s1, 1)[::-1];  s2 = SSR / (n - 2)
//          Sxx = sum((s3 - s3.mean())**2);  var R = s2 (1/n + mean²/Sxx);  var K = s2 / Sxx;
//          cov(R, K) = -s2 mean / Sxx
//   bands: conf = t sqrt(s2 (1/n + (x - mean)²/Sxx)),  pred = t sqrt(s2 (1 + 1/n + (x - mean)²/Sxx))
#include "core/criteria/fit_bands.h"
#include "core/criteria/student_t.h"

#include "fit_checks.h"

#include <QtTest>

#include <cmath>
#include <string>
#include <vector>

using namespace tq;

Q_DECLARE_METATYPE(tq::HoekBrownMethod)

namespace {

std::string PointsText(const std::vector<std::pair<double, double>>& points, const char* type = "i")
{
    std::string text;
    for (const auto& [sig1, sig3] : points)
        text += QString::number(sig1, 'g', 17).toStdString() + '\t' + QString::number(sig3, 'g', 17).toStdString() + '\t' +
                type + "\r\n";
    return text;
}

// The granite-like table of the fit tests: 11 tests, sigma1 TAB sigma3.
const std::string kNoisyTable = "112.4\t0\ti\r\n127.9\t0\ti\r\n136.2\t2\ti\r\n148.1\t5\ti\r\n157.6\t5\ti\r\n"
                                "171.3\t10\ti\r\n186.0\t10\ti\r\n209.5\t15\ti\r\n222.4\t20\ti\r\n276.8\t30\ti\r\n"
                                "301.9\t40\ti\r\n";

// sigma1 = 40 + 4.5 sigma3 + noise (1.2, -0.8, 0.5, -1.1, 0.9, -0.4, 0.7, -1.3, 0.2, 0.6) at
// sigma3 = 0, 2, ..., 18, and 25 MPa more at sigma3 = 10 (line 6).
const std::string kOneOutlier = "41.2\t0\ti\r\n48.2\t2\tb\r\n58.5\t4\ti\r\n65.9\t6\tb\r\n76.9\t8\ti\r\n"
                                "109.6\t10\tf\r\n94.7\t12\ti\r\n101.7\t14\tb\r\n112.2\t16\ti\r\n121.6\t18\tb\r\n";

HoekBrownOptions Options(HoekBrownMethod method, std::optional<double> heldUcs = std::nullopt,
                         std::optional<double> fixedS = 1.0)
{
    HoekBrownOptions options;
    options.method = method;
    options.heldUcs = heldUcs;
    options.fixedS = fixedS;
    return options;
}

template <typename Fit>
std::pair<FitCurve, std::vector<Residual>> CurveAndResiduals(const Fit& fit)
{
    return {fit.curve, fit.residuals};
}

} // namespace

Q_DECLARE_METATYPE(tq::HoekBrownOptions)

class FitStatisticsTest : public QObject {
    Q_OBJECT
private slots:
    // 40-digit references: t.ppf(0.975, dof), t.ppf(0.9, 5), t.cdf(1.5, 4), betainc(2.5, 4, 0.3).
    void studentTMatchesReferences()
    {
        const std::pair<double, double> upper[] = {{1, 12.706204736174704647}, {2, 4.3026527297494638523},
                                                    {3, 3.1824463052837095927}, {9, 2.2621571627982055426},
                                                    {30, 2.04227245630123831}, {1000, 1.962339080826408485}};
        for (const auto& [dof, t] : upper) {
            QVERIFY_NEAR(StudentTQuantile(0.975, dof), t, 1e-12);
            QVERIFY_NEAR(StudentTQuantile(0.025, dof), -t, 1e-12);
        }
        QVERIFY_NEAR(StudentTQuantile(0.9, 5), 1.4758840488244810785, 1e-12);
        QCOMPARE(StudentTQuantile(0.5, 7), 0.0);
        QVERIFY(std::isnan(StudentTQuantile(1, 7)));
        QVERIFY(std::isnan(StudentTQuantile(0.975, 0)));
        QVERIFY_NEAR(StudentTDistribution(1.5, 4), 0.896, 1e-14);
        QVERIFY_NEAR(RegularizedIncompleteBeta(2.5, 4, 0.3), 0.35219758590676723646, 1e-14);
    }

    // R, K, their standard errors and intervals against closed-form OLS, and c = R / (2 sqrt K),
    // phi = asin((K - 1)/(K + 1)) by the delta method: var = gᵀ Cov(R, K) g with
    // g_c = (1 / (2 sqrt K), -R / (4 K^1.5)) and g_phi = (0, 180 / pi / ((K + 1) sqrt K)).
    void mohrCoulombSpreadsMatchClosedForm()
    {
        const MohrCoulombFit fit = Fitted(FitMohrCoulomb(SelectPoints(kNoisyTable, PointTypes{})));
        const double t = 2.2621571627982055426; // 9 degrees of freedom
        QVERIFY_NEAR(fit.curve.t(), t, 1e-12);
        QVERIFY_NEAR(fit.strengthSpread->standardError, 4.05855251632257, 1e-12);
        QVERIFY_NEAR(fit.strengthSpread->low, 119.03115005026, 1e-12);
        QVERIFY_NEAR(fit.strengthSpread->high, 137.393317341044, 1e-12);
        QVERIFY_NEAR(fit.factorSpread->standardError, 0.231565265684321, 1e-12);
        QVERIFY_NEAR(fit.factorSpread->low, 4.14598362775086, 1e-12);
        QVERIFY_NEAR(fit.factorSpread->high, 5.19365767659697, 1e-12);
        QVERIFY_NEAR(fit.cohesionSpread->standardError, 1.55062255125739, 1e-12);
        QVERIFY_NEAR(fit.cohesionSpread->low, 29.6653427204602 - t * 1.55062255125739, 1e-12);
        QVERIFY_NEAR(fit.frictionAngleSpread->standardError, 1.08287075973743, 1e-12);
        QVERIFY_NEAR(fit.frictionAngleSpread->high, 40.3349706770173 + t * 1.08287075973743, 1e-12);
    }

    // Through two points nothing is left to estimate the scatter from.
    void twoPointsHaveNoSpreadOrBands()
    {
        const MohrCoulombFit fit = Fitted(FitMohrCoulomb(SelectPoints("100\t0\ti\r\n140\t10\ti\r\n", PointTypes{})));
        QVERIFY(!fit.strengthSpread && !fit.factorSpread && !fit.cohesionSpread && !fit.frictionAngleSpread);
        QVERIFY(BandsOf(fit.curve).empty());
        QVERIFY(!fit.residuals[0].studentized());
    }

    // Half-widths at sigma3 = 0, 15 and 40 (formulas at the top). For the linear Hoek-Brown
    // regression the same band is worked out in (sigma1 - sigma3)^2 and taken back through
    // sigma1 = sigma3 + sqrt(y), limit by limit.
    void bandWidthsAtThreeSigma3()
    {
        const SelectedPoints points = SelectPoints(kNoisyTable, PointTypes{});
        const MohrCoulombFit mc = Fitted(FitMohrCoulomb(points));
        const struct {
            double sig3, fit, confidence, prediction;
        } mcExpected[] = {{0, 128.212233695652, 9.18108364539178, 23.3087409745753},
                          {15, 198.259543478261, 6.59588520425469, 22.4167528992017},
                          {40, 315.005059782609, 15.8092780034642, 26.6258967906619}};
        for (const auto& expected : mcExpected) {
            const BandPoint band = *mc.curve.bandAt(expected.sig3);
            QVERIFY_NEAR(band.sig1, expected.fit, 1e-12);
            QVERIFY_NEAR(band.confidenceHigh - band.sig1, expected.confidence, 1e-11);
            QVERIFY_NEAR(band.sig1 - band.confidenceLow, expected.confidence, 1e-11);
            QVERIFY_NEAR(band.predictionHigh - band.sig1, expected.prediction, 1e-11);
        }

        const HoekBrownFit hb = Fitted(FitHoekBrown(points, Options(HoekBrownMethod::LinearRegression)));
        // (sigma3, fit, confidence low and high, prediction low and high)
        const double hbExpected[][6] = {
            {0, 122.010785386143, 111.979277639416, 131.277967993268, 94.4850484167561, 144.380882137388},
            {15, 204.583490091351, 200.082600255882, 208.979974515299, 188.812374797584, 219.139799641469},
            {40, 306.522068485283, 298.828415697663, 313.9997759247, 293.429927369028, 319.000533858051}};
        for (const auto& expected : hbExpected) {
            const BandPoint band = *hb.curve.bandAt(expected[0]);
            QVERIFY_NEAR(band.sig1, expected[1], 1e-12);
            QVERIFY_NEAR(band.confidenceLow, expected[2], 1e-11);
            QVERIFY_NEAR(band.confidenceHigh, expected[3], 1e-11);
            QVERIFY_NEAR(band.predictionLow, expected[4], 1e-11);
            QVERIFY_NEAR(band.predictionHigh, expected[5], 1e-11);
        }
        // The sampled bands run across the tests' sigma3 range and agree with the single points.
        const std::vector<BandPoint> bands = BandsOf(hb.curve);
        QCOMPARE(bands.size(), std::size_t(kBandSteps + 1));
        QCOMPARE(bands.front().sig3, 0.0);
        QCOMPARE(bands.back().sig3, 40.0);
        QVERIFY_NEAR(bands.back().predictionLow, 293.429927369028, 1e-11);
    }

    // sigma-ci = sqrt(a / s), m = b / sigma-ci from the regression's intercept a and slope b, so
    // var = gᵀ Cov(a, b) g with g_ucs = (ucs / (2a), 0) and g_m = (-m / (2a), 1 / ucs).
    void hoekBrownRegressionSpreadsByTheDeltaMethod()
    {
        const HoekBrownFit fit =
            Fitted(FitHoekBrown(SelectPoints(kNoisyTable, PointTypes{}), Options(HoekBrownMethod::LinearRegression)));
        QVERIFY_NEAR(fit.ucsSpread->standardError, 4.2521897353027, 1e-11);
        QVERIFY_NEAR(fit.mSpread->standardError, 0.82018284076306, 1e-11);
        QVERIFY_NEAR(fit.mSpread->low, 11.5045938482884 - 2.2621571627982055426 * 0.82018284076306, 1e-11);
        QVERIFY(!fit.sSpread); // s was held at 1
    }

    // The least-squares covariance is s² (JᵀJ)⁻¹ of the Jacobian at the solution. Here JᵀJ comes
    // from central differences of the curve, independent of the solver's analytic Jacobian; the
    // reference standard errors are from a 40-digit Gauss-Newton solution with the same formula.
    void leastSquaresCovarianceFromTheJacobian()
    {
        const SelectedPoints points = SelectPoints(kNoisyTable, PointTypes{});
        const HoekBrownFit fit = Fitted(FitHoekBrown(points, Options(HoekBrownMethod::LeastSquares)));
        double jtj[2][2] = {{0, 0}, {0, 0}};
        double residualSquares = 0;
        for (std::size_t i = 0; i < points.count(); ++i) {
            const double sig3 = points.sig3[i];
            const double hu = 1e-5 * fit.ucs;
            const double hm = 1e-5 * fit.m;
            const double g[2] = {(HoekBrownSig1(sig3, fit.ucs + hu, fit.m, 1) - HoekBrownSig1(sig3, fit.ucs - hu, fit.m, 1)) / (2 * hu),
                                 (HoekBrownSig1(sig3, fit.ucs, fit.m + hm, 1) - HoekBrownSig1(sig3, fit.ucs, fit.m - hm, 1)) / (2 * hm)};
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b)
                    jtj[a][b] += g[a] * g[b];
            const double residual = points.sig1[i] - HoekBrownSig1(sig3, fit.ucs, fit.m, 1);
            residualSquares += residual * residual;
        }
        const double s2 = residualSquares / 9;
        const double det = jtj[0][0] * jtj[1][1] - jtj[0][1] * jtj[1][0];
        const std::vector<double> expected{s2 * jtj[1][1] / det, -s2 * jtj[0][1] / det, -s2 * jtj[1][0] / det,
                                           s2 * jtj[0][0] / det};
        const std::vector<double> covariance = fit.curve.covariance();
        QCOMPARE(covariance.size(), std::size_t(4));
        for (std::size_t k = 0; k < 4; ++k)
            QVERIFY_NEAR(covariance[k], expected[k], 1e-7);
        QVERIFY_NEAR(fit.ucsSpread->standardError, 3.4101405337081, 1e-7);
        QVERIFY_NEAR(fit.mSpread->standardError, 0.811752484488799, 1e-7);
        QVERIFY_NEAR(covariance[1], -2.31085599672006, 1e-7);
        // The delta-method band: t sqrt(gᵀ Cov g) with the same finite-difference gradient at sigma3 = 20.
        const double sig3 = 20;
        const double g[2] = {(HoekBrownSig1(sig3, fit.ucs * (1 + 1e-6), fit.m, 1) - HoekBrownSig1(sig3, fit.ucs * (1 - 1e-6), fit.m, 1)) / (2e-6 * fit.ucs),
                             (HoekBrownSig1(sig3, fit.ucs, fit.m * (1 + 1e-6), 1) - HoekBrownSig1(sig3, fit.ucs, fit.m * (1 - 1e-6), 1)) / (2e-6 * fit.m)};
        const double meanVariance = g[0] * g[0] * covariance[0] + 2 * g[0] * g[1] * covariance[1] + g[1] * g[1] * covariance[3];
        const BandPoint band = *fit.curve.bandAt(sig3);
        QVERIFY_NEAR(band.confidenceHigh - band.sig1, 2.2621571627982055426 * std::sqrt(meanVariance), 1e-6);
        QVERIFY_NEAR(band.predictionHigh - band.sig1, 2.2621571627982055426 * std::sqrt(meanVariance + s2), 1e-6);
    }

    // External studentization, t_i = e_i / (s_(i) sqrt(1 - h_ii)) with
    // s_(i)² = (SSR - e_i²/(1 - h_ii)) / (n - p - 1) and h_ii = 1/n + (x_i - mean)²/Sxx: the
    // planted test at sigma3 = 10 has t = 23.5234860288075, the largest of the others 0.531763959993374.
    // Leaving it out by its line refits to the line through the other nine.
    void outlierFlaggedAndLeftOut()
    {
        const MohrCoulombFit fit = Fitted(FitMohrCoulomb(SelectPoints(kOneOutlier, PointTypes{})));
        QVERIFY_NEAR(fit.strength, 41.9581818181818, 1e-12);
        QCOMPARE(fit.residuals.size(), std::size_t(10));
        std::vector<std::size_t> flagged;
        for (const Residual& residual : fit.residuals)
            if (residual.flagged)
                flagged.push_back(residual.line);
        QCOMPARE(flagged, std::vector<std::size_t>{6});
        QVERIFY_NEAR(*fit.residuals[5].studentized(), 23.5234860288075, 1e-10);
        QVERIFY_NEAR(fit.residuals[5].sig1Residual, 21.9842424242424, 1e-12);
        QVERIFY_NEAR(*fit.residuals[7].studentized(), -0.531763959993374, 1e-10);
        QCOMPARE(fit.residuals[5].type, PointType::F);

        const SelectedPoints without = SelectPoints(kOneOutlier, PointTypes{}, {6});
        QCOMPARE(without.count(), std::size_t(9));
        const MohrCoulombFit refit = Fitted(FitMohrCoulomb(without));
        QVERIFY_NEAR(refit.strength, 40.1756756756757, 1e-12);
        QVERIFY_NEAR(refit.factor, 4.49148648648649, 1e-12);
        QCOMPARE(refit.leftOutByChoice, std::vector<std::size_t>{6});
        QCOMPARE(LeftOutByChoiceText(refit.leftOutByChoice), std::string("Left out by choice: line 6"));
        // The test left out keeps its place in the residuals, against the new line.
        QCOMPARE(refit.residuals.size(), std::size_t(10));
        QVERIFY(refit.residuals.back().leftOutByChoice);
        QVERIFY_NEAR(refit.residuals.back().sig1Residual, 109.6 - (40.1756756756757 + 10 * 4.49148648648649), 1e-10);
        QVERIFY(std::none_of(refit.residuals.begin(), refit.residuals.end(), [](const Residual& r) { return r.flagged; }));
        QCOMPARE(LeftOutByChoiceText({3, 12}), std::string("Left out by choice: lines 3, 12"));
    }

    // A fit asked for its outliers alone keeps the residuals flagged among all of them, in order,
    // and neither the others nor those left out by choice.
    void outliersAloneAreTheFlagged()
    {
        const SelectedPoints points = SelectPoints(kOneOutlier, PointTypes{}, {9});
        auto flagged = [](const std::vector<Residual>& residuals) {
            std::vector<std::pair<std::size_t, double>> kept;
            for (const Residual& residual : residuals)
                if (residual.flagged)
                    kept.emplace_back(residual.line, *residual.studentized());
            return kept;
        };
        auto all = [](const std::vector<Residual>& residuals) {
            std::vector<std::pair<std::size_t, double>> kept;
            for (const Residual& residual : residuals)
                kept.emplace_back(residual.line, residual.studentized().value_or(0));
            return kept;
        };
        const MohrCoulombFit mohrCoulomb = Fitted(FitMohrCoulomb(points));
        const std::vector<Residual> outliers = Fitted(FitMohrCoulomb(points, ResidualsKept::Outliers)).residuals;
        QCOMPARE(all(outliers), flagged(mohrCoulomb.residuals));
        QCOMPARE(outliers.size(), std::size_t(1));
        QVERIFY_NEAR(outliers.front().sig1Residual, mohrCoulomb.residuals[5].sig1Residual, 0);
        for (const HoekBrownMethod method : {HoekBrownMethod::LinearRegression, HoekBrownMethod::LeastSquares}) {
            HoekBrownOptions options = Options(method);
            const HoekBrownFit every = Fitted(FitHoekBrown(points, options));
            options.residuals = ResidualsKept::Outliers;
            QCOMPARE(all(Fitted(FitHoekBrown(points, options)).residuals), flagged(every.residuals));
        }
    }

    // A residual names its test by the test's line in the text, which a heading and a blank line
    // set apart from its place among the tests; so does the residual of a test left out by choice.
    void residualsKeepTheLinesOfTheText()
    {
        const std::string text = "sigma1\tsigma3\ttype\r\n\r\n" + kOneOutlier;
        const MohrCoulombFit fit = Fitted(FitMohrCoulomb(SelectPoints(text, PointTypes{})));
        std::vector<std::size_t> flagged;
        for (const Residual& residual : fit.residuals)
            if (residual.flagged)
                flagged.push_back(residual.line);
        QCOMPARE(flagged, std::vector<std::size_t>{8});
        QCOMPARE(fit.residuals.front().line, std::size_t(3));
        QCOMPARE(fit.residuals[5].sig3, 10.0);

        const MohrCoulombFit refit = Fitted(FitMohrCoulomb(SelectPoints(text, PointTypes{}, {8})));
        const Residual& leftOut = refit.residuals.back();
        QVERIFY(leftOut.leftOutByChoice && !leftOut.studentized());
        QCOMPARE(leftOut.line, std::size_t(8));
        QCOMPARE(leftOut.sig3, 10.0);
        QCOMPARE(leftOut.type, PointType::F);
    }

    // Every form of curve and number of free parameters: t_i = e_i / (s_(i) sqrt(1 - h_ii)) with
    // h_ii = gᵀ(JᵀJ)⁻¹g at the test, e_i in the fit's own space.
    void studentizedResidualsOfEveryForm_data()
    {
        QTest::addColumn<HoekBrownOptions>("options");
        QTest::addColumn<bool>("mohrCoulomb");
        QTest::newRow("line: Mohr-Coulomb") << HoekBrownOptions{} << true;
        QTest::newRow("line: linear Hoek-Brown") << Options(HoekBrownMethod::LinearRegression) << false;
        QTest::newRow("slope: linear, σci held") << Options(HoekBrownMethod::LinearRegression, 150.0) << false;
        QTest::newRow("curve, m") << Options(HoekBrownMethod::LeastSquares, 150.0) << false;
        QTest::newRow("curve, σci and m") << Options(HoekBrownMethod::LeastSquares) << false;
        QTest::newRow("curve, m and s") << Options(HoekBrownMethod::LeastSquares, 150.0, std::nullopt) << false;
    }
    void studentizedResidualsOfEveryForm()
    {
        QFETCH(HoekBrownOptions, options);
        QFETCH(bool, mohrCoulomb);
        const SelectedPoints points = SelectPoints(kNoisyTable, PointTypes{});
        const auto [curve, residuals] = mohrCoulomb ? CurveAndResiduals(Fitted(FitMohrCoulomb(points)))
                                                    : CurveAndResiduals(Fitted(FitHoekBrown(points, options)));
        QCOMPARE(residuals.size(), points.count());
        const std::size_t dof = curve.degreesOfFreedom();
        for (std::size_t i = 0; i < points.count(); ++i) {
            const double sig3 = points.sig3[i];
            const double e = curve.observed(points.sig1[i], sig3) - curve.mean(sig3);
            const double free = 1 - curve.quadraticForm(curve.gradient(sig3));
            const double without = (curve.residualSquares - e * e / free) / double(dof - 1);
            QVERIFY(residuals[i].studentized());
            QVERIFY_NEAR(*residuals[i].studentized(), e / std::sqrt(without * free), 1e-12);
            QVERIFY_NEAR(residuals[i].sig1Residual, points.sig1[i] - curve.sig1(sig3), 1e-12);
        }
    }

    void heldUcsRecoversM_data()
    {
        QTest::addColumn<HoekBrownMethod>("method");
        QTest::addColumn<bool>("sFree");
        QTest::newRow("regression, s = 1") << HoekBrownMethod::LinearRegression << false;
        QTest::newRow("regression, s free") << HoekBrownMethod::LinearRegression << true;
        QTest::newRow("least squares, s = 1") << HoekBrownMethod::LeastSquares << false;
        QTest::newRow("least squares, s free") << HoekBrownMethod::LeastSquares << true;
    }
    // Exact tests of sigma-ci 100, m 10, s 1: with sigma-ci held at 100 the fit finds m (and s).
    void heldUcsRecoversM()
    {
        QFETCH(HoekBrownMethod, method);
        QFETCH(bool, sFree);
        std::vector<std::pair<double, double>> made;
        for (const double sig3 : {0.0, 5.0, 10.0, 20.0, 40.0})
            made.push_back({sig3 + std::sqrt(10 * 100 * sig3 + 100 * 100), sig3});
        const HoekBrownFit fit = Fitted(FitHoekBrown(SelectPoints(PointsText(made), PointTypes{}),
                                                     Options(method, 100.0, sFree ? std::nullopt : std::optional(1.0))));
        QVERIFY(fit.ucsHeld);
        QCOMPARE(fit.ucs, 100.0);
        QVERIFY_NEAR(fit.m, 10, 1e-9);
        QVERIFY_NEAR(fit.s, 1, 1e-9);
        QCOMPARE(fit.sFitted, sFree);
        QVERIFY(!fit.ucsSpread);
        QVERIFY(fit.mSpread);
        QCOMPARE(fit.sSpread.has_value(), sFree);
        QCOMPARE(fit.curve.parameters(), std::size_t(sFree ? 2 : 1));
    }

    void heldUcsRefusals()
    {
        const SelectedPoints points = SelectPoints(kNoisyTable, PointTypes{});
        const auto refusal = [](const FitOutcome<HoekBrownFit>& outcome) {
            return QString::fromStdString(std::get<Message>(outcome).text);
        };
        QCOMPARE(refusal(FitHoekBrown(points, Options(HoekBrownMethod::LeastSquares, std::nullopt, std::nullopt))),
                 QString("s can be fitted only with σci known: σ1 depends on σci, m and s only through m·σci and s·σci²"));
        QCOMPARE(refusal(FitHoekBrown(points, Options(HoekBrownMethod::LinearRegression, 0.0))),
                 QString("σci must be a number above 0"));
        QCOMPARE(refusal(FitHoekBrown(SelectPoints("100\t0\ti\r\n110\t0\ti\r\n", PointTypes{}),
                                      Options(HoekBrownMethod::LinearRegression, 100.0))),
                 QString("all points have σ3 = 0: m cannot be fitted"));
        // One triaxial test is enough for m alone.
        const HoekBrownFit one = Fitted(FitHoekBrown(SelectPoints("200\t10\ti\r\n", PointTypes{}),
                                                     Options(HoekBrownMethod::LinearRegression, 100.0)));
        QVERIFY_NEAR(one.m, (190.0 * 190 - 100 * 100) / (100 * 10.0), 1e-12);
        QVERIFY(!one.mSpread);
    }

    // The same seed gives the same bands, another seed others; both lie about the delta-method ones.
    void bootstrapIsReproducibleWithItsSeed()
    {
        const SelectedPoints points = SelectPoints(kNoisyTable, PointTypes{});
        const HoekBrownOptions options = Options(HoekBrownMethod::LeastSquares);
        const HoekBrownFit fit = Fitted(FitHoekBrown(points, options));
        auto bands = [&](std::uint64_t seed) {
            auto outcome = BootstrapBands(points, options, fit, BootstrapOptions{seed, 1000});
            if (const auto* refusal = std::get_if<Message>(&outcome))
                qFatal("refused: %s", refusal->text.c_str());
            return std::get<std::vector<BandPoint>>(outcome);
        };
        const std::vector<BandPoint> first = bands(27);
        const std::vector<BandPoint> again = bands(27);
        const std::vector<BandPoint> other = bands(28);
        QCOMPARE(first.size(), std::size_t(kBandSteps + 1));
        bool differs = false;
        for (std::size_t i = 0; i < first.size(); ++i) {
            QCOMPARE(first[i].confidenceLow, again[i].confidenceLow);
            QCOMPARE(first[i].predictionHigh, again[i].predictionHigh);
            differs = differs || first[i].confidenceLow != other[i].confidenceLow;
            QVERIFY(first[i].confidenceLow < first[i].sig1 && first[i].sig1 < first[i].confidenceHigh);
            QVERIFY(first[i].predictionLow < first[i].confidenceLow && first[i].confidenceHigh < first[i].predictionHigh);
        }
        QVERIFY(differs);
        const BandPoint delta = *fit.curve.bandAt(first[100].sig3);
        const double width = delta.predictionHigh - delta.predictionLow;
        QVERIFY(std::abs((first[100].predictionHigh - first[100].predictionLow) - width) < 0.5 * width);
    }

    // The lower bound is the criterion fitted to the lower prediction limit across the tests'
    // sigma3 range: for a line, the hyperbola's best line lies below the fit by about t*s
    // everywhere, and no spread is claimed for it.
    void lowerBoundLiesUnderTheFit()
    {
        const SelectedPoints points = SelectPoints(kNoisyTable, PointTypes{});
        const MohrCoulombFit fit = Fitted(FitMohrCoulomb(points));
        const std::vector<BandPoint> bands = BandsOf(fit.curve);
        const MohrCoulombFit lower = Fitted(LowerBoundMohrCoulomb(bands));
        QVERIFY(!lower.strengthSpread && lower.residuals.empty());
        for (const BandPoint& band : bands) {
            const double line = lower.strength + lower.factor * band.sig3;
            QVERIFY(line < band.sig1 - 20);
            QVERIFY(std::abs(line - band.predictionLow) < 2.5);
        }
        const HoekBrownOptions options = Options(HoekBrownMethod::LeastSquares);
        const HoekBrownFit hb = Fitted(FitHoekBrown(points, options));
        const HoekBrownFit hbLower = Fitted(LowerBoundHoekBrown(BandsOf(hb.curve), options));
        QVERIFY(hbLower.ucs < hb.ucs);
        for (const BandPoint& band : BandsOf(hb.curve))
            QVERIFY(std::abs(HoekBrownSig1(band.sig3, hbLower.ucs, hbLower.m, hbLower.s) - band.predictionLow) < 3);
    }
};

QTEST_GUILESS_MAIN(FitStatisticsTest)
#include "test_fit_statistics.moc"
