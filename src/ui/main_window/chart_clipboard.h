#pragma once
// "Copy chart": a figure onto the clipboard as an export would write it, as a picture at 300 dpi
// and as an SVG drawing, so that a report takes whichever it prefers.

#include "render/chart_export.h"

namespace tq {

inline constexpr const char* kSvgMimeType = "image/svg+xml";

void CopyFigure(const Figure& figure);

} // namespace tq
