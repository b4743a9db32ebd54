#pragma once
// The chart project (.tqchart): the document written out as JSON in UTF-8, with every box text,
// the maxima, the axis position, the pen, the heading, the view, the points text byte for byte
// and every remembered plot with what it was drawn from, in order. Opening one draws the plots
// again, so the chart is the one that was saved; a file that cannot be read whole changes nothing.

#include "core/document/chart_document.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace tq {

inline constexpr const char* kProjectFormatName = "tolvane-quarnel-chart";
inline constexpr int kProjectFormatVersion = 1;
inline constexpr const char* kProjectExtension = ".tqchart";
inline constexpr const char* kOpenProjectTitle = "Open project";
inline constexpr const char* kSaveProjectTitle = "Save project";

// The state as the bytes of a project file.
std::string ProjectJson(const DocumentState& state);

// The bytes of a project file as a state to restore, or why they cannot be one.
std::variant<DocumentState, std::string> ReadProject(std::string_view bytes);

// The chart as the window opens it, which File, New gives back; in another unit than MPa, its
// maxima converted to it.
DocumentState StartUpState(StressUnit unit = StressUnit::MPa);

// "The project PATH could not be opened: REASON"
std::string ProjectOpenFailureText(std::string_view path, std::string_view reason);

} // namespace tq
