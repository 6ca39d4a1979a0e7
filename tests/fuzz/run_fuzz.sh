#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers, replays the saved
# corpus, then fuzzes each reader for a bounded time. Any sanitizer report,
# crash or broken round trip fails.
#   font tables (os2_table, name_table): seeded with our fonts, after every
#     prefix of them is read;
#   the words of callouts (callout_words, frame_words, weld_words,
#     companion_words) and the history file (history_file): seeded with the
#     callouts of the test tables.
# Usage: run_fuzz.sh BUILD_DIR FONT_DIR SECONDS_PER_READER [TARGET...]
# With no TARGET, all of them; longer runs by hand: run_fuzz.sh /tmp/fuzz FONT_DIR 600
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1 fonts=$2 seconds=$3
shift 3
targets=("$@")
[ "${#targets[@]}" -gt 0 ] ||
    targets=(os2_table name_table callout_words frame_words weld_words companion_words history_file)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None &&
    cmake --build "$build" --target $(printf 'fuzz_%s ' "${targets[@]}") font_prefixes; } \
    >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
mkdir -p "$build/artifacts"
mkdir "$work/fonts" "$work/callouts" "$work/histories"
cp "$fonts/sorvik.ttf" "$fonts/sorvikn.ttf" "$work/fonts/"

# The callouts of the tables, one file each, in words and in the pipe form;
# each table's callouts together as a history file.
tables=$here/../model
n=0
{
    awk -F'\t' '!/^#/ && NF >= 3 { print $2; gsub(/\\n/, "\n", $3); print $3 }' "$tables/frame_callouts.tsv"
    awk -F'\t' '!/^#/ && NF >= 1 { print $1 }' "$tables/weld_symbols.tsv"
    # The symbols beside a frame: each kind with its entries.
    printf '%s\n' 'datum A open' 'target A1 point' 'target B2 dia 10x20 movable' 'basic dia 30°' \
        'surface no-removal U Rz 6.3 L Rz 1.6 uin lay ⊥ all-around allowance 3 method ground max' \
        'weld arrow | fillet, arrow side | tail | before above A \| B | tail GTAW   2 \s'
} | while IFS= read -r callout; do
    [ -n "$callout" ] || continue
    printf '%s' "$callout" >"$work/callouts/table-$((n += 1))"
    printf '%s\n' "$callout" >>"$work/histories/tables"
done
printf 'favourite\tname \\u{1b}\t|a|\n\\#entry\n\xff\n' >"$work/histories/escapes"

for target in "${targets[@]}"; do
    case $target in
    os2_table | name_table)
        "$build/font_prefixes" "$fonts/sorvik.ttf" "$fonts/sorvikn.ttf"
        seeds=("$here/corpus" "$work/fonts") ;;
    history_file) seeds=("$work/histories" "$work/callouts") ;;
    *) seeds=("$work/callouts") ;;
    esac
    program="$build/fuzz_$target"
    # Replay: every saved input once.
    "$program" -runs=0 "${seeds[@]}" 2>&1 | tail -n 1
    # New inputs go to the scratch folder, never into the repository.
    mkdir "$work/new-$target"
    # The suite gives a run count and a seed (FUZZ_RUNS), so that it tries the
    # same inputs every time; by hand, a time and fresh inputs.
    limit=(-max_total_time="$seconds")
    [ -z "${FUZZ_RUNS:-}" ] || limit=(-runs="$FUZZ_RUNS" -seed=1)
    "$program" "${limit[@]}" -timeout=5 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$build/artifacts/" "$work/new-$target" "${seeds[@]}" \
        2>"$work/$target.log" || { tail -n 60 "$work/$target.log"; exit 1; }
    grep -E '^Done|^#[0-9]+ *DONE' "$work/$target.log" | tail -n 1 || tail -n 2 "$work/$target.log"
done
