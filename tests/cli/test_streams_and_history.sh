#!/usr/bin/env bash
# Nothing the command line is given or keeps is lost without a word: batches
# read from any stream, the history file under many writers, every kind of
# callout kept and read back as it was, and file texts shown safely.
# Usage: test_streams_and_history.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export HOME=$work
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*"; exit 1; }
status() {
    local want=$1 got=0
    shift
    "$program" "$@" >"$work/out" 2>"$work/err" || got=$?
    [ "$got" = "$want" ] || fail "'$*' exited $got, not $want: $(cat "$work/err")"
}

# Batches from every kind of stream are read to their end, as "-" and files are.
printf 'hole\tpos dia .01 M | A | B\nface\tflat .1 | A\n' >"$work/frames.txt"
expect_check() { # WHAT: the second line's finding, nothing else wrong
    grep -q ':2: error: .*\[datum.form\]' "$work/out" && [ "$(wc -l <"$work/out")" = 1 ] ||
        fail "$1: $(cat "$work/out" "$work/err")"
}
status 1 check --batch "$work/frames.txt"
expect_check "a file"
got=0
"$program" check --batch <(cat "$work/frames.txt") >"$work/out" 2>"$work/err" || got=$?
[ "$got" = 1 ] && expect_check "a process substitution"
got=0
cat "$work/frames.txt" | "$program" check --batch /dev/stdin >"$work/out" 2>"$work/err" || got=$?
[ "$got" = 1 ] && expect_check "/dev/stdin from a pipe"
mkfifo "$work/fifo"
# A writer that opens the FIFO late and writes in pieces: read to its end.
(sleep 0.3; exec >"$work/fifo"; head -1 "$work/frames.txt"; sleep 0.3; tail -1 "$work/frames.txt") &
got=0
timeout 20 "$program" check --batch "$work/fifo" >"$work/out" 2>"$work/err" || got=$?
wait
[ "$got" = 1 ] && expect_check "a named FIFO"
# A terminal: what is typed up to the end of input.
got=0
{ sleep 0.3; printf 'perp .1\n'; sleep 0.3; printf '\004'; } |
    script -qec "$program check --batch /dev/tty" /dev/null >"$work/tty" 2>&1 || got=$?
grep -q '/dev/tty:1: error: ' "$work/tty" || fail "a terminal: $got $(cat "$work/tty")"
# render draws every line of a pipe.
status 0 render --batch <(cat "$work/frames.txt") --outdir "$work/drawn"
[ "$(ls "$work/drawn" | paste -sd ' ')" = 'face.svg hole.svg' ] || fail "render from a pipe: $(ls "$work/drawn")"
# An empty batch says so, whatever it came from.
for source in "$work/empty.txt" /dev/null; do
    : >"$work/empty.txt"
    status 0 check --batch "$source"
    grep -q 'holds no callouts' "$work/err" || fail "empty batch $source: $(cat "$work/err")"
done
got=0
"$program" check --batch <(printf '# only a comment\n') >"$work/out" 2>"$work/err" || got=$?
grep -q 'holds no callouts' "$work/err" || fail "an empty pipe: $got $(cat "$work/err")"

# Limits at their edges: a callout of exactly the callout length limit is
# read, one character more is not; a batch line of exactly its limit is read,
# one byte more is not.
status 0 render --format unicode "pos $(printf '%032763d' 1)"
status 2 render "pos $(printf '%032764d' 1)"
grep -q 'the callout is 32768 characters long' "$work/err" || fail "a callout past its limit: $(cat "$work/err")"
{ printf 'a\t'; printf '%098555d\n' 0; printf 'b\t'; printf '%098556d\n' 0; } >"$work/edge.txt"
status 2 check --batch "$work/edge.txt"
grep -q 'edge.txt:1: error: the callout is 98555 characters long' "$work/out" ||
    fail "a batch line at its limit: $(head -c 300 "$work/out")"
grep -q 'edge.txt:2: error: the line is longer than' "$work/out" || fail "a batch line past its limit: $(head -c 300 "$work/out")"
! grep -q 'edge.txt:1: error: the line is longer' "$work/out" || fail "a batch line at its limit: $(head -c 300 "$work/out")"

# Every kind the window keeps is added, and each entry reads back to the
# symbol it was made from.
history=$work/kinds.history
kinds=(
    'pos dia .005 M | A | B | C'
    'pos dia .010 M | A | B | C ; dia .004 M | A'
    'pos dia 0.3 CZ | A'
    'pos dia 0.8 M | A ; dia 0.25 M | A ; dia 0.1 M | A'
    'weld tail | fillet, arrow side | | after below 2-5'
    'weld arrow (down-left) | fillet, arrow side | tail | tail 111'
    'datum A'
    'target A1 dia 6 movable'
    'basic dia 40'
    'surface ground max Ra 0.8'
    'surface removal Ra 1.6 lay ⊥ method Ground'
)
for callout in "${kinds[@]}"; do
    status 0 history --file "$history" --add "$callout"
done
status 0 history --file "$history"
[ "$(wc -l <"$work/out")" = "${#kinds[@]}" ] || fail "kinds kept: $(cat "$work/out")"
mapfile -t kept <"$work/out"
for i in "${!kinds[@]}"; do
    # As the file writes it: a composite frame's lines joined by "\n".
    entry=$(printf '%b' "${kept[$((${#kinds[@]} - 1 - i))]}")
    status 0 render --format text "${kinds[$i]}"
    mv "$work/out" "$work/want"
    status 0 render --format text "$entry"
    cmp -s "$work/want" "$work/out" || fail "'${kinds[$i]}' kept as '$entry' draws another symbol"
    status 0 render --format unicode "$entry"
    mv "$work/out" "$work/words"
    status 0 render --format unicode "$(cat "$work/words")"
    cmp -s "$work/words" "$work/out" || fail "'$entry' does not read back to itself: $(cat "$work/out")"
