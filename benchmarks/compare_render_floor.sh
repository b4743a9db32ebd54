#!/usr/bin/env bash
# Holds the CPU time of `tolvane-quarnel render -o x.svg` (the empty chart) against the floor of any
# chart SVG: Qt's GUI layer started and an empty SVG of the chart's size written (empty_svg_floor).
# Prints the median user+system CPU time of each over RUNS runs and their ratio.
#
#   benchmarks/compare_render_floor.sh BUILD_DIR [RUNS]
#
# BUILD_DIR is a build configured with -DTQ_BUILD_BENCHMARKS=ON (Release, for numbers that mean
# anything) in which tolvane-quarnel and empty_svg_floor are built. CPU time rather than wall time,
# so that other work on the machine weighs less; it is read per run from wait4(), to the
# microsecond.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-10}
program=$build/src/tolvane-quarnel
floor=$build/benchmarks/empty_svg_floor
for executable in "$program" "$floor"; do
    if [[ ! -x $executable ]]; then
        echo "$executable is missing: build it first" >&2
        exit 2
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$runs" "$work" "$program" "$floor" <<'PY'
import os
import statistics
import sys

runs, work, program, floor = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]


def cpu_seconds(command, environment):
    errors = os.path.join(work, "stderr")
    actions = [
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_OPEN, 2, errors, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
    ]
    pid = os.posix_spawn(command[0], command, environment, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        with open(errors, encoding="utf-8", errors="replace") as shown:
            sys.exit(f"{' '.join(command)} failed:\n{shown.read()}")
    return usage.ru_utime + usage.ru_stime


def median_cpu(command, environment):
    cpu_seconds(command, environment)  # a first run fills the caches and is not counted
    return statistics.median(cpu_seconds(command, environment) for _ in range(runs))


floor_environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
render = median_cpu([program, "render", "-o", os.path.join(work, "chart.svg")], dict(os.environ))
empty = median_cpu([floor, os.path.join(work, "empty.svg")], floor_environment)
print(f"render -o x.svg    median CPU (user+system) over {runs} runs: {render * 1000:8.1f} ms")
print(f"empty SVG floor    median CPU (user+system) over {runs} runs: {empty * 1000:8.1f} ms")
print(f"ratio render/floor: {render / empty:.2f}")
PY
