// The fits of a million triaxial tests in the process, step by step: the tests taken from the
// points read, the Mohr-Coulomb and linear Hoek-Brown fits (each with every test's residual), and
// the residuals alone. What the command line adds around them (reading, plotting the points, the
// report) is in compare_peers.sh's whole-run figures against numpy.

#include "core/criteria/fit.h"
#include "core/points/parsed_points.h"
#include "core/points/point_selection.h"
#include "hoek_brown_tests.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTests = 1000000;

const tq::ParsedPoints& Tests()
{
    static const std::string text = HoekBrownTestsText(kTests, 24);
    static const tq::ParsedPoints points = tq::ReadPoints(text);
    return points;
}

void SelectTests(benchmark::State& state)
{
    Tests();
    for (auto _ : state)
        benchmark::DoNotOptimize(tq::SelectPoints(Tests(), tq::PointTypes{}));
}

void FitMohrCoulomb(benchmark::State& state)
{
    const tq::SelectedPoints tests = tq::SelectPoints(Tests(), tq::PointTypes{});
    for (auto _ : state)
        benchmark::DoNotOptimize(tq::FitMohrCoulomb(tests));
}

void FitHoekBrownLinear(benchmark::State& state)
{
    const tq::SelectedPoints tests = tq::SelectPoints(Tests(), tq::PointTypes{});
    for (auto _ : state)
        benchmark::DoNotOptimize(tq::FitHoekBrown(tests, tq::HoekBrownOptions{}));
}

void Residuals(benchmark::State& state)
{
    const tq::SelectedPoints tests = tq::SelectPoints(Tests(), tq::PointTypes{});
    const auto fit = std::get<tq::MohrCoulombFit>(tq::FitMohrCoulomb(tests));
    for (auto _ : state)
        benchmark::DoNotOptimize(tq::ResidualsOf(fit.curve, tests));
}

} // namespace

BENCHMARK(SelectTests)->Unit(benchmark::kMillisecond);
BENCHMARK(FitMohrCoulomb)->Unit(benchmark::kMillisecond);
BENCHMARK(FitHoekBrownLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(Residuals)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
