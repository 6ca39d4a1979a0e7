#!/usr/bin/env bash
# `explain`: a callout's meaning in sentences and in JSON, one a callout, from
# the arguments or a batch; and a mistyped command refused, never a window.
# Usage: test_explain_command.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export HOME=$work LC_ALL=C.UTF-8

fail() { echo "FAIL: $*"; exit 1; }
status() {
    local want=$1 got=0
    shift
    timeout 20 "$program" "$@" >"$work/out" 2>"$work/err" || got=$?
    [ "$got" = "$want" ] || fail "'$*' exited $got, not $want: $(cat "$work/err")"
}

status 0 explain 'pos dia .005 M | A | B | C'
grep -qx 'Position: the axis of the feature lies within a cylindrical zone 0.005 in diameter when the feature is at maximum material condition (the zone grows as the feature departs from it), located by basic dimensions from datum A (primary), B (secondary) and C (tertiary).' "$work/out" ||
    fail "frame: $(cat "$work/out")"
# One line a callout, in the order given, whatever each is.
status 0 explain --standard iso 'sp 0.5 UZ +0.2 | A' 'weld Arrow (down-left) | | | arrow side: fillet a5' 'surface removal Ra 0.8'
[ "$(wc -l <"$work/out")" = 3 ] || fail "three callouts: $(cat "$work/out")"
sed -n 1p "$work/out" | grep -q "offset +0.2 from the true profile" || fail "UZ: $(cat "$work/out")"
sed -n 2p "$work/out" | grep -q "throat thickness 5 (a)" || fail "weld: $(cat "$work/out")"
sed -n 3p "$work/out" | grep -q "16 % rule" || fail "surface: $(cat "$work/out")"

# JSON: one object a line, each clause with its field and source.
status 0 explain --format json --standard iso 'pos dia 0.2 I | A' 'datum B'
/usr/bin/python3 - "$work/out" <<'PY' || fail "json: $(cat "$work/out")"
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
assert len(lines) == 2, lines
frame, datum = (json.loads(l) for l in lines)
assert frame["callout"] == "pos dia 0.2 I | A" and frame["standard"] == "iso", frame
assert [c["field"] for c in frame["clauses"]] == ["characteristic", "zone", "modifier", "datums"], frame
assert "ISO 8015" in frame["clauses"][2]["source"], frame
assert frame["explanation"].startswith("Position: "), frame
assert datum["clauses"][0]["field"] == "datum_feature" and datum["clauses"][0]["source"], datum
PY

# A batch: NAME<TAB>CALLOUT or a bare callout; an unreadable line is said with
# its number, the others explained, status 2.
printf '# callouts\nhole\tpos dia .1 | A\n\nweld Arrow (down-left) | | | arrow side: sideways\nbasic 25\n' >"$work/batch.txt"
status 2 explain --batch "$work/batch.txt"
grep -q "batch.txt:2: Position" "$work/out" || fail "batch: $(cat "$work/out")"
grep -q "batch.txt:5: Basic dimension 25" "$work/out" || fail "batch: $(cat "$work/out")"
grep -q "batch.txt:4: " "$work/err" || fail "batch error: $(cat "$work/err")"
printf 'flat .1\n' | "$program" explain - >"$work/out" || fail "stdin"
grep -q "^-:1: Flatness" "$work/out" || fail "stdin: $(cat "$work/out")"

# Mistakes: status 2 and what is wrong.
while IFS=$'\t' read -r want pattern args; do
    eval "set -- $args"
    status "$want" "$@"
    grep -q -- "$pattern" "$work/err" || fail "'$args': $(cat "$work/err")"
done <<'ROWS'
2	explain takes callouts or --batch FILE	explain
2	explain writes text or json	explain --format png 'flat .1'
2	--size applies to render, not to explain	explain --size 12 'flat .1'
2	--standard is asme or iso	explain --standard din 'flat .1'
2	is not a characteristic, modifier or datum	explain 'pos dia | nonsense'
2	"rendr" is not a command; did you mean "render"?	rendr 'flat .1'
2	"explian" is not a command; did you mean "explain"?	explian 'flat .1'
2	"--chek" is not a command; did you mean "check"?	--chek 'flat .1'
2	"--bogus" is not a command	--bogus
2	"hist" is not a command; did you mean "history"?	hist
ROWS

# Qt's own window options still start the window: it is running (not refused)
# when the timeout ends it.
for option in '-platform offscreen' '--platform offscreen' '-style=fusion -platform offscreen'; do
    got=0
    # shellcheck disable=SC2086
    timeout 3 "$program" $option >"$work/out" 2>"$work/err" || got=$?
    [ "$got" = 124 ] || fail "'$option' exited $got, not the window: $(cat "$work/err")"
done
echo "explain: all passed"
