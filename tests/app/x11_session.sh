# Sourced by the scripts that drive the program itself under a real X server:
# a home and runtime folder of their own, removed with the program on exit.
# The caller sets `program` to the program's path.
[ -n "${DISPLAY:-}" ] || { echo "needs an X server (DISPLAY)"; exit 1; }

work=$(mktemp -d)
export HOME=$work XDG_RUNTIME_DIR=$work/runtime
# xdotool and LibreOffice read text in the locale's encoding: UTF-8 whatever the
# caller has (none, on a minimal system); C.UTF-8 is on every Debian system.
export LC_ALL=C.UTF-8
mkdir -m 700 "$XDG_RUNTIME_DIR"
# What the programs started here leave in the temporary folder goes with $work.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# need PROGRAM PACKAGE: fails, naming the package, when PROGRAM is missing.
need() { command -v "$1" >/dev/null || fail "$1 is missing: install $2 (scripts/setup)"; }
need xdotool xdotool
need xclip xclip

# Waits until the CLIPBOARD holds $1.
clipboard_holds() {
    text=
    for _ in $(seq 100); do
        text=$(timeout 5 xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null || true)
        [ "$text" = "$1" ] && return 0
        sleep 0.1
    done
    fail "clipboard holds '$text', not '$1'"
}

# Starts the program on the xcb platform (environment settings may precede the
# call) and sets `pid` and `win`, its main window.
start_program() {
    QT_QPA_PLATFORM=xcb "$program" &
    pid=$!
    win=$(timeout 20 xdotool search --sync --all --pid "$pid" --name '^Sorvik Wizard by Ondrel Software$' | head -n 1)
    [ -n "$win" ] || fail "no window"
}

# Ctrl+Q in the main window: the program ends within five seconds, with exit code 0.
quit_program() {
    xdotool windowfocus --sync "$win" key ctrl+q
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
    wait "$pid" || fail "program exited with $?"
    pid=
}
