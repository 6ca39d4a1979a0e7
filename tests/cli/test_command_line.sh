#!/usr/bin/env bash
# The program's command line: rendering and checking callouts without a window
# or a display, exit statuses, batch files, and files written whole or not at all.
# Usage: test_command_line.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export HOME=$work
# bash's printf writes the expected \u texts as UTF-8 only in a UTF-8 locale,
# which the caller may not have; C.UTF-8 is on every Debian system.
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*"; exit 1; }
# status EXPECTED ARGS...: runs the program, keeps its output in $work/out and $work/err.
status() {
    local want=$1 got=0
    shift
    "$program" "$@" >"$work/out" 2>"$work/err" || got=$?
    [ "$got" = "$want" ] || fail "'$*' exited $got, not $want: $(cat "$work/err")"
}

status 0 --help
grep -q '^Usage:' "$work/out" || fail "--help: $(cat "$work/out")"
status 0 --version
grep -qx 'sorvik-wizard [0-9.]*' "$work/out" || fail "--version: $(cat "$work/out")"

# The worked frame as the Top line holds it: position, framed ⌀ .005, Ⓜ, A, B, C.
status 0 render 'pos dia .005 M | A | B | C'
want='ëûìàùîîóÞìÀìÁìÂí'
[ "$(cat "$work/out")" = "$want" ] || fail "text: $(cat "$work/out")"
status 0 render --format text '|⌖|⌀.005Ⓜ|A|B|C|'
[ "$(cat "$work/out")" = "$want" ] || fail "Unicode in, text out: $(cat "$work/out")"

# Unicode out and back in; a composite frame on two lines.
status 0 render --format unicode 'pos dia .010 M | A | B | C ; dia .004 M | A'
printf '|⌖|⌀.010Ⓜ|A|B|C|\n|⌀.004Ⓜ|A|\n' | cmp -s - "$work/out" || fail "unicode: $(cat "$work/out")"
status 0 render --format unicode "$(cat "$work/out")"
printf '|⌖|⌀.010Ⓜ|A|B|C|\n|⌀.004Ⓜ|A|\n' | cmp -s - "$work/out" || fail "unicode again: $(cat "$work/out")"
# Input and output are UTF-8 whatever the caller's locale, with nothing said about it.
LC_ALL=C status 0 render --format unicode '|⌖|⌀.005Ⓜ|A|B|C|'
[ "$(cat "$work/out")" = '|⌖|⌀.005Ⓜ|A|B|C|' ] && [ ! -s "$work/err" ] ||
    fail "in the C locale: $(cat "$work/out" "$work/err")"

status 0 render --format html --size 14 'flat .1'
grep -q "font-family:'Sorvik';font-size:14pt\">&#xEB;&#xE4;" "$work/out" || fail "html: $(cat "$work/out")"
status 0 render --format json 'pos dia .005 M | A | B M'
/usr/bin/python3 - "$work/out" <<'PY' || fail "json: $(cat "$work/out")"
import json, sys
f = json.load(open(sys.argv[1]))
u = f["upper"]
assert u["characteristic"] == "position" and u["diameter"] and u["tolerance"] == ".005", u
assert u["modifier"] == "M" and u["datums"] == [{"letter": "A"}, {"letter": "B", "modifier": "M"}], u
PY

# Pictures: the same callout gives the same bytes each time; the PNG is a PNG.
for format in svg png; do
    status 0 render --format "$format" --size 36 --scale 2 -o "$work/a.$format" 'pos dia .010 M | A ; dia .004 M | A'
    status 0 render --format "$format" --size 36 --scale 2 -o "$work/b.$format" 'pos dia .010 M | A ; dia .004 M | A'
    cmp -s "$work/a.$format" "$work/b.$format" || fail "$format differs between runs"
