// The least a chart SVG can cost: start Qt's GUI layer and write an empty picture of the chart's
// size through the same SVG generator. compare_render_floor.sh holds `render -o x.svg` against it.

#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: empty_svg_floor OUTPUT.svg\n");
        return 2;
    }
    // The chart's size in 96-dpi pixels.
    const QSize size(337, 529);
    QSvgGenerator svg;
    svg.setFileName(QString::fromLocal8Bit(argv[1]));
    svg.setResolution(96);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter;
    if (!painter.begin(&svg) || !painter.end()) {
        std::fprintf(stderr, "empty_svg_floor: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
