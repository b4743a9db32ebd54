#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for SECONDS (default 60), starting from its seed corpus in fuzz/corpus/. A crash, a
# sanitizer report, a hang or a broken property fails the run: the input is printed in hex and
# kept under build-fuzz/artifacts/.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_numeric_text fuzz_points_text fuzz_input_rules fuzz_command_line fuzz_chart_scale fuzz_table_import fuzz_project_file)

build_dir=build-fuzz
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTQ_BUILD_FUZZERS=ON -DTQ_BUILD_TESTS=OFF -DTQ_WARNINGS_AS_ERRORS=ON
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
command -v llvm-symbolizer >/dev/null && export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer)"
# The fuzz targets read the arguments' bytes as the platform's 8-bit text, as the program does.
export LC_ALL=C.UTF-8
# The points targets rewrite a file for every input; in memory that is a hundred times faster.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

failed=()
for target in "${targets[@]}"; do
    name="${target#fuzz_}"
    corpus="$build_dir/corpus/$name"   # what this machine's runs found, kept between runs
    artifacts="$build_dir/artifacts/$name"
    log="$build_dir/logs/$name.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    rm -f "$artifacts"/*
    echo "== $target: $seconds s"
    if "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
        grep -E "^stat::number_of_executed_units|^Done [0-9]+ runs" "$log" || tail -n 3 "$log"
    else
        failed+=("$target")
        echo "$target FAILED; the end of its log ($log):"
        tail -n 60 "$log"
        for input in "$artifacts"/*; do
            [ -e "$input" ] || continue
            echo "-- input $input ($(stat -c %s "$input") bytes), in hex:"
            od -A x -t x1z -v "$input" | head -n 64
            echo "-- reproduce: $build_dir/fuzz/$target $input"
        done
    fi
done

echo "fuzz: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
