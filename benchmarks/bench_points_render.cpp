// The stages of `render --points F --point-size 2 -o x.png` one at a time, on points files of
// 100,000 and 1,000,000 lines: reading the file, plotting it onto the surface, painting the
// surface into the 300-dpi picture (1053 x 1653), encoding that picture as PNG, and the whole
// render; and the chart written as SVG. compare_peers.sh holds the whole program against gnuplot.
//
// The Floor benchmarks are the least each step of a PNG render can cost: the file read whole
// with one fread, the lines split and the two stresses read with std::from_chars and nothing
// else, the dots alone stamped onto the picture, and the picture encoded at zlib level 1.
// compare_peers.sh holds the whole render to their sum.

#include "core/chart/chart.h"
#include "core/chart/chart_surface.h"
#include "core/chart/pen_settings.h"
#include "core/document/chart_document.h"
#include "core/points/plot_points.h"
#include "core/points/points_text.h"
#include "render/atomic_write.h"
#include "render/chart_export.h"
#include "render/chart_painter.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

QTemporaryDir& WorkDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A points file as the peers' generator writes it: random points inside the start-up chart
// (sigma-1 0..200, sigma-3 -20..100), three decimals, all four type codes, CR LF.
std::filesystem::path PointsFile(int lines)
{
    static std::map<int, std::filesystem::path> files;
    auto& path = files[lines];
    if (path.empty()) {
        path = std::filesystem::path(WorkDir().filePath(QString("points-%1.txt").arg(lines)).toStdString());
        std::mt19937 random(1);
        std::uniform_real_distribution<double> sig1(0, 200), sig3(-20, 100);
        std::string text;
        char line[64];
        for (int i = 0; i < lines; ++i) {
            const int length = std::snprintf(line, sizeof line, "%.3f\t%.3f\t%c\r\n", sig1(random), sig3(random), "ibfx"[random() % 4]);
            text.append(line, std::size_t(length));
        }
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    return path;
}

class NoMessages : public tq::MessageSink {
public:
    void show(const tq::Message&) override {}
};

// A document as `render --point-size 2 --points F` leaves it.
struct PlottedDocument {
    NoMessages messages;
    tq::AtomicFileWriter writer;
    tq::ChartDocument document{messages, writer};

    explicit PlottedDocument(int lines)
    {
        document.choosePointSize("2");
        document.openFile(PointsFile(lines));
        document.plotPoints();
    }
};

PlottedDocument& Plotted(int lines)
{
    static std::map<int, std::unique_ptr<PlottedDocument>> documents;
    auto& document = documents[lines];
    if (!document)
        document = std::make_unique<PlottedDocument>(lines);
    return *document;
}

QImage Canvas()
{
    QImage image(1053, 1653, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void ReadPointsFile(benchmark::State& state)
{
    const std::filesystem::path file = PointsFile(int(state.range(0)));
    for (auto _ : state) {
        tq::PointsSession session;
        const tq::ReadOutcome outcome = tq::ReadForOpen(session, file, tq::Preview::Skip);
        benchmark::DoNotOptimize(outcome.failed);
        benchmark::DoNotOptimize(session.pointsText.size());
    }
}
BENCHMARK(ReadPointsFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void PlotPointsFile(benchmark::State& state)
{
    tq::PointsSession session;
    tq::ReadForOpen(session, PointsFile(int(state.range(0))), tq::Preview::Skip);
    const tq::ChartScale scale = tq::ReadChartScale("200", "100", 0);
    tq::PenSettings pen;
    pen.pointWidth = 5;
    for (auto _ : state) {
        tq::ChartSurface surface;
        tq::PlotPoints(session.pointsText, scale, -20.0f, pen, surface);
        benchmark::DoNotOptimize(surface.primitives().size());
    }
}
BENCHMARK(PlotPointsFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The whole chart as a PNG export paints it: paper, every dot, the labels and the titles.
void PaintChartImage(benchmark::State& state)
{
    const tq::ChartDocument& document = Plotted(int(state.range(0))).document;
    for (auto _ : state) {
        QImage image = Canvas();
        QPainter painter(&image);
        tq::PaintChart(painter, QRectF(image.rect()), document);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PaintChartImage)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The whole chart written as SVG to a device that only counts the bytes: the painter's dots and
// the SVG engine's elements, without the file system.
void WriteChartSvg(benchmark::State& state)
{
    class Discard : public QIODevice {
    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char*, qint64 length) override { return length; }
    };
    const tq::Figure figure = tq::ChartFigure(Plotted(int(state.range(0))).document, tq::ChartLook{});
    for (auto _ : state) {
        Discard device;
        device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        benchmark::DoNotOptimize(tq::WriteFigure(figure, tq::ExportFormat::Svg, device, "chart.svg", 96));
    }
}
BENCHMARK(WriteChartSvg)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The 100,000-point picture encoded at each zlib level (-1: the library's default, which is 6).
// Qt's PNG writer takes the level as a quality: 0..9 are (100 - quality) * 9 / 91.
void EncodePng(benchmark::State& state)
{
    static const QImage image = [] {
        QImage painted = Canvas();
        QPainter painter(&painted);
        tq::PaintChart(painter, QRectF(painted.rect()), Plotted(100000).document);
        return painted;
    }();
    const int level = int(state.range(0));
    const int quality = level < 0 ? -1 : 100 - (level * 91 + 8) / 9;
    qsizetype bytes = 0;
    for (auto _ : state) {
        QBuffer encoded;
        encoded.open(QIODevice::WriteOnly);
        QImageWriter writer(&encoded, "png");
        writer.setQuality(quality);
        writer.write(image);
        bytes = encoded.data().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(EncodePng)->DenseRange(-1, 9)->Unit(benchmark::kMillisecond);

void FloorRead(benchmark::State& state)
{
    const std::filesystem::path file = PointsFile(int(state.range(0)));
    for (auto _ : state) {
        std::FILE* stream = std::fopen(file.c_str(), "rb");
        std::string bytes(std::filesystem::file_size(file), '\0');
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), stream));
        std::fclose(stream);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(FloorRead)->Arg(1000000)->Unit(benchmark::kMillisecond);

void FloorParse(benchmark::State& state)
{
    tq::PointsSession session;
    tq::ReadForOpen(session, PointsFile(int(state.range(0))), tq::Preview::Skip);
    const std::string& text = session.pointsText;
    for (auto _ : state) {
        std::vector<double> sig1, sig3;
        std::vector<char> types;
        const char* at = text.data();
        const char* const end = at + text.size();
        while (at < end) {
            double a = 0, b = 0;
            at = std::from_chars(at, end, a).ptr + 1;
            at = std::from_chars(at, end, b).ptr + 1;
            sig1.push_back(a);
            sig3.push_back(b);
            types.push_back(*at);
            while (at < end && *at++ != '\n') {
            }
        }
        benchmark::DoNotOptimize(sig1.data());
    }
}
BENCHMARK(FloorParse)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The document's dots alone, stamped onto the picture as the painter stamps them.
void FloorStamp(benchmark::State& state)
{
    const tq::ChartDocument& document = Plotted(int(state.range(0))).document;
    tq::PrimitiveList dots;
    for (const tq::Primitive& p : document.surface().primitives())
        if (p.kind == tq::Primitive::Kind::Dot)
            dots.push_back(p);
    for (auto _ : state) {
        QImage image = Canvas();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(tq::ChartToDevice(QRectF(image.rect())));
        tq::PaintPrimitives(painter, dots);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(FloorStamp)->Arg(1000000)->Unit(benchmark::kMillisecond);

void FloorEncode(benchmark::State& state)
{
    QImage image = Canvas();
    {
        QPainter painter(&image);
        tq::PaintChart(painter, QRectF(image.rect()), Plotted(int(state.range(0))).document);
    }
    for (auto _ : state) {
        QBuffer encoded;
        encoded.open(QIODevice::WriteOnly);
        QImageWriter writer(&encoded, "png");
        writer.setQuality(89); // zlib level 1
        writer.write(image);
        benchmark::DoNotOptimize(encoded.data().size());
    }
}
BENCHMARK(FloorEncode)->Arg(1000000)->Unit(benchmark::kMillisecond);

// `render --point-size 2 --points F -o x.png` within one process: read, plot, paint, encode, write.
void RenderPointsToPng(benchmark::State& state)
{
    const std::filesystem::path file = PointsFile(int(state.range(0)));
    const QString output = WorkDir().filePath("chart.png");
    for (auto _ : state) {
        NoMessages messages;
        tq::AtomicFileWriter writer;
        tq::ChartDocument document(messages, writer);
        document.choosePointSize("2");
        document.openFile(file);
        document.plotPoints();
        benchmark::DoNotOptimize(tq::ExportChart(document, output));
    }
}
BENCHMARK(RenderPointsToPng)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Fonts and pictures need Qt's GUI layer, and no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
