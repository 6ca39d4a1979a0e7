# Shared by the install and package tests: starts an installed program under
# the X server of the test command, from the root folder, and checks that its
# window appears and that it draws with the font installed beside it.
# Usage (sourced): check_installed_program PROGRAM FONT_FILE

fail() { echo "FAIL: $*"; exit 1; }

check_installed_program() {
    local program=$1 font=$2 home pid win
    [ -n "${DISPLAY:-}" ] || fail "needs an X server (DISPLAY)"
    home=$(mktemp -d)
    mkdir -m 700 "$home/runtime"
    (cd / && HOME=$home XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=xcb exec "$program") &
    pid=$!
    win=$(timeout 20 xdotool search --sync --all --pid "$pid" --name '^Sorvik Wizard by Ondrel Software$' | head -n 1)
    [ -n "$win" ] || { kill "$pid"; fail "$program shows no window"; }
    # The symbol controls have drawn once the font file is mapped.
    local mapped=
    for _ in $(seq 50); do
        grep -qF "$font" "/proc/$pid/maps" && { mapped=1; break; }
        sleep 0.1
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$home"
    [ -n "$mapped" ] || fail "$program does not use $font"
}

# PNG width and height, from the IHDR chunk.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $3 * 256 + $4, $7 * 256 + $8 }'
}
