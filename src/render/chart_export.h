#pragma once
// Exporting the chart as a file for reports: PNG, SVG or PDF, chosen by the file's extension.
// The chart is painted as it stands, in its paper look, from the same primitives as the window.

#include <QString>

#include <optional>

namespace tq {

class ChartView;

enum class ExportFormat { Png, Svg, Pdf };

// The format that the file name's extension asks for (any letter case), or none.
std::optional<ExportFormat> ExportFormatFor(const QString& path);

inline constexpr int kDefaultPngDpi = 300;

// Writes the chart to `path`, replacing the file only once it is complete. SVG and PDF are
// vectors with their texts as text; PNG has `pngDpi` dots per inch. Returns why it could not.
std::optional<QString> ExportChart(ChartView& chart, const QString& path, int pngDpi = kDefaultPngDpi);

} // namespace tq
