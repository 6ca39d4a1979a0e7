#!/usr/bin/env bash
# What other programs can paste from the program itself under a real Wayland
# compositor: weston, its X11 backend on the test's X server, the program on
# Qt's Wayland platform, wl-paste (wl-clipboard) as the program that pastes.
# A callout typed into the quick entry: text mode offers text/plain and
# text/html, a composite callout composite mode's image/png and image/svg+xml,
# each with the bytes the command line renders for the same callout. Every
# selection the program sets carries a serial of its own: the compositor keeps
# only the first selection set for one input event.
# Usage: test_paste_formats_wayland.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

need weston weston
need wl-paste wl-clipboard
plugin_found=
for dir in $(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null) /usr/lib/*/qt6/plugins; do
    [ -e "$dir/platforms/libqwayland-generic.so" ] && plugin_found=1
done
[ -n "$plugin_found" ] || fail "Qt's Wayland platform is missing: install qt6-wayland (scripts/setup)"

socket=sorvik-test-$$
weston_pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$work"
}

# The compositor, stopped by `timeout` should the test hang past it.
# The kiosk shell gives the keyboard to the newest window and back to the
# one before when that closes: wl-paste takes it for a moment to read.
timeout 300 weston --backend=x11-backend.so --shell=kiosk-shell.so --socket="$socket" --use-pixman --no-config \
    --idle-time=0 --width=800 --height=600 --log="$work/weston.log" &
weston_pid=$!
for _ in $(seq 300); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended: $(tail -5 "$work/weston.log")"
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston made no socket: $(tail -5 "$work/weston.log")"
export WAYLAND_DISPLAY=$socket
weston_win=$(timeout 20 xdotool search --sync --class '^Weston Compositor$' | head -n 1)
[ -n "$weston_win" ] || fail "no weston window on the X server"

paste_types() { timeout 10 wl-paste --list-types 2>/dev/null || true; }
paste_as() { timeout 10 wl-paste --no-newline -t "$1"; }

# Starts the program on Wayland, its requests (WAYLAND_DEBUG) going to
# $log; returns once its window has the keyboard. Each part of the test
# starts the program anew: a compositor without a clipboard protocol for
# readers lends wl-paste the keyboard to read, and does not always give it
# back to the window that had it.
start_on_wayland() {
    log=$work/wayland-$1.log
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 timeout 300 "$program" 2>"$log" &
    pid=$!
    for _ in $(seq 300); do
        grep -q 'wl_keyboard@[0-9]*\.enter' "$log" && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended on Wayland: $(grep -v '^\[' "$log" | tail -5)"
        sleep 0.1
    done
    grep -q 'wl_keyboard@[0-9]*\.enter' "$log" || fail "the program's window never had the keyboard"
    xdotool windowfocus --sync "$weston_win"
}
stop_on_wayland() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    pid=
}

printf '[SorvikWizard]\nFontSize=24\nImageOnly=0\n' >"$HOME/SorvikWizard.ini"
start_on_wayland text

# Waits until the program's window has the keyboard: wl-paste takes it for
# a moment to read, and keys typed before it comes back are lost.
has_keyboard() {
    local last
    for _ in $(seq 300); do
        last=$(grep -o 'wl_keyboard@[0-9]*\.\(enter\|leave\)' "$log" | tail -n 1)
        if [[ $last == *enter ]]; then
            sleep 0.3
            return 0
        fi
        sleep 0.1
    done
    fail "the program's window does not get the keyboard back"
}

# Types a callout into the quick entry, Enter. The entry keeps the focus
# with its text selected, so the next callout replaces it.
enter_callout() {
    has_keyboard
    xdotool type --delay 40 "$1"
    xdotool key --delay 80 Return
}

# Waits until the clipboard offers type $1; the offered types are in $types.
offers() {
    for _ in $(seq 100); do
        types=$(paste_types)
        grep -qx "$1" <<<"$types" && return 0
        sleep 0.2
    done
    fail "the clipboard does not offer $1: $types"
}

# The start left the clipboard alone: nothing was offered yet.
grep -q 'set_selection(' "$log" && fail "the program set a selection at start-up"

# Text mode. Shift+Tab from the Top line reaches the quick entry.
has_keyboard
xdotool key --delay 80 shift+Tab
frame='pos dia .010 M | A | B | C'
enter_callout "$frame"
offers text/html
grep -qx text/plain <<<"$types" || fail "no text/plain among: $types"
grep -q '^image/' <<<"$types" && fail "a picture in text mode: $types"
"$program" render --format unicode "$frame" >/dev/null || fail "the command line cannot read '$frame'"
"$program" render --format text "$frame" | tr -d '\n' >"$work/want.txt"
"$program" render --format html --size 24 "$frame" | tr -d '\n' >"$work/want.html"
paste_as text/plain >"$work/got.txt"
paste_as text/html | tr -d '\n' >"$work/got.html"
cmp -s "$work/want.txt" "$work/got.txt" || fail "text/plain holds '$(cat "$work/got.txt")'"
cmp -s "$work/want.html" "$work/got.html" || fail "text/html holds '$(cat "$work/got.html")'"

# A composite callout turns composite mode on: the picture alone.
stop_on_wayland
start_on_wayland composite
has_keyboard
xdotool key --delay 80 shift+Tab
composite='pos dia .010 M | A | B | C ; dia .004 M | A'
enter_callout "$composite"
offers image/svg+xml
grep -qx image/png <<<"$types" || fail "no image/png among: $types"
grep -q '^text/' <<<"$types" && fail "text beside the picture: $types"
"$program" render --format png --size 24 -o "$work/want.png" "$composite"
"$program" render --format svg --size 24 -o "$work/want.svg" "$composite"
paste_as image/png >"$work/got.png"
paste_as image/svg+xml >"$work/got.svg"
cmp -s "$work/want.png" "$work/got.png" || fail "image/png differs from the command line's picture"
cmp -s "$work/want.svg" "$work/got.svg" || fail "image/svg+xml differs from the command line's drawing"

# One selection for each input event: no serial set twice.
serials=$(grep -o 'wl_data_device@[0-9]*\.set_selection(wl_data_source@[0-9]*, [0-9]*)' \
    "$work"/wayland-*.log | sed 's/.*, \([0-9]*\))/\1/')
[ -n "$serials" ] || fail "no selection set"
twice=$(sort <<<"$serials" | uniq -d)
[ -z "$twice" ] || fail "selections set more than once for the serials: $twice"
echo "selections set: $(wc -l <<<"$serials"), each for an input event of its own"

echo "paste formats under Wayland (weston, wl-paste): text and HTML, PNG and SVG of a composite frame: ok"
