#!/usr/bin/env bash
# The window module: the program loads it only to start the window, from its
# fixed place beside the program's own file, also when started through a link.
# A copy of the program without its module, with a broken or cut one or with
# one lacking the entry, says so and exits 1; a module in the working folder
# or on the library path is never taken; the command line runs without the
# module and never maps QtWidgets. The program and the module share one copy
# of the core: the library both link, found beside them.
# Usage: test_window_module.sh PROGRAM MODULE CORE_LIBRARY
set -euo pipefail
program=$1 module=$2 core=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program under a UTF-8 locale whatever the caller has (none, on a minimal
# system); C.UTF-8 is on every Debian system.
export LC_ALL=C.UTF-8
mkdir -m 700 "$work/runtime"
export HOME=$work XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
unset DISPLAY

fail() { echo "FAIL: $*"; exit 1; }

# The program's own tree, where the module belongs, and one beside it that
# has the module where a search by working folder or library path would look.
mkdir -p "$work/copy/bin" "$work/copy/lib/sorvik-wizard/modules" \
    "$work/copy/lib/sorvik-wizard/private" "$work/decoy/bin" "$work/decoy/lib/sorvik-wizard/modules"
cp "$program" "$work/copy/bin/"
cp "$core" "$work/copy/lib/sorvik-wizard/private/"
cp "$module" "$work/decoy/lib/sorvik-wizard/modules/"
copy=$work/copy/bin/sorvik-wizard
placed=$work/copy/lib/sorvik-wizard/modules/sorvik-window.so

# expect_refusal WHAT WORDS: the window does not start: status 1 and a message
# naming the module and WORDS (the loader's reason), nothing on standard output.
expect_refusal() {
    local got=0
    (cd "$work/decoy/bin" && LD_LIBRARY_PATH=$work/decoy/lib/sorvik-wizard/modules \
        timeout 20 "$copy" >"$work/out" 2>"$work/err") || got=$?
    [ "$got" = 1 ] || fail "$1: exited $got, not 1: $(cat "$work/err")"
    grep -qF "sorvik-wizard: cannot load the window: $placed: $2" "$work/err" ||
        fail "$1: message: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$1: wrote $(cat "$work/out")"
}
expect_refusal "no module" "cannot open shared object file"
printf 'not a module\n' >"$placed"
expect_refusal "a broken module" "file too short"
# Cut inside what the loader maps: after the headers, halfway, one byte short.
mapped=0
while read -r type offset _ _ filesz _; do
    [ "$type" = LOAD ] && ((offset + filesz > mapped)) && mapped=$((offset + filesz))
done < <(readelf -lW "$module")
((mapped > 8192)) || fail "no loadable segments in $module"
for cut in 4096 $((mapped / 2)) $((mapped - 1)); do
    head -c "$cut" "$module" >"$placed"
    expect_refusal "a module cut at $cut bytes" "the file is cut short"
done
# A real shared object that is not the window: a library the program links.
cp "$(ldd "$program" | awk '/libz\.so/ { print $3 }')" "$placed"
expect_refusal "a module without the entry" "undefined symbol: sorvik_window_main"

# Started through a link from another folder, the program still finds its
# module and the core beside its own file, and the window comes up (the
# start-up report quits it at the first paint). The loader maps the core
# once, and the module's calls into the core go to that library.
mkdir "$work/links"
ln -s "$program" "$work/links/sorvik-wizard"
(cd "$work/decoy/bin" && LD_DEBUG=files,bindings SORVIK_STARTUP_REPORT=$(date +%s%N) timeout 20 \
    "$work/links/sorvik-wizard" >"$work/out" 2>"$work/err") ||
    fail "through a link: $(grep -v '^ *[0-9]*:' "$work/err")"
grep -q '^first paint: window=MainWindow ' "$work/out" || fail "through a link: $(cat "$work/out")"
loaded=$(grep -c 'file=.*libsorvik-core\.so \[0\];  generating link map' "$work/err" || true)
[ "$loaded" = 1 ] || fail "the core library is loaded $loaded times"
grep -q 'binding file [^ ]*sorvik-window\.so \[0\] to [^ ]*libsorvik-core\.so \[0\]' "$work/err" ||
    fail "the module takes nothing from the core library"

# The command line needs no module at all.
"$copy" render --format unicode 'pos dia .005 M | A' >"$work/out" ||
    fail "the command line needs the module"
[ "$(cat "$work/out")" = '|⌖|⌀.005Ⓜ|A|' ] || fail "command line: $(cat "$work/out")"

# The program links no QtWidgets, and a render loads none.
! readelf -d "$program" | grep -q 'libQt6Widgets' || fail "the program links QtWidgets"
LD_DEBUG=files "$program" render --format svg -o "$work/one.svg" 'flat .1' 2>"$work/loaded" ||
    fail "render: $(cat "$work/loaded")"
! grep -q 'libQt6Widgets\|sorvik-window' "$work/loaded" || fail "a render loads the window's libraries"
# One copy of the core: the program and the module link the core library and
# hold none of its functions themselves; nor does any test or tool beside the
# program that links the library too.
core_functions=$(nm --defined-only "$core" | awk '$2 == "T" { print $3 }' | sort -u)
[ -n "$core_functions" ] || fail "no functions in $core"
links_core() { readelf -d "$1" 2>/dev/null | grep -qF 'Shared library: [libsorvik-core.so]'; }
for f in "$program" "$module"; do
    links_core "$f" || fail "$f does not link the core library"
done
for f in "$module" "$(dirname "$program")"/*; do
    [ -f "$f" ] && [ -x "$f" ] && links_core "$f" || continue
    copied=$(nm --defined-only "$f" | awk '{ print $3 }' | sort -u | comm -12 - <(echo "$core_functions"))
    [ -z "$copied" ] || fail "$f holds a copy of the core: $(head -n 5 <<<"$copied" | c++filt)"
done
# The module exports its entry and nothing else.
exported=$(nm -D --defined-only "$module" | awk '{ print $3 }')
[ "$exported" = sorvik_window_main ] || fail "the module exports: $exported"
echo "window module: missing, broken, cut and foreign modules refused; found only beside the program; command line without it; one copy of the core: ok"
