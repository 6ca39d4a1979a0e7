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
# Each side's weld, the symbols across the joint and the tail text in the JSON.
status 0 render --format json 'weld arrow (down-left) | | tail | arrow side: V 60° | other side: back | backing | dashed below | tail 111'
/usr/bin/python3 - "$work/out" <<'PY' || fail "weld json: $(cat "$work/out")"
import json, sys
w = json.load(open(sys.argv[1]))["weld"]
assert w["arrow_side"] == "V 60°" and w["other_side"] == "back", w
assert w["across"] == ["backing", "dashed below"] and w["tail_text"] == "111", w
PY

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

# The window's history file: callouts added first, each once, in the pipe
# notation or in words; a name makes a favourite; the default file is the
# window's, in HOME. A full disk keeps the old file and says so.
status 0 history
[ ! -s "$work/out" ] || fail "empty history: $(cat "$work/out")"
status 0 history --add 'pos dia .005 M | A | B | C'
status 0 history --add 'weld tail | fillet, arrow side | | after below 2-5' --name 'Standard weld'
status 0 history --add '|⌖|⌀.005Ⓜ|A|B|C|'
status 0 history
printf '%s\n' '|⌖|⌀.005Ⓜ|A|B|C|' \
    "$(printf 'favourite\tStandard weld\tweld Tail | Fillet weld, arrow side | | after below 2-5')" |
    cmp -s - "$work/out" || fail "history: $(cat "$work/out")"
[ -f "$work/SorvikWizard.history" ] || fail "history: not in the window's file"
status 2 history --add 'posn .1'
grep -q '“posn” is not a characteristic' "$work/err" || fail "history --add posn: $(cat "$work/err")"
status 2 history --name lonely
cp "$work/SorvikWizard.history" "$work/history.kept"
# Its message goes through a pipe, which no file size limit stops.
set +o pipefail
(trap '' XFSZ && ulimit -f 0 && exec "$program" history --add 'flat .1' 2>&1) | cat >"$work/err"
got=${PIPESTATUS[0]}
set -o pipefail
[ "$got" = 2 ] && grep -q 'File too large' "$work/err" || fail "history, full disk: $got $(cat "$work/err")"
cmp -s "$work/history.kept" "$work/SorvikWizard.history" || fail "history, full disk: the file changed"
status 0 history --file "$work/other.history" --add 'flat .1'
status 0 history --file "$work/other.history"
[ "$(cat "$work/out")" = '|⏥|.1|' ] || fail "history --file: $(cat "$work/out")"
# Every kind the window keeps: frames only the frame model holds, a datum target.
for callout in 'pos dia 0.3 M P 12 | A | B | C' 'flat 0.02 CZ' 'target A1 point'; do
    status 0 history --file "$work/kinds.history" --add "$callout"
done
status 0 history --file "$work/kinds.history"
printf '%s\n' 'target A1 point' '|⏥|0.02 CZ|' '|⌖|⌀0.3ⓂⓅ12|A|B|C|' | cmp -s - "$work/out" ||
    fail "history --add, every kind: $(cat "$work/out")"

# Without --format, -o's suffix names the format: frame.png is a PNG.
status 0 render -o "$work/named.png" 'pos .1'
[ "$(head -c 4 "$work/named.png" | tail -c 3)" = PNG ] || fail "-o named.png wrote no PNG"
status 0 render -o "$work/named.svg" 'pos .1'
grep -q '<svg' "$work/named.svg" || fail "-o named.svg wrote no SVG"
status 0 render -o "$work/named.txt" 'pos .1'
status 0 render --format text -o "$work/text.out" 'pos .1'
cmp -s "$work/named.txt" "$work/text.out" || fail "-o named.txt is not the text"

# A file that cannot be written is said as such; nothing is left half written.
echo 'old' >"$work/kept.svg"
status 2 render --format svg -o "$work/kept.svg/inside.svg" 'pos .1'
[ "$(cat "$work/kept.svg")" = old ] || fail "the file in the way changed"
grep -q "cannot write $work/kept.svg/inside.svg" "$work/err" || fail "write failure: $(cat "$work/err")"
status 2 render --batch "$work/batch.txt" --outdir "$work/kept.svg"
grep -q "cannot make the folder" "$work/err" || fail "outdir: $(cat "$work/err")"

