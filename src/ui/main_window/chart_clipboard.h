#pragma once
// "Copy chart": the figure onto the clipboard as an export would write it, as a picture at 300 dpi
// and as an SVG drawing, so that a report takes whichever it prefers.

#include "render/chart_painter.h"

namespace tq {

class ChartDocument;

inline constexpr const char* kSvgMimeType = "image/svg+xml";

void CopyChart(const ChartDocument& document, const ChartLook& look);

} // namespace tq
