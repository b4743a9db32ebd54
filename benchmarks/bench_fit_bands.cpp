// A fit with its bands over 100,000 tests must answer in under a second: the points text read
// into tests, the fit with its spreads and studentized residuals, the bands across the tests'
// sigma3 range and the lower-bound envelope. Mohr-Coulomb, the linear Hoek-Brown regression and
// the Levenberg-Marquardt fit on sigma1, each timed as a whole.

#include "core/criteria/fit_bands.h"
#include "hoek_brown_tests.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 100,000 tests.
const std::string& PointsText()
{
    static const std::string text = HoekBrownTestsText(100000, 27);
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
