#!/usr/bin/env bash
# Every speed and memory target of the points renders and fits, in one run against the peers on
# the same random points files (shared/peers: make-points.py, gnuplot-svg.gp, gnuplot-pdf.gp,
# numpy-fit.py):
#
#   PNG   at 1,000,000 points: the whole render at most 1.3x the sum of the floors of its steps
#         (bench_points_render's Floor benchmarks: read, parse, stamp, encode), in-process
#   SVG   at 200,000 and 1,000,000 points: at most 0.2x gnuplot's CPU time and at most its peak
#   PDF   memory (svg and pdfcairo terminals)
#   fit   at 1,000,000 points: Mohr-Coulomb and linear Hoek-Brown at most 0.5x numpy's CPU time
#         (numpy-fit.py mc, hb; its reading with numpy.loadtxt included, as ours includes reading);
#         Mohr-Coulomb on the random points, Hoek-Brown on points of a Hoek-Brown curve with 5 %
#         scatter (make_hoek_brown_points.py), since random points give it no curve
#   5M    at 5,000,000 points: PNG, SVG and PDF each at most 1 GB of peak memory
#
#   benchmarks/compare_peers.sh BUILD_DIR [RUNS]
#
# BUILD_DIR is a Release build configured with -DTQ_BUILD_BENCHMARKS=ON. gnuplot (gnuplot-nox) and
# python3 with numpy must be installed. CPU time is user + system, the median of RUNS rounds in
# which ours and the peer run one after the other, so that the ratios hold on a busy machine;
# peak memory is the median peak resident set; both read per run from wait4(). Prints every
# measured ratio beside its target, marks a miss with "!", and exits with 1 when any target is
# missed.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
peers=${PEERS:-$here/../../shared/peers}
program=$build/src/tolvane-quarnel
bench=$build/benchmarks/bench_points_render
for executable in "$program" "$bench"; do
    [[ -x $executable ]] || { echo "$executable is missing: build it first" >&2; exit 2; }
done
for peer in make-points.py gnuplot-svg.gp gnuplot-pdf.gp numpy-fit.py; do
    [[ -f $peers/$peer ]] || { echo "$peers/$peer is missing: set PEERS to the folder of the peers" >&2; exit 2; }
