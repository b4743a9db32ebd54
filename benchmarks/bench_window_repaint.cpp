// The main window with 1,000,000 points plotted, at the size of a maximized window on a
// 1920 x 1080 screen: a repaint, a repaint after a step of a resize drag (the chart painted afresh
// from its primitives at the new size) and a zoom step. Each should stay under 100 ms of CPU.
//
//   QT_QPA_PLATFORM=offscreen ./bench_window_repaint

#include "core/document/chart_document.h"
#include "ui/common/message_seam.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/window_scale.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

// Messages would stop the run; there are none to see here.
class NoMessageBoxes : public tq::MessageSeam {
public:
    void show(const QString&, const QString&) override {}
};

// Random points over the start-up chart (sigma-1 0..200, sigma-3 -20..100), all four type codes.
std::string PointsText(int lines)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> sig1(0, 200), sig3(-20, 100);
    std::string text;
    char line[64];
    for (int i = 0; i < lines; ++i) {
        const int length = std::snprintf(line, sizeof line, "%.3f\t%.3f\t%c\r\n", sig1(random), sig3(random), "ibfx"[random() % 4]);
        text.append(line, std::size_t(length));
    }
    return text;
}

// The window as a user leaves it: a million points plotted with an envelope over them, the
// window maximized on a 1920 x 1080 screen (its menu bar and title take the rest).
struct PlottedWindow {
    NoMessageBoxes messages;
    tq::MainWindow window{messages};

    PlottedWindow()
    {
        tq::ChartDocument& document = window.document();
        document.choosePointSize("2");
        document.importPoints(PointsText(1000000), "points.txt", tq::ChartDocument::ImportMode::Replace);
        document.plotPoints();
        document.setParameterText(tq::ParameterBox::RockmassStrength, "100");
        document.setParameterText(tq::ParameterBox::StrengthFactor, "4");
        document.plotMohrCoulomb();
        window.show();
        window.resize(1920, 1030);
        QApplication::processEvents();
        window.chart()->repaint();
    }
};

PlottedWindow& Window()
{
    static PlottedWindow plotted;
    return plotted;
}

void BM_RepaintMaximized(benchmark::State& state)
{
    PlottedWindow& plotted = Window();
    for (auto _ : state)
        plotted.window.repaint();
    state.counters["factor"] = plotted.window.windowScale().factor();
}
BENCHMARK(BM_RepaintMaximized)->Unit(benchmark::kMillisecond);

// Each step of a drag gives the chart a new size, at which it is painted again from all its
// primitives.
void BM_ResizeDragStep(benchmark::State& state)
{
    PlottedWindow& plotted = Window();
    int step = 0;
    for (auto _ : state) {
        plotted.window.resize(1920, 1030 - 8 * (step++ % 2));
        QApplication::processEvents();
        plotted.window.repaint();
    }
    state.counters["factor"] = plotted.window.windowScale().factor();
}
BENCHMARK(BM_ResizeDragStep)->Unit(benchmark::kMillisecond);

void BM_ZoomStep(benchmark::State& state)
{
    PlottedWindow& plotted = Window();
    int step = 0;
    for (auto _ : state) {
        plotted.window.windowScale().zoomTo(step++ % 2 ? 1.5 : 1.75);
        QApplication::processEvents();
        plotted.window.repaint();
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
