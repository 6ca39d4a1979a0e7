#!/usr/bin/env bash
# The program itself under a real X server with a settings file from an
# earlier run and another program's sections: it starts in composite mode,
# leaving what another program put on the CLIPBOARD as it was (in text mode
# too), shows its About window with the picture and the texts drawn, and
# Ctrl+Q rewrites the file with every line of the other programs as it was.
# Usage: test_settings_x11.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

ini=$HOME/SorvikWizard.ini

# Another program's text on the CLIPBOARD (xclip serves it until the program
# takes the selection); the program starts and has shown its window.
start_over_other_text() {
    printf 'text of another program' | xclip -selection clipboard -i
    start_program
    sleep 1
}
# The CLIPBOARD still holds the other program's text, and only that.
other_text_kept() {
    local text targets
    text=$(timeout 5 xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null || true)
    targets=$(timeout 5 xclip -selection clipboard -o -t TARGETS 2>/dev/null || true)
    [ "$text" = 'text of another program' ] || fail "$1: the CLIPBOARD holds '$text'"
    grep -qx image/png <<<"$targets" && fail "$1: a picture on the CLIPBOARD"
    return 0
}

# Text mode: nothing to paste yet, so the other program's text stays.
printf '[SorvikWizard]\nFontSize=36\nImageOnly=0\n' >"$ini"
start_over_other_text
other_text_kept "start in text mode"
quit_program

printf '; theirs\n[Other]\nkeep = this\n\n[SorvikWizard]\nFontSize=36\nImageOnly=1\n\n[Last]\nalso=kept\n' >"$ini"
cp "$ini" "$work/before.ini"

# Composite mode from the file: no picture of the empty lines either.
start_over_other_text
other_text_kept "start in composite mode"

# The paste size 36 is in effect: a typed symbol makes a picture that tall.
xdotool windowfocus --sync "$win"
xdotool mousemove --window "$win" 150 238 click 1
xdotool type --delay 30 'A'
png=$work/clip.png
height=0
for _ in $(seq 50); do
    timeout 5 xclip -selection clipboard -t image/png -o >"$png" 2>/dev/null || true
    height=$(identify -format '%h' "$png" 2>/dev/null || echo 0)
    [ "$height" -ge 36 ] && break
    sleep 0.1
done
[ "$height" -ge 36 ] || fail "picture $height pixels high: not at paste size 36"

# The About window from the menu, by keyboard: the menu opens with its first
# item, "Save Picture…"; "Copy as Unicode Text" and "About" follow.
xdotool key alt+s
sleep 0.5
xdotool key Down Down Return
about=$(timeout 10 xdotool search --sync --all --pid "$pid" --name '^About$' | head -n 1)
[ -n "$about" ] || fail "no About window"
sleep 2.5 # the text block has slid into place
shot=$work/about.png
import -window "$about" "$shot"
read -r width height < <(identify -format '%w %h\n' "$shot")
[ "$width" = 305 ] && [ "$height" = 273 ] || fail "About window is $width x $height"
share() { convert "$shot" -fx "$1 ? 1 : 0" -format '%[fx:mean]' info:; }
red=$(share 'r > 0.8 && g < 0.3 && b < 0.3')
blue=$(share 'b > 0.35 && r < 0.8')
awk -v r="$red" -v b="$blue" 'BEGIN { exit !(r > 0.02 && b > 0.01) }' ||
    fail "About window drawn without its texts or picture (red $red, picture $blue)"
xdotool key Escape
for _ in $(seq 50); do
    xdotool search --all --pid "$pid" --onlyvisible --name '^About$' >/dev/null || break
    sleep 0.1
done
xdotool search --all --pid "$pid" --onlyvisible --name '^About$' >/dev/null && fail "About still open"

quit_program

# The same values again: every line as it was, the other programs' comment too.
cmp -s "$ini" "$work/before.ini" || fail "settings file after quitting: $(cat -A "$ini")"
echo "settings under X: the CLIPBOARD kept at start-up in both modes, composite mode and size 36 read, About drawn, file rewritten with other lines kept: ok"
