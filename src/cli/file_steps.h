#pragma once
// The steps that read or write files: --points, --import, --project and --save-project.

#include "cli/run_steps.h"

#include <QString>

namespace tq::cli {

StepOutcome RunPoints(Run& run, const QString& file);
StepOutcome RunImport(Run& run, const QString& file, const TableSettings& settings);
// --shear-data: a file of direct-shear tests as the shear data.
StepOutcome RunShearData(Run& run, const QString& file);
StepOutcome RunOpenProject(Run& run, const QString& file);
StepOutcome RunSaveProject(Run& run, const QString& file);

} // namespace tq::cli