done
grep -q '<g id="composite-symbol"' "$work/a.svg" || fail "svg without the composite symbol"
[ "$(head -c 8 "$work/a.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "not a PNG"

# A welding symbol in words: its line, its words back, and its check.
status 0 render 'weld arrow (down-left) | fillet, arrow side | tail | before below 1/4'
[ "$(cat "$work/out")" = "$(printf '\u013f\u0227\u0225\u022a\u0143\u0102')" ] ||
    fail "weld text: $(od -c "$work/out")"
status 0 render --format unicode 'WELD Arrow (down-left)|Fillet weld, arrow side|Tail|before below 1/4'
[ "$(cat "$work/out")" = 'weld Arrow (down-left) | Fillet weld, arrow side | Tail | before below 1/4' ] ||
    fail "weld words: $(cat "$work/out")"
status 0 check 'weld broken arrow (up-left) | fillet, arrow side | tail'
grep -qx 'warning: .*\[weld.broken-arrow\]' "$work/out" || fail "weld check: $(cat "$work/out")"
status 2 check 'weld arrow | fillet'

# check: 0 clean, 1 with rule errors, 2 unreadable; findings name their rule.
status 0 check 'pos dia .005 M | A | B | C'
[ ! -s "$work/out" ] || fail "a clean frame has findings: $(cat "$work/out")"
status 1 check 'flat .1 | A' 'perp .1 | A'
grep -qx 'error: Form tolerances .* take no datum\. \[datum\.form\]' "$work/out" || fail "check: $(cat "$work/out")"
[ "$(wc -l <"$work/out")" = 1 ] || fail "the second callout is clean: $(cat "$work/out")"
status 0 check --standard iso 'conc 0.1 | A'
status 1 check --standard iso 'pos 0.1 S | A'
status 2 check 'flat .1' 'posn .1'
grep -q '“posn” is not a characteristic, modifier or datum at column 1' "$work/out" || fail "unreadable: $(cat "$work/out")"

# Batch check: line numbers of the file; "-" reads standard input.
printf '# frames of the housing\nhole\tpos dia .01 M | A | B\n\nface\tflat .1 | A\n' >"$work/frames.txt"
status 1 check --batch "$work/frames.txt"
grep -qx "$work/frames.txt:4: error: .*\[datum.form\]" "$work/out" || fail "batch: $(cat "$work/out")"
got=0
printf 'perp .1\n' | "$program" check - >"$work/out" 2>&1 || got=$?
[ "$got" = 1 ] && grep -q '^-:1: error: ' "$work/out" || fail "stdin: $got $(cat "$work/out")"

# Batch render: one file a line; a name that would leave the folder, or an
# unreadable callout, is an error and the other files are still written.
printf 'hole\tpos dia .01 M | A | B\n../escape\tflat .1\nbad\tposn .1\nface\tflat .1\n' >"$work/batch.txt"
status 2 render --batch "$work/batch.txt" --outdir "$work/out-dir"
[ -s "$work/out-dir/hole.svg" ] && [ -s "$work/out-dir/face.svg" ] || fail "batch files: $(ls "$work/out-dir")"
[ ! -e "$work/escape.svg" ] && [ "$(ls "$work/out-dir" | wc -l)" = 2 ] || fail "batch wrote $(ls "$work" "$work/out-dir")"
grep -q 'batch.txt:2: error: expected NAME<TAB>CALLOUT' "$work/err" || fail "unsafe name: $(cat "$work/err")"
grep -q 'batch.txt:3: error: “posn”' "$work/err" || fail "unreadable line: $(cat "$work/err")"

# Rendered again: a drawing that comes out the same is left as it was, time
# stamp and all (what depends on it is not made again); a changed one is
# replaced whole.
touch -d '3 days ago' "$work/out-dir/hole.svg" "$work/out-dir/face.svg"
cp "$work/out-dir/hole.svg" "$work/hole-before.svg"
cp "$work/out-dir/face.svg" "$work/face-before.svg"
sed -i 's/^face\tflat .1$/face\tstr .2/' "$work/batch.txt"
status 2 render --batch "$work/batch.txt" --outdir "$work/out-dir"
cmp -s "$work/out-dir/hole.svg" "$work/hole-before.svg" || fail "the unchanged drawing changed"
[ -z "$(find "$work/out-dir/hole.svg" -mmin -60)" ] || fail "the unchanged drawing was written again"
! cmp -s "$work/out-dir/face.svg" "$work/face-before.svg" || fail "the changed drawing was kept"
[ -n "$(find "$work/out-dir/face.svg" -mmin -60)" ] || fail "the changed drawing has its old time"
[ "$(ls -A "$work/out-dir" | wc -l)" = 2 ] || fail "batch again left $(ls -A "$work/out-dir")"

# A full disk in a batch (here a file size limit): the drawing that does not
# fit is reported and its old file kept (a new one is not made), no
# temporary file is left, and the others are written.
mkdir "$work/full"
echo old >"$work/full/big.svg"
printf '%s\t%s\n' small 'flat .1' big 'pos dia .010 M | A | B | C ; dia .004 M | A' \
    plain 'perp .1 | A' new 'pos dia .010 M | A | B | C ; dia .004 M | A' >"$work/full.txt"
got=0
(trap '' XFSZ && ulimit -f 8 && exec "$program" render --batch "$work/full.txt" --outdir "$work/full") \
    2>"$work/err" || got=$?
[ "$got" = 2 ] || fail "full disk: exited $got: $(cat "$work/err")"
printf '%s\n' "$work/full.txt:2: error: cannot write $work/full/big.svg: File too large" \
    "$work/full.txt:4: error: cannot write $work/full/new.svg: File too large" |
    cmp -s - "$work/err" || fail "full disk: $(cat "$work/err")"
[ "$(cat "$work/full/big.svg")" = old ] || fail "full disk: the old drawing changed"
[ "$(ls -A "$work/full" | paste -sd ' ')" = 'big.svg plain.svg small.svg' ] ||
    fail "full disk left $(ls -A "$work/full")"
grep -q '</svg>' "$work/full/small.svg" && grep -q '</svg>' "$work/full/plain.svg" ||
    fail "full disk: the drawings that fit are not whole"

# A file that cannot be written is said as such; nothing is left half written.
echo 'old' >"$work/kept.svg"
status 2 render --format svg -o "$work/kept.svg/inside.svg" 'pos .1'
[ "$(cat "$work/kept.svg")" = old ] || fail "the file in the way changed"
grep -q "cannot write $work/kept.svg/inside.svg" "$work/err" || fail "write failure: $(cat "$work/err")"
status 2 render --batch "$work/batch.txt" --outdir "$work/kept.svg"
grep -q "cannot make the folder" "$work/err" || fail "outdir: $(cat "$work/err")"

# Options and arguments that cannot be read.
status 2 render
status 2 render --format bmp 'pos .1'
status 2 render --size -3 'pos .1'
status 2 render --batch "$work/batch.txt"
status 2 check --batch "$work/missing.txt"
echo "command line: render, check, batch files and failures: ok"
