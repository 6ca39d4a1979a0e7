#!/usr/bin/env bash
# The text form through the program itself under a real X server: a callout
# typed into the quick entry reaches the CLIPBOARD as the frame the lists
# would build, and Copy as Unicode Text (Ctrl+Shift+C) puts the Unicode pipe
# text there for another program, also when pressed in a line, whose key
# releases otherwise publish the line.
# Usage: test_text_form_x11.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

start_program
xdotool windowfocus --sync "$win"

# Shift+Tab from the Top line reaches the quick entry, the last control of the page.
xdotool key --delay 50 shift+Tab
xdotool type --delay 20 'pos dia .005 M | A | B M'
xdotool key --delay 50 Return
# The worked frame in the font's code points: ⌖ ⌀.005Ⓜ | A | BⓂ, framed.
worked=$(printf '\xc3\xab\xc3\xbb\xc3\xac\xc3\xa0\xc3\xb9\xc3\xae\xc3\xae\xc3\xb3\xc3\x9e\xc3\xac\xc3\x80\xc3\xac\xc3\x81\xc3\x9e\xc3\xad')
clipboard_holds "$worked"

unicode='|⌖|⌀.005Ⓜ|A|BⓂ|'
xdotool key --delay 50 ctrl+shift+c
clipboard_holds "$unicode"

# Tab on to the Top line (which selects its text: End drops the selection):
# there every key's release publishes, but not the releases of the shortcut's keys.
xdotool key --delay 50 Tab End
xdotool type --delay 30 'x'
clipboard_holds "${worked}x"
xdotool key --delay 50 ctrl+shift+c
clipboard_holds "$unicode"
sleep 0.5
clipboard_holds "$unicode"
# The next key in the line publishes it again.
xdotool key --delay 50 End
clipboard_holds "${worked}x"

quit_program
echo "text form under X: quick entry to the clipboard, Copy as Unicode Text from the entry and from a line: ok"