# Options, ranges and limits: exit status, and what the message must name.
mkdir -p "$work/adir"
# Each row: STATUS<TAB>PATTERN IN THE ERROR<TAB>ARGUMENTS (as the shell reads them).
while IFS=$'\t' read -r want pattern args; do
    [ -n "$want" ] || continue
    eval "set -- $args"
    pattern=${pattern//\$work/$work}
    status "$want" "$@"
    grep -q -- "$pattern" "$work/err" || fail "'$args': $(cat "$work/err")"
done <<'ROWS'
2	render takes one callout	render
2	unknown format "bmp"	render --format bmp 'pos .1'
2	whole number from 1 to 1000, not "-3"	render --size -3 'pos .1'
2	whole number from 1 to 1000, not "12.9"	render --size 12.9 'pos .1'
2	whole number from 1 to 1000, not "0.5"	render --size 0.5 'pos .1'
2	whole number from 1 to 1000, not "nan"	render --size nan 'pos .1'
2	number from 1 to 16, not "nan"	render --scale nan 'pos .1'
2	number from 1 to 16, not "inf"	render --scale inf 'pos .1'
2	number from 1 to 16, not "1e-300"	render --scale 1e-300 'pos .1'
2	number from 1 to 16, not "1e-40"	render --scale 1e-40 'pos .1'
2	number from 1 to 16, not "16.5"	render --scale 16.5 'pos .1'
2	--format applies to render, not to check	check --format png -o x.png 'pos .1'
2	--standard applies to check, not to render	render --standard iso 'pos .1'
2	--size is given twice	render --size 12 --size 14 'pos .1'
2	takes --outdir DIR, no -o	render --batch "$work/batch.txt" --outdir "$work/o" -o x.svg
2	takes --outdir DIR	render --batch "$work/batch.txt"
2	cannot read	check --batch "$work/missing.txt"
2	a side may be at most 32767 pixels	render --format svg --size 1000 --scale 16 'pos dia .005 M | A | B | C'
2	a side may be at most 32767 pixels	render --format png --size 1000 --scale 16 'pos dia .005 M | A | B | C' -o "$work/x.png"
2	at most 64 megapixels (the picture area limit)	render --format png --size 1000 --scale 15.8 'flat 1' -o "$work/x.png"
2	at most 64 megapixels (the picture area limit)	render --format svg --size 1000 --scale 15.8 'flat 1'
2	at most 32767 (the callout length limit)	render "pos $(printf '%040000d' 0)"
2	a line holds at most 32767 (the line length limit)	render "$(printf '%032767d' 7)"
2	cannot write $work/adir/: Is a folder	render -o "$work/adir/" 'pos .1'
2	cannot make the folder $work/kept.svg/sub: $work/kept.svg is a file	render --batch "$work/batch.txt" --outdir "$work/kept.svg/sub"
2	“\\x1b” cannot be read	render $'pos\e[2J .1'
ROWS
[ ! -e "$work/x.png" ] || fail "a refused picture left a file"

# --format=VALUE as well as --format VALUE; the whole size, not cut to 12.
status 0 render --format=html --size=12 'flat .1'
grep -q 'font-size:12pt' "$work/out" || fail "--format=: $(cat "$work/out")"

# Rule errors (1) never hide an unreadable callout (2).
status 2 check 'flat .1 | A' 'posn .1'
grep -q 'datum.form' "$work/out" || fail "the readable callout was not checked: $(cat "$work/out")"

# Lost output is an error: standard output on a full device.
for args in "check|pos 1" "--help" "render|pos .1" "--version"; do
    IFS='|' read -ra argv <<<"$args"
    got=0
    "$program" "${argv[@]}" >/dev/full 2>"$work/err" || got=$?
    [ "$got" = 2 ] && grep -q 'cannot write standard output: No space left on device' "$work/err" ||
        fail "$args >/dev/full exited $got: $(cat "$work/err")"
done

# -o - is standard output; a PNG goes to a terminal only when asked for.
status 0 render --format svg -o - 'pos .1'
grep -q '^<svg' "$work/out" || fail "-o -: $(head -c 200 "$work/out")"
got=0
script -qec "$program render --format png 'pos .1'" /dev/null >"$work/tty" 2>&1 || got=$?
[ "$got" = 2 ] && grep -q 'not written to a terminal' "$work/tty" || fail "png to a terminal: $got $(head -c 300 "$work/tty")"
got=0
script -qec "$program render --format png -o - 'pos .1'" /dev/null >"$work/tty" 2>&1 || got=$?
[ "$got" = 0 ] && grep -q PNG "$work/tty" || fail "png to a terminal with -o -: $got"

# Every kind of existing file at -o and at a batch's names.
kinds=$work/kinds
mkdir -p "$kinds/elsewhere"
# A named pipe another program reads: written to, never opened for reading
# first (that would wait for ever) nor replaced; the guard ends a hang.
mkfifo "$kinds/pipe.svg"
timeout 10 cat "$kinds/pipe.svg" >"$work/from-pipe" &
reader=$!
got=0
timeout 10 "$program" render --format svg -o "$kinds/pipe.svg" 'pos .1' 2>"$work/err" || got=$?
wait "$reader" || true
[ "$got" = 0 ] || fail "-o a named pipe exited $got: $(cat "$work/err")"
[ -p "$kinds/pipe.svg" ] && grep -q '</svg>' "$work/from-pipe" || fail "-o a named pipe: not read whole"
printf 'pipe\tpos .1\nplain\tflat .1\n' >"$work/kinds.txt"
timeout 10 cat "$kinds/pipe.svg" >"$work/from-pipe" &
reader=$!
got=0
timeout 10 "$program" render --batch "$work/kinds.txt" --outdir "$kinds" 2>"$work/err" || got=$?
wait "$reader" || true
[ "$got" = 0 ] && [ -p "$kinds/pipe.svg" ] && grep -q '</svg>' "$work/from-pipe" ||
    fail "a batch's named pipe: exited $got: $(cat "$work/err")"
# A link to standard output writes to it, as /dev/stdout does; the link stays.
ln -s /proc/self/fd/1 "$kinds/stdout"
status 0 render --format unicode -o "$kinds/stdout" 'pos .1'
[ -L "$kinds/stdout" ] && [ "$(cat "$work/out")" = '|⌖|.1|' ] || fail "-o a link to standard output: $(cat "$work/out")"
# A full device reports its reason and stays a device.
ln -s /dev/full "$kinds/full"
status 2 render -o "$kinds/full" 'pos .1'
grep -q 'cannot write /dev/full: No space left on device' "$work/err" || fail "/dev/full: $(cat "$work/err")"
if [ "$(id -u)" = 0 ]; then
    mknod "$kinds/null" c 1 3
    mknod "$kinds/device-full" c 1 7
    status 0 render -o "$kinds/null" 'pos .1'
    status 2 render -o "$kinds/device-full" 'pos .1'
    [ -c "$kinds/null" ] && [ -c "$kinds/device-full" ] || fail "a device node was replaced"
else
    echo "SKIP: device nodes need root to make (mknod); the links to /dev/full and standard output stand in"
fi
# A link to a file: the target is replaced whole beside itself, the link kept.
echo old >"$kinds/elsewhere/real.svg"
ln -s elsewhere/real.svg "$kinds/linked.svg"
status 0 render --format svg -o "$kinds/linked.svg" 'pos .1'
[ -L "$kinds/linked.svg" ] && grep -q '</svg>' "$kinds/elsewhere/real.svg" || fail "-o a link"
echo old >"$kinds/elsewhere/real.svg"
printf 'linked\tflat .1\n' >"$work/linked.txt"
status 0 render --batch "$work/linked.txt" --outdir "$kinds"
[ -L "$kinds/linked.svg" ] && grep -q '</svg>' "$kinds/elsewhere/real.svg" || fail "a batch's link"
[ -z "$(ls -A "$kinds/elsewhere" "$kinds" | grep '^\.')" ] || fail "temporary files left: $(ls -A "$kinds/elsewhere")"

# Duplicate names in a batch: an error naming both lines; the first drawing is kept.
printf 'd\tpos .1\nd\tflat .2\n' >"$work/dup.txt"
status 2 render --batch "$work/dup.txt" --outdir "$work/dup"
grep -q 'dup.txt:2: error: the name d is already used on line 1' "$work/err" || fail "duplicates: $(cat "$work/err")"
grep -q '</svg>' "$work/dup/d.svg" && status 0 render --format svg 'pos .1' && cmp -s "$work/out" "$work/dup/d.svg" ||
    fail "duplicates: the first drawing was not kept"

# Names starting with "." or "-" are refused: hidden files, options to other programs.
printf '.hidden\tpos .1\n-opt\tpos .1\n' >"$work/names.txt"
status 2 render --batch "$work/names.txt" --outdir "$work/names"
[ "$(grep -c 'expected NAME<TAB>CALLOUT' "$work/err")" = 2 ] && [ -z "$(ls -A "$work/names")" ] ||
    fail "hidden or option names: $(cat "$work/err") $(ls -A "$work/names")"

# Batch lines: control characters echoed escaped; a line over its limit
# refused quickly, the others still drawn.
{ printf 'ctl\tpos\001 .1\n'; printf 'long\t'; head -c 4000000 /dev/zero | tr '\0' 7; printf '\nok\tflat .1\n'; } >"$work/long.txt"
status 2 render --batch "$work/long.txt" --outdir "$work/long"
grep -q 'long.txt:1: error: .*\\x01' "$work/err" && grep -q 'long.txt:2: error: the line is longer than' "$work/err" ||
    fail "long or control lines: $(head -c 400 "$work/err")"
[ "$(ls "$work/long")" = ok.svg ] || fail "long lines: $(ls "$work/long")"

# A batch killed at any moment leaves at most what the next run removes:
# its own hidden temporary files, not those of a run still going.
kill_dir=$work/killed
mkdir "$kill_dir"
for i in $(seq 1 3000); do printf 'f%d\tpos dia .%03d M | A | B\n' "$i" "$((i % 1000))"; done >"$work/many.txt"
status 0 render --batch "$work/many.txt" --outdir "$kill_dir"
sed -i 's/ M | A | B$/ L | A | B/' "$work/many.txt"
for round in 1 2 3; do
    "$program" render --batch "$work/many.txt" --outdir "$kill_dir" 2>/dev/null &
    sleep "0.$((round * 2))"
    kill -9 $! 2>/dev/null || true
    wait $! 2>/dev/null || true
done
touch "$kill_dir/.f1.svg.999999999-0" "$kill_dir/.f2.svg.$$-0" # a dead run's, a live one's
touch -d '1 hour ago' "$kill_dir/.f1.svg.999999999-0" "$kill_dir/.f2.svg.$$-0"
status 0 render --batch "$work/many.txt" --outdir "$kill_dir"
[ "$(ls -A "$kill_dir" | grep '^\.' | paste -sd ' ')" = ".f2.svg.$$-0" ] ||
    fail "a killed batch left $(ls -A "$kill_dir" | grep '^\.' | head)"
[ "$(ls "$kill_dir" | wc -l)" = 3000 ] || fail "after the killed batches: $(ls "$kill_dir" | wc -l) files"
# Frames with entries the builder cannot hold: read, written back, checked, drawn.
status 0 render --format unicode 'pos dia 0.3 M P 12 | A-B | C transl'
[ "$(cat "$work/out")" = '|⌖|⌀0.3ⓂⓅ12|A-B|C▷|' ] || fail "model unicode: $(cat "$work/out")"
status 0 render --format json 'sp 0.5 UZ +0.2 | A [u,v]'
/usr/bin/python3 - "$work/out" <<'PY' || fail "model json: $(cat "$work/out")"
import json, sys
f = json.load(open(sys.argv[1]))
s = f["segments"][0]
assert s["characteristic"] == "profile of a surface" and s["tolerance"] == "0.5", s
assert s["entries"] == [{"entry": "specified offset zone", "value": "+0.2"}], s
assert s["datums"] == [[{"letter": "A", "brackets": "u,v"}]], s
PY
status 1 check --standard asme 'pos dia 0.2 E | A'
grep -q '^error: .*Ⓔ belong beside a size dimension.*\[frame.size-modifier\]$' "$work/out" ||
    fail "model check: $(cat "$work/out")"
status 0 check --standard iso 'sp 0.5 UZ +0.2 | A'
status 0 render --format text 'pos dia 0.8 M | A ; dia 0.25 M | A ; dia 0.1 M | A'
[ "$(wc -l <"$work/out")" = 3 ] || fail "three segments as text: $(cat "$work/out")"
status 2 render --format png -o "$work/three.png" 'pos dia 0.8 M | A ; dia 0.25 M | A ; dia 0.1 M | A'
grep -q 'the picture draws two segments' "$work/err" || fail "three segments as a picture: $(cat "$work/err")"
[ ! -e "$work/three.png" ] || fail "a refused picture was written"
echo "command line: render, check, batch files and failures: ok"
