#pragma once
// The program's command line. `tolvane-quarnel render OPTIONS -o FILE` drives the chart's document
// through the same boxes, lists, arrows and commands a user would, in the order the options are
// given, and writes the chart; no widget is ever built. `--help` and `--version` print and end.

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace tq {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitMessageShown = 1;
inline constexpr int kExitUsageError = 2;

// `tolvane-quarnel FILE`: the file to open in the window that starts (a points file, a chart
// project or a table).
std::optional<QString> PointsFileToOpen(const QStringList& arguments);

// Whether these arguments (without the program's name) run without any window, so that no
// display is needed.
bool RunsWithoutWindow(const QStringList& arguments);

// Runs the arguments (without the program's name) and returns the exit code, or nothing when the
// program should start its window. Derived values go to `out`; every message the window would
// show goes to `err` as "title: text". Needs a QGuiApplication.
std::optional<int> RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The usage error RunCommandLine would end these arguments with before running anything, found
// without running and without an application; nothing when they would run, print the help or
// the version, or start the window. An entry missing from a list is found only by running.
std::optional<QString> UsageProblem(const QStringList& arguments);

} // namespace tq
