#!/usr/bin/env bash
# Holds `tolvane-quarnel render --points F --point-size 2 -o x.png` against gnuplot drawing the same
# points file to a PNG of the same size (gnuplot-points.gp among the peers), on files of 1,000,
# 100,000 and 1,000,000 random points from the peers' generator. Prints, for each file, the median
# user+system CPU time and the median peak resident memory of each program over RUNS runs, and
# ours as a ratio of gnuplot's, beside the ratio the program must keep.
#
#   benchmarks/compare_points_render.sh BUILD_DIR [RUNS]
#
# BUILD_DIR is a Release build in which tolvane-quarnel is built. gnuplot (gnuplot-nox) must be on
# the PATH. The peers are looked for in shared/peers beside the repository; PEERS=DIR names another
# folder. Both programs run in the same invocation, one after the other, so the ratios hold even
# when the machine is busy. CPU time and peak memory are read per run from wait4(). A 1,000,000-point
# run of gnuplot takes some 20 s: RUNS=3 keeps the whole comparison near two minutes. Exits with 1
# when a ratio misses its target.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
peers=${PEERS:-$here/../../shared/peers}
program=$build/src/tolvane-quarnel
if [[ ! -x $program ]]; then
    echo "$program is missing: build it first" >&2
    exit 2
fi
for peer in "$peers/gnuplot-points.gp" "$peers/make-points.py"; do
    if [[ ! -f $peer ]]; then
        echo "$peer is missing: set PEERS to the folder of the peers" >&2
        exit 2
    fi
done
gnuplot=$(command -v gnuplot) || { echo "gnuplot is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$runs" "$work" "$program" "$gnuplot" "$peers" <<'PY'
import os
import statistics
import subprocess
import sys

runs, work, program, gnuplot, peers = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
# Points in each file, and what ours may take of gnuplot's CPU time and of its peak memory.
sizes = [(1_000, 1.0, None), (100_000, 0.1, None), (1_000_000, 0.1, 2.0)]


def run(command):
    """CPU seconds (user + system) and peak resident memory in MiB of one run."""
    errors = os.path.join(work, "stderr")
    actions = [
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_OPEN, 2, errors, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
    ]
    pid = os.posix_spawn(command[0], command, dict(os.environ), file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        with open(errors, encoding="utf-8", errors="replace") as shown:
            sys.exit(f"{' '.join(command)} failed:\n{shown.read()}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def medians(command):
    run(command)  # a first run fills the caches and is not counted
    results = [run(command) for _ in range(runs)]
    return statistics.median(r[0] for r in results), statistics.median(r[1] for r in results)


print(f"median of {runs} runs each; CPU = user + system; memory = peak resident")
print(f"{'points':>9} | {'ours CPU':>9} {'gnuplot':>9} {'ratio':>6} {'target':>7} | "
      f"{'ours MiB':>8} {'gnuplot':>8} {'ratio':>6} {'target':>7}")
failed = False
for count, cpu_target, memory_target in sizes:
    points = os.path.join(work, f"points-{count}.txt")
    subprocess.run([sys.executable, os.path.join(peers, "make-points.py"), str(count), points], check=True)
    ours = medians([program, "render", "--points", points, "--point-size", "2", "-o", os.path.join(work, "ours.png")])
    theirs = medians([gnuplot, "-e", f"f='{points}'; o='{os.path.join(work, 'peer.png')}'",
                      os.path.join(peers, "gnuplot-points.gp")])
    cpu_ratio, memory_ratio = ours[0] / theirs[0], ours[1] / theirs[1]
    cpu_ok = cpu_ratio <= cpu_target
    memory_ok = memory_target is None or memory_ratio <= memory_target
    failed |= not (cpu_ok and memory_ok)
    memory_goal = f"<={memory_target:.1f}" if memory_target else "-"
    print(f"{count:>9} | {ours[0]:>8.3f}s {theirs[0]:>8.3f}s {cpu_ratio:>6.3f} {'<=' + format(cpu_target, '.1f'):>7}"
          f"{'' if cpu_ok else ' !'} | {ours[1]:>8.1f} {theirs[1]:>8.1f} {memory_ratio:>6.2f} {memory_goal:>7}"
          f"{'' if memory_ok else ' !'}", flush=True)
sys.exit(1 if failed else 0)
PY
