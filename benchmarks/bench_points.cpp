// A points file of 100,000 lines must read and plot at once.

#include "core/chart/chart.h"
#include "core/chart/chart_surface.h"
#include "core/chart/pen_settings.h"
#include "core/points/plot_points.h"
#include "core/points/points_text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Writes one line per point as sigma-1, sigma-3 and a type code, tab-separated and ended by CR LF;
// for i = 7 this gives 7 % 200 = 7, 7 % 100 - 20 = -13 and "ibfx"[3] = 'x', so the line is
// "7\t-13\tx".
std::string PointsText(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += std::to_string(i % 200) + "\t" + std::to_string(i % 100 - 20) + "\t" + "ibfx"[i % 4] + "\r\n";
    return text;
}

void WalkLines(benchmark::State& state)
{
    // The text is built once outside the timed loop, so only walking it is measured.
    const std::string text = PointsText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tq::LineReader reader(text);
        std::size_t count = 0;
        // next() is called until it returns false, so count ends as the number of lines the reader
        // found.
        while (reader.next())
            ++count;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(WalkLines)->Arg(100000);

void PlotAllPoints(benchmark::State& state)
{
    const std::string text = PointsText(static_cast<int>(state.range(0)));
    const tq::ChartScale scale = tq::ReadChartScale("200", "100", 0);
    for (auto _ : state) {
        // A fresh surface on each pass keeps primitives from piling up across iterations, so each
        // pass plots the same number of dots.
        tq::ChartSurface surface;
        tq::PlotPoints(text, scale, -20.0f, tq::PenSettings{}, surface);
        benchmark::DoNotOptimize(surface.primitives().size());
    }
}
BENCHMARK(PlotAllPoints)->Arg(100000);

} // namespace
