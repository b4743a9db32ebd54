#pragma once
// What a run writes at its end: the chart as PNG, SVG or PDF (-o) and its plots as numbers
// (--data), in the view --view chose, to a file or standard output. The "Name value" lines and
// the JSON are the run report's (run_report.h).

#include "cli/parse_arguments.h"
#include "core/document/chart_document.h"
#include "core/text/message.h"

#include <QTextStream>

#include <optional>

namespace tq::cli {

// The message for an output that is also read by this run (the same file, whatever the names),
// found before anything is written: writing it would replace what the run reads. A device or
// pipe is not replaced, so one may be read and written alike (/dev/null, a terminal).
std::optional<Message> OutputReadByRun(const Request& request);

// Each gives the message of a write that failed.
std::optional<Message> WriteChartOutput(const Request& request, const ChartDocument& document, QTextStream& out);
std::optional<Message> WriteDataOutput(const Request& request, const ChartDocument& document, QTextStream& out);

} // namespace tq::cli