done
# The words of a weld's texts as typed: runs of spaces, a space at an end, a
# word of another field.
while IFS=$'\t' read -r callout key text; do
    status 0 render --format unicode "$callout"
    mv "$work/out" "$work/words"
    status 0 render --format unicode "$(cat "$work/words")"
    cmp -s "$work/words" "$work/out" || fail "weld text words: $(cat "$work/words") then $(cat "$work/out")"
    status 0 render --format json "$(cat "$work/words")"
    grep -qF "\"$key\": \"$text\"" "$work/out" && ! grep -q '"melt-through"' "$work/out" ||
        fail "'$callout' read back as $(cat "$work/out")"
done <<'ROWS'
weld arrow (down-left) | fillet, arrow side | tail | before above A  MELT-THROUGH	before_above	A  MELT-THROUGH
weld arrow (down-left) | fillet, arrow side | tail | after below 2  \s	after_below	2   
weld arrow (down-left) | fillet, arrow side | tail | tail GTAW   2	tail_text	GTAW   2
ROWS
# Repeated entries of a symbol beside a frame are refused as a frame's are.
status 2 render "surface Ra 0.8 $(printf 'lay = %.0s' $(seq 1 3000))"
grep -q '“lay” is written twice' "$work/err" || fail "repeated lay: $(cat "$work/err")"

# Many writers at once: every entry of every writer is kept.
parallel=$work/parallel.history
writers=4 each=40
# Each writer waited for by its own id: a bare "wait -n" would also take an
# earlier job of this script (the FIFO's feeder) and list the file while the
# last writer is still adding.
pids=()
for w in $(seq 1 "$writers"); do
    (for i in $(seq 1 "$each"); do
        "$program" history --file "$parallel" --add "pos dia .$w$(printf '%03d' "$i") | A" || exit 1
    done) &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || fail "a parallel writer failed"
status 0 history --file "$parallel"
[ "$(sort -u "$work/out" | wc -l)" = $((writers * each)) ] ||
    fail "parallel writers kept $(wc -l <"$work/out") of $((writers * each)) entries"

# Terminals and messages never get raw control or direction characters.
shown_history=$work/shown.history
status 0 history --file "$shown_history" --add 'flat .1' --name $'\e]0;owned\a\e[2J red \u202e'
printf '|raw\e[31m\u202e|\n' >>"$shown_history"
status 0 history --file "$shown_history"
! grep -qP '[\x00-\x08\x0b-\x1f\x7f]|\x{202e}' "$work/out" || fail "raw controls listed: $(od -c "$work/out" | head)"
grep -qF 'favourite	\u{1b}]0;owned\u{7}\u{1b}[2J red \u{202e}	|⏥|.1|' "$work/out" || fail "name shown: $(cat "$work/out")"
grep -qF '|raw\u{1b}[31m\u{202e}|' "$work/out" || fail "file text shown: $(cat "$work/out")"
status 2 render $'pos\u202e .1'
grep -qF '\u202e' "$work/err" && ! grep -qP '\x{202e}' "$work/err" || fail "message: $(cat "$work/err")"

# A write killed before its rename leaves a temporary file; the next write
# removes it, not one of a write still going.
left=$work/left
mkdir "$left"
touch "$left/.h.999999999-0" "$left/.h.$$-0"
status 0 history --file "$left/h" --add 'flat .1'
[ "$(ls -A "$left" | paste -sd ' ')" = ".h.$$-0 h" ] || fail "leftovers: $(ls -A "$left")"

# A file's permissions are kept when it is replaced.
chmod 0640 "$left/h"
status 0 history --file "$left/h" --add 'flat .2'
[ "$(stat -c %a "$left/h")" = 640 ] || fail "mode: $(stat -c %a "$left/h")"
chmod 0444 "$left/h"
if [ "$(id -u)" = 0 ]; then
    status 0 history --file "$left/h" --add 'flat .3'
    [ "$(stat -c %a "$left/h")" = 444 ] || fail "read-only mode as root: $(stat -c %a "$left/h")"
else
    status 2 history --file "$left/h" --add 'flat .3'
fi

# A file that cannot be read is the same error listed or added to.
ln -s loop "$work/loop"
ln -sf "$work/loop" "$work/loop"
status 2 history --file "$work/loop"
mv "$work/err" "$work/err.list"
status 2 history --file "$work/loop" --add 'flat .1'
grep -q 'Too many levels of symbolic links' "$work/err.list" && cmp -s "$work/err.list" "$work/err" ||
    fail "a link loop: $(cat "$work/err.list" "$work/err")"

# Lines that cannot be read are reported when the file is listed and when it
# is written without them.
printf '|⏥|.1|\n\xff\xfe\x80 broken\nfavourite\tno callout\n' >"$work/damaged.history"
status 0 history --file "$work/damaged.history"
grep -q '2 lines cannot be read' "$work/err" || fail "damaged, listed: $(cat "$work/err")"
status 0 history --file "$work/damaged.history" --add 'flat .2'
grep -q '2 unreadable lines were dropped' "$work/err" || fail "damaged, added: $(cat "$work/err")"
echo "command line: streams, the history and shown texts: ok"
