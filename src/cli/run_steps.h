#pragma once
// Running the steps of a run on the chart's document, each as the window's controls would.
// A step gives back what it derived and, when it could not do what it was asked, its refusal:
// a usage error ends the run at once, any other refusal is shown as the window would show it and
// the run goes on. The document shows its own messages (its boxes' checks) as it runs.

#include "cli/command_line.h"
#include "cli/parse_arguments.h"
#include "cli/run_report.h"
#include "core/document/chart_document.h"
#include "core/text/message.h"

#include <optional>

namespace tq::cli {

// The state of one run: the document its steps drive and the report of what they derive.
struct Run {
    ChartDocument& document;
    RunReport& report;
};

inline constexpr const char* kUsageErrorTitle = "Usage error";

struct Refusal {
    Message message;
    int exitCode = kExitMessageShown;
};

struct StepOutcome {
    std::optional<StepResult> result; // nothing for a step that derives nothing (typing a box)
    std::optional<Refusal> refusal;
};

StepOutcome RunStep(Run& run, const Step& step);

} // namespace tq::cli