done
gnuplot=$(command -v gnuplot) || { echo "gnuplot is not installed (gnuplot-nox)" >&2; exit 2; }
/usr/bin/python3 -c "import numpy" 2>/dev/null || { echo "numpy is not installed (python3-numpy)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$runs" "$work" "$program" "$bench" "$gnuplot" "$peers" "$here" <<'PY'
import json
import os
import statistics
import subprocess
import sys

runs, work, program, bench, gnuplot, peers, here = int(sys.argv[1]), *sys.argv[2:]
environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
GB = 1024 ** 3
failed = False


def run(command):
    """CPU seconds (user + system) and peak resident bytes of one run."""
    errors = os.path.join(work, "stderr")
    actions = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, errors, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)]
    pid = os.posix_spawn(command[0], command, environment, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        with open(errors, encoding="utf-8", errors="replace") as shown:
            sys.exit(f"{' '.join(command)} failed:\n{shown.read()}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024


def interleaved(ours, theirs):
    """Medians of CPU and peak memory of both commands over `runs` rounds, after one warm-up."""
    run(ours), run(theirs)
    mine, peer = [], []
    for _ in range(runs):
        mine.append(run(ours))
        peer.append(run(theirs))
    median = lambda results, k: statistics.median(r[k] for r in results)
    return (median(mine, 0), median(mine, 1)), (median(peer, 0), median(peer, 1))


def verdict(value, target):
    global failed
    ok = value <= target
    failed |= not ok
    return "" if ok else " !"


def points(count):
    path = os.path.join(work, f"points-{count}.txt")
    if not os.path.exists(path):
        subprocess.run(["/usr/bin/python3", os.path.join(peers, "make-points.py"), str(count), path], check=True)
    return path


print(f"CPU = user + system, memory = peak resident; medians of {runs} interleaved rounds\n")

# PNG against the floor of its steps, all measured by the same benchmark run.
report = json.loads(subprocess.run(
    [bench, "--benchmark_filter=^(Floor.*|RenderPointsToPng)/1000000$", "--benchmark_format=json",
     f"--benchmark_repetitions={runs}", "--benchmark_report_aggregates_only=true"],
    check=True, capture_output=True, env=environment).stdout)
medians = {b["run_name"]: b["cpu_time"] / 1000 for b in report["benchmarks"] if b.get("aggregate_name") == "median"}
floor = sum(medians[f"{step}/1000000"] for step in ("FloorRead", "FloorParse", "FloorStamp", "FloorEncode"))
whole = medians["RenderPointsToPng/1000000"]
steps = ", ".join(f"{step[5:].lower()} {medians[step + '/1000000'] * 1000:.0f}"
                  for step in ("FloorRead", "FloorParse", "FloorStamp", "FloorEncode"))
print(f"PNG 1,000,000 points: render {whole * 1000:.0f} ms, floor {floor * 1000:.0f} ms ({steps} ms): "
      f"{whole / floor:.2f}x, target <= 1.3x{verdict(whole / floor, 1.3)}\n")

# SVG and PDF against gnuplot.
print(f"{'file':>4} {'points':>9} | {'ours CPU':>9} {'gnuplot':>9} {'ratio':>6} {'<=0.2':>5} | "
      f"{'ours MiB':>9} {'gnuplot':>9} {'ratio':>6} {'<=1':>4}")
for extension in ("svg", "pdf"):
    for count in (200_000, 1_000_000):
        source = points(count)
        ours, theirs = interleaved(
            [program, "render", "--points", source, "--point-size", "2", "-o", os.path.join(work, "ours." + extension)],
            [gnuplot, "-e", f"f='{source}'; o='{os.path.join(work, 'peer.' + extension)}'",
             os.path.join(peers, f"gnuplot-{extension}.gp")])
        cpu, memory = ours[0] / theirs[0], ours[1] / theirs[1]
        print(f"{extension:>4} {count:>9} | {ours[0]:>8.2f}s {theirs[0]:>8.2f}s {cpu:>6.3f}{verdict(cpu, 0.2):>5} | "
              f"{ours[1] / 2**20:>9.0f} {theirs[1] / 2**20:>9.0f} {memory:>6.2f}{verdict(memory, 1.0):>4}", flush=True)

# Fits against numpy.
print()
hoek_brown = os.path.join(work, "hoek-brown-1000000.txt")
subprocess.run(["/usr/bin/python3", os.path.join(here, "make_hoek_brown_points.py"), "1000000", hoek_brown], check=True)
for option, kind, source in (("--fit-mc", "mc", points(1_000_000)), ("--fit-hb", "hb", hoek_brown)):
    ours, theirs = interleaved([program, "render", "--points", source, option, "--json"],
                               ["/usr/bin/python3", os.path.join(peers, "numpy-fit.py"), kind, source])
    ratio = ours[0] / theirs[0]
    print(f"fit {kind} 1,000,000 points: ours {ours[0]:.2f} s, numpy {theirs[0]:.2f} s: {ratio:.3f}x, "
          f"target <= 0.5x{verdict(ratio, 0.5)}", flush=True)

# Peak memory at 5,000,000 points.
print()
source = points(5_000_000)
for extension in ("png", "svg", "pdf"):
    _, memory = run([program, "render", "--points", source, "--point-size", "2", "-o", os.path.join(work, "ours." + extension)])
    print(f"{extension} 5,000,000 points: peak {memory / 2**20:.0f} MiB, target <= 1024 MiB{verdict(memory, GB)}", flush=True)

sys.exit(1 if failed else 0)
PY
