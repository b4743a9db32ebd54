// The fits of a million triaxial tests in the process, step by step: the tests taken from the
// points read, the Mohr-Coulomb and linear Hoek-Brown fits (each with every test's residual), and
// the residuals alone. What the command line adds around them (reading, plotting the points, the
// report) is in compare_peers.sh's whole-run figures against numpy.

#include "core/criteria/fit.h"
#include "core/points/parsed_points.h"
#include "core/points/point_selection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

namespace {

constexpr int kTests = 1000000;

// Tests of a Hoek-Brown rock (sigma-ci 120, m 12) at sigma3 0 to 40 with 5 % scatter, as
// make_hoek_brown_points.py writes them.
const tq::ParsedPoints& Tests()
{
    static const tq::ParsedPoints points = [] {
        std::mt19937_64 random(24);
        std::normal_distribution<double> scatter(0, 0.05);
        std::uniform_real_distribution<double> confinement(0, 40);
        std::string text;
        for (int i = 0; i < kTests; ++i) {
            const double sig3 = confinement(random);
            const double sig1 = (sig3 + std::sqrt(12 * 120 * sig3 + 120 * 120)) * (1 + scatter(random));
            text += std::to_string(sig1) + '\t' + std::to_string(sig3) + "\ti\r\n";
        }
        return tq::ReadPoints(text);
    }();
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
