#!/usr/bin/env bash
# "Install Font" in the program itself under a real X server: the menu taken
# from the keyboard, one modal message box that Return closes, and afterwards
# another program (fontconfig's tools) finds the font in the user's own folder.
# Usage: test_install_font_x11.sh PROGRAM
set -euo pipefail
program=$1
[ -n "${DISPLAY:-}" ] || { echo "needs an X server (DISPLAY)"; exit 1; }

work=$(mktemp -d)
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache
unset XDG_DATA_HOME XDG_CONFIG_HOME
# The program under a UTF-8 locale whatever the caller has (none, on a minimal
# system); C.UTF-8 is on every Debian system.
export LC_ALL=C.UTF-8
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

installed=$HOME/.local/share/fonts/sorvik.ttf
title='^Sorvik Wizard by Ondrel Software$'

QT_QPA_PLATFORM=xcb "$program" &
pid=$!
win=$(timeout 20 xdotool search --sync --all --pid "$pid" --onlyvisible --name "$title" | head -n 1)
[ -n "$win" ] || fail "no window"
windows() { xdotool search --all --pid "$pid" --onlyvisible --name "$title" 2>/dev/null | wc -l; }
[ "$(windows)" = 1 ] || fail "more than the main window at start"

# Menu "Sorvik Wizard" (Alt+S); "Install Font" is its last item.
xdotool windowfocus --sync "$win"
xdotool key --delay 100 alt+s Up Return
for _ in $(seq 100); do [ "$(windows)" = 2 ] && break; sleep 0.1; done
[ "$(windows)" = 2 ] || fail "no message box"
[ -f "$installed" ] || fail "font not in $installed"
cmp -s "$installed" "$(dirname "$program")/sorvik.ttf" || fail "installed font differs from the shipped one"

box=$(xdotool search --all --pid "$pid" --onlyvisible --name "$title" | grep -vx "$win" | head -n 1)
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 50); do [ "$(windows)" = 1 ] && break; sleep 0.1; done
[ "$(windows)" = 1 ] || fail "message box did not close"

found=$(fc-list --format '%{family}|%{file}\n' Sorvik)
grep -qxF "Sorvik|$installed" <<<"$found" || fail "fontconfig does not list it: $found"

xdotool windowfocus --sync "$win" key ctrl+q
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
wait "$pid" || fail "program exited with $?"
pid=
echo "Install Font under X: menu, one message box, font found by fontconfig: ok"
