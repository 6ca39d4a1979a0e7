#!/usr/bin/env bash
# The program itself under a real X server: its window appears with its title,
# asks to stay on top at a fixed size, takes typing into the Top line at once
# and puts it on the CLIPBOARD for another program, keeps the keys in the line
# after "To Clipboard" and a list pick, and quits with Ctrl+Q.
# Usage: test_program_x11.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

start_program

xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "window not stay-on-top"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
[ -n "$min" ] && [ "$min" = "$max" ] || fail "window size not fixed: $hints"

# The Top line has the focus from the start: typing needs no click, and every
# key release publishes the Top line.
xdotool windowfocus --sync "$win"
xdotool type --delay 30 'A1b'
clipboard_holds 'A1b'

# "To Clipboard" (centred at 199, 257 in the 400 x 281 client area below the
# menu bar) hands the focus back to the line: typing goes on, Space included.
height=$(xdotool getwindowgeometry --shell "$win" | sed -n 's/^HEIGHT=//p')
xdotool mousemove --window "$win" 199 $((height - 24)) click 1
xdotool type --delay 30 'c d'
clipboard_holds 'A1bc d'

# Shift+Tab from the line walks the Tolerance page backwards: the quick entry,
# the third datum's modifier, then its letter. Picking "A" there from the
# list's pop-up rebuilds the line as a frame and hands the keys back to it.
xdotool key --delay 50 shift+Tab shift+Tab shift+Tab alt+Down
for _ in $(seq 100); do  # until the pop-up is mapped beside the window
    (($(xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null | wc -l) >= 2)) && break
    sleep 0.05
done
xdotool key --delay 50 Down Return
xdotool type --delay 30 'z'
clipboard_holds "$(printf '\xc3\xab\xc3\x80\xc3\xadz')"

quit_program
echo "program under X: window, stay-on-top, fixed size, typing at once to the clipboard, To Clipboard, Shift+Tab and a list pick, quit: ok"
