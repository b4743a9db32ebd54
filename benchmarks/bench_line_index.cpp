// The points box indexes a whole text when it is given one: a million-line file must index in a
// few milliseconds whatever its line breaks.

#include "core/points/line_index.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A million points lines of about 17 bytes, broken by `lineBreak`.
std::string MillionLines(const std::string& lineBreak)
{
    std::string text;
    text.reserve(20'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        text += std::to_string(100 + i % 97) + ".125\t" + std::to_string(i % 120 - 20) + ".5\ti" + lineBreak;
    return text;
}

void BM_IndexLines(benchmark::State& state, const std::string& lineBreak)
{
    const std::string text = MillionLines(lineBreak);
    for (auto _ : state) {
        tq::LineIndex index(text);
        benchmark::DoNotOptimize(index.lineCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_IndexLines, crlf, std::string("\r\n"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndexLines, lone_lf, std::string("\n"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndexLines, lone_cr, std::string("\r"))->Unit(benchmark::kMillisecond);

void BM_IsValidUtf8(benchmark::State& state)
{
    const std::string text = MillionLines("\r\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(tq::IsValidUtf8(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IsValidUtf8)->Unit(benchmark::kMillisecond);

} // namespace
