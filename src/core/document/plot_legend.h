#pragma once
// The legend of the chart: for each remembered plot a sample of its line or dots and what it was
// drawn from, in words, so that a figure says which line is which.

#include "core/chart/chart_surface.h"
#include "core/document/chart_document.h"

#include <optional>
#include <string>
#include <vector>

namespace tq {

struct LegendEntry {
    enum class Sample { Line, Dashes, Dots };
    Sample sample = Sample::Line;
    Rgb colour;      // a line's colour; dots show each type's colour
    int widthPx = 1; // the line's width or the dots' size
    std::string text;
    friend bool operator==(const LegendEntry&, const LegendEntry&) = default;
};

// In the order they were plotted, which is the order they lie on the chart. The two limits of a
// band share one entry, at the lower one.
std::vector<LegendEntry> LegendEntries(const std::vector<RememberedPlot>& plots);
// One plot's entry; none for the upper limit of a band.
std::optional<LegendEntry> LegendEntryOf(const RememberedPlot& plot);

// Mogi's line: dashed grey, 1 pixel.
inline constexpr Rgb kMogiGrey{128, 128, 128};
LegendEntry MogiLegendEntry();

// The legend of the principal chart: its plots, then Mogi's line where it is drawn.
std::vector<LegendEntry> ChartLegendEntries(const std::vector<RememberedPlot>& plots, bool mogiLine);

} // namespace tq
