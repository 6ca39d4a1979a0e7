#!/usr/bin/env bash
# The command line's table test under the address and undefined-behaviour
# sanitizers: builds the program with clang in a folder of its own (only the
# program and its fonts; ccache makes a second build quick), then runs the
# table against it. Any sanitizer report fails the test.
# Usage: run_sanitized.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1 build=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
{ cmake -S "$source" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="-O1 -g" -DSORVIK_SANITIZE=ON -DSORVIK_TESTS=OFF "${launcher[@]}" &&
    cmake --build "$build" -j2 --target sorvik-wizard sorvik_symbol_font; } >"$log" 2>&1 || { tail -n 60 "$log"; exit 1; }
# A report ends the program with its own status, which no case expects.
export ASAN_OPTIONS=exitcode=86:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=exitcode=86:print_stacktrace=1:halt_on_error=1
bash "$(dirname "${BASH_SOURCE[0]}")/test_command_line.sh" "$build/bin/sorvik-wizard"
