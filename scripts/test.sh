#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest on the offscreen platform,
# then checks the desktop install in a temporary prefix.
# With --sanitize the build uses AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh

build_dir=build-test
options=(-DCMAKE_BUILD_TYPE=Debug -DTQ_WARNINGS_AS_ERRORS=ON)
if [ "${1:-}" = "--sanitize" ]; then
    build_dir=build-sanitize
    options+=(-DTQ_SANITIZE=ON)
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cmake -S . -B "$build_dir" "${options[@]}"
cmake --build "$build_dir" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure
bash scripts/check-install.sh "$build_dir"
