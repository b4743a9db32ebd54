// The undo history over a chart of 1,000,000 dots: 100 steps of every kind, all undone and done
// again, must add at most half to the peak memory of the chart alone. The states share the
// points text and keep no primitives, so the history itself stays small; this reports the peak
// before and after, and the growth in percent (target: at most 50).

#include "core/document/chart_document.h"
#include "core/document/undo_history.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

// Drops every message, so nothing the document reports can stop the run.
class NoMessages final : public tq::MessageSink {
public:
    void show(const tq::Message&) override {}
};

class NoFiles final : public tq::FileWriter {
public:
    // Returns no error for any path without writing anything.
    std::optional<std::string> write(const std::filesystem::path&, std::string_view) override { return std::nullopt; }
};

class Recorder final : public tq::DocumentListener {
public:
    void parameterTextChanged(tq::ParameterBox) override {}
    void maximumTextChanged(tq::ChartMaximum) override {}
    void axisLabelsChanged() override {}
    void axisShiftChanged() override {}
    void pointsChanged() override {}
    void changeMade(const tq::DocumentChange& change) override
    {
        // While history is still null, the reported changes are dropped, so opening the file and
        // the first plot are never recorded as undo steps.
        if (history)
            history->changeMade(change);
    }
    tq::UndoHistory* history = nullptr;
};

// The process's peak resident memory (VmHWM), in kB.
double PeakKilobytes()
{
    // Reads the Linux process status file and returns 0 if it cannot be opened or has no VmHWM
    // line.
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
        // Skips the rest of the current line, up to 4096 characters, so the next read lands on the
        // next key.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

std::string PointsText(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += std::to_string(i % 200) + "\t" + std::to_string(i % 100 - 20) + "\t" + "ibfx"[i % 4] + "\r\n";
    return text;
}

void HundredUndoStepsOnAMillionDots(benchmark::State& state)
{
    for (auto _ : state) {
        NoMessages messages;
        NoFiles files;
        tq::ChartDocument document(messages, files);
        Recorder recorder;
        document.setListener(&recorder);
        tq::FileBytes read;
        read.bytes = PointsText(1000000);
        read.complete = true;
        document.openPoints(std::move(read), "million.txt");
        document.plotPoints();
        // The history is made after the million dots are plotted, so its first state already holds
        // them and the baseline peak includes the chart.
        tq::UndoHistory history(document);
        recorder.history = &history;
        const double before = PeakKilobytes();

        const tq::ParameterBox boxes[] = {tq::ParameterBox::RockmassStrength, tq::ParameterBox::StrengthFactor};
        for (int step = 0; step < 100; ++step) {
            // step % 10 picks one of ten kinds, so each kind runs ten times in the 100 steps.
            switch (step % 10) {
            case 0:
            case 1:
                // Steps 0 and 1 of each ten alternate between the two boxes; step 41 sets
                // StrengthFactor to "91".
                document.setParameterText(boxes[step % 2], std::to_string(50 + step));
                break;
            case 2:
                document.plotMohrCoulomb();
                break;
            case 3:
                // Widths cycle from 1 to 8, e.g. step 13 gives "6".
                document.chooseLineWidth(std::to_string(1 + step % 8));
                break;
            case 4:
                document.moveAxisRight();
                break;
            case 5:
                document.moveAxisLeft();
                break;
            case 6:
                document.setHeading("step " + std::to_string(step));
                break;
            case 7:
                // True only on steps 7, 27, 47 and so on, so the legend is shown and hidden in
                // turn.
                document.setLegendShown(step % 20 == 7);
                break;
            case 8:
                document.setMaximumText(tq::ChartMaximum::Sig1, std::to_string(200 + step));
                break;
            case 9:
                document.clearAllExceptPoints(); // the million dots drawn again
                break;
            }
        }
        while (history.canUndo())
            history.undo();
        while (history.canRedo())
            history.redo();
        const double after = PeakKilobytes();
        state.counters["peak_before_MB"] = before / 1024;
        state.counters["peak_after_MB"] = after / 1024;
        // Example: a peak of 400 MB before and 500 MB after gives 25.
        state.counters["growth_percent"] = before > 0 ? 100 * (after - before) / before : 0;
        benchmark::DoNotOptimize(document.surface().primitives().size());
    }
}
// One iteration only, because VmHWM is a high-water mark that never falls, so a second pass would
// start from the first pass's peak.
BENCHMARK(HundredUndoStepsOnAMillionDots)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
