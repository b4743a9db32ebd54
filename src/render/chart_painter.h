#pragma once
// The one chart painter: the surface's primitives, the tick labels, the axis titles and, for
// files, the two maxima as the top and right tick labels, painted onto any QPainter (the screen's
// cached image, a printer page, a PDF, an SVG or a PNG). Everything is placed in chart units
// through one transform; pen widths are 96-dpi pixels scaled with the chart, so every device
// keeps the proportions of the screen.

#include "core/chart/chart.h"
#include "core/chart/legend_place.h"
#include "core/chart/chart_surface.h"
#include "core/document/plot_legend.h"
#include "core/document/shear_view.h"

#include <QRectF>
#include <QString>
#include <QTransform>

#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace tq {

class ChartDocument;

// Maps the chart's drawable area (chart units) onto `target` (device coordinates).
QTransform ChartToDevice(const QRectF& target);
// The same for the shear chart's drawable area.
QTransform ShearToDevice(const QRectF& target);

// Paints primitives [from, end) onto a painter whose transform maps chart units to the device.
// On images dots are stamped from pictures of each size (see raster_dots.h); on vector devices
// each dot is a round-capped stroke of no length, the dots between two lines gathered into one
// run for each colour and size.
void PaintPrimitives(QPainter& painter, const PrimitiveList& primitives, std::size_t from = 0);

// The box a tick label takes, in chart units: its text's own size, from its top-left corner.
// The same on every device, so that what a screen reader is told a label covers is what is
// painted.
QRectF LabelBox(ChartPoint topLeft, const std::string& text);

// The texts and pictures around the axes.
struct ChartDecorations {
    AxisLabels labels;
    ChartControlPlaces places;
    // The maxima' texts, painted as the top and right tick labels; none on screen, where the two
    // maximum boxes stand instead.
    std::optional<std::string> sig1MaxLabel;
    std::optional<std::string> sig3MaxLabel;
    int shift = 0; // the sigma-1 axis position
    StressUnit unit = StressUnit::MPa; // named in the axis titles
};

// The decorations of a document as a file shows them: screen places, maxima as tick labels.
ChartDecorations FileDecorations(const ChartDocument& document);

// Paints the tick labels (the sigma-3 labels on an opaque white ground), the axis titles and the
// maxima where given, onto a painter whose transform maps chart units to the device.
void PaintDecorations(QPainter& painter, const ChartDecorations& decorations);

// How a figure of the chart is dressed: a legend and where it stands, a grid, a title above it.
// The default is the bare chart.
struct ChartLook {
    bool legend = false;
    LegendPosition legendPosition = LegendPosition::Auto;
    bool grid = false;
    QString title; // none when empty
    bool mogi = false; // Mogi's line, on the principal chart
};

// The look the document's view settings and heading give a figure; a heading of blanks is no
// title.
ChartLook DocumentLook(const ChartDocument& document);

// A light grey line (1 px, grey 220) at every tick of both axes, across the chart; painted before
// anything else, onto a painter whose transform maps chart units to the device.
void PaintGrid(QPainter& painter);

// Where the legend of `entries` stands: at `position`, or in the corner where it covers the
// fewest of `primitives`, never over a tick label or a maximum of `decorations`.
ChartBox LegendBox(const std::vector<LegendEntry>& entries, const ChartDecorations& decorations,
                   const PrimitiveList& primitives, LegendPosition position);

// The legend in `box` (chart units; from LegendBox), on white with a thin frame, onto a painter
// whose transform maps chart units to the device. Nothing for no entries.
void PaintLegend(QPainter& painter, const std::vector<LegendEntry>& entries, const ChartBox& box);

// The note that the plots were drawn at another scale, in the lower right corner of `area`
// (device coordinates), at the window's `scale`. The screen only: a file or a page shows what was
// asked for.
inline constexpr const char* kScaleChangedNote = "Scale changed: View, Redraw";
void PaintScaleNote(QPainter& painter, const QRectF& area, double scale = 1);

// Mogi's line sigma1 = 3.4 sigma3 at the scale the labels state, with the sigma-1 axis at `shift`:
// dashed, grey, 1 pixel, onto a painter whose transform maps chart units to the device.
void PaintMogiLine(QPainter& painter, const AxisLabels& labels, int shift);

// The height of a figure whose chart is `chartHeight` high: with a title, a band above the chart
// holds it.
double FigureHeight(double chartHeight, const ChartLook& look);
// The same for the shear chart.
double ShearFigureHeight(double chartHeight, const ChartLook& look);

// The whole figure of `document` onto `target`: white paper, the title in its band when there is
// one, then the chart: the grid when asked for, the primitives, the decorations of
// FileDecorations, and the legend when asked for. What exports and the command line write.
void PaintChart(QPainter& painter, const QRectF& target, const ChartDocument& document, const ChartLook& look = {});

// The shear chart's tick labels and axis titles ("σn" with its n set low), onto a painter whose
// transform maps chart units to the device.
void PaintShearLabels(QPainter& painter, const std::vector<ShearLabel>& labels);

// The whole figure of the shear view onto `target`, as PaintChart paints the principal chart:
// white paper, the title in its band, the grid of the shear chart's ticks, its primitives, its
// labels and the legend of `entries`, each as `look` asks (Mogi's line is no part of it).
void PaintShearChart(QPainter& painter, const QRectF& target, const ShearChart& chart,
                     const std::vector<LegendEntry>& entries, const ChartLook& look = {});

} // namespace tq
