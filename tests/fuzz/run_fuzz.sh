#!/usr/bin/env bash
# Builds the font table reader's fuzz targets with clang and the sanitizers,
# replays the saved corpus, reads every prefix of the project's fonts, then
# fuzzes each reader for a bounded time. Any sanitizer report or crash fails.
# Usage: run_fuzz.sh BUILD_DIR FONT_DIR SECONDS_PER_READER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1 fonts=$2 seconds=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None &&
    cmake --build "$build"; } >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
mkdir "$work/seeds" "$work/artifacts"
cp "$fonts/sorvik.ttf" "$fonts/sorvikn.ttf" "$work/seeds/"

"$build/font_prefixes" "$fonts/sorvik.ttf" "$fonts/sorvikn.ttf"

for reader in os2 name; do
    target="$build/fuzz_${reader}_table"
    # Replay: every saved input once.
    "$target" -runs=0 "$here/corpus" 2>&1 | tail -n 1
    # New inputs go to the scratch folder, never into the repository.
    mkdir "$work/new-$reader"
    "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$work/artifacts/" "$work/new-$reader" "$here/corpus" "$work/seeds" \
        2>"$work/$reader.log" || { tail -n 60 "$work/$reader.log"; exit 1; }
    grep -E '^Done|^#[0-9]+ *DONE' "$work/$reader.log" | tail -n 1 || tail -n 2 "$work/$reader.log"
done
