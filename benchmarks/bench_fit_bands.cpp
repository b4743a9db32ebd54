// A fit with its bands over 100,000 tests must answer in under a second: the points text read
// into tests, the fit with its spreads and studentized residuals, the bands across the tests'
// sigma3 range and the lower-bound envelope. Mohr-Coulomb, the linear Hoek-Brown regression and
// the Levenberg-Marquardt fit on sigma1, each timed as a whole.

#include "core/criteria/fit_bands.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// 100,000 tests of a Hoek-Brown rock (sigma-ci 120, m 12) at sigma3 0 to 40, with 5 % scatter.
const std::string& PointsText()
{
    static const std::string text = [] {
        std::mt19937_64 random(27);
        std::normal_distribution<double> scatter(0, 0.05);
        std::uniform_real_distribution<double> confinement(0, 40);
        std::string points;
        for (int i = 0; i < 100000; ++i) {
            const double sig3 = confinement(random);
            const double sig1 = (sig3 + std::sqrt(12 * 120 * sig3 + 120 * 120)) * (1 + scatter(random));
            points += std::to_string(sig1) + '\t' + std::to_string(sig3) + "\ti\r\n";
        }
        return points;
    }();
    return text;
}

void MohrCoulombWithBands(benchmark::State& state)
{
    for (auto _ : state) {
        const tq::SelectedPoints points = tq::SelectPoints(PointsText(), tq::PointTypes{});
        const auto fit = std::get<tq::MohrCoulombFit>(tq::FitMohrCoulomb(points));
        const std::vector<tq::BandPoint> bands = tq::BandsOf(fit.curve);
        benchmark::DoNotOptimize(tq::LowerBoundMohrCoulomb(bands));
    }
}
BENCHMARK(MohrCoulombWithBands)->Unit(benchmark::kMillisecond);

void HoekBrownWithBands(benchmark::State& state)
{
    tq::HoekBrownOptions options;
    options.method = state.range(0) ? tq::HoekBrownMethod::LeastSquares : tq::HoekBrownMethod::LinearRegression;
    for (auto _ : state) {
        const tq::SelectedPoints points = tq::SelectPoints(PointsText(), tq::PointTypes{});
        const auto fit = std::get<tq::HoekBrownFit>(tq::FitHoekBrown(points, options));
        const std::vector<tq::BandPoint> bands = tq::BandsOf(fit.curve);
        benchmark::DoNotOptimize(tq::LowerBoundHoekBrown(bands, options));
    }
}
BENCHMARK(HoekBrownWithBands)->Arg(0)->Arg(1)->ArgName("least_squares")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
