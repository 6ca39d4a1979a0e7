#!/usr/bin/env bash
# What other programs can paste from the program itself under a real X server.
# Text mode: the Top line as text/plain and UTF8_STRING, and as text/html that
# LibreOffice reads into a document whose text uses the font "Sorvik", in
# language None (no spell checking).
# Composite mode at paste size 36, a frame with a composite symbol built from
# the keyboard: image/png and image/svg+xml, no text; the PNG holds the
# composite symbol's strokes and the line's text, where the SVG drawing,
# drawn by rsvg-convert, puts them; it is 8-bit grey, and the frame's rules
# are drawn lines (tests/app/check_rules.py).
# Usage: test_paste_formats_x11.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

clip() { timeout 5 xclip -selection clipboard -o "$@" 2>/dev/null || true; }

# Starts the program with the settings given (composite mode 0 or 1, canvas
# scale) and waits for its window.
start() {
    printf '[SorvikWizard]\nFontSize=36\nImageOnly=%s\n' "$1" >"$HOME/SorvikWizard.ini"
    QT_SCALE_FACTOR=${2:-1} start_program
    xdotool windowfocus --sync "$win"
}

# Waits until the CLIPBOARD offers target $1; the targets are in $targets.
offers() {
    for _ in $(seq 100); do
        targets=$(clip -t TARGETS)
        grep -qx "$1" <<<"$targets" && return 0
        sleep 0.1
    done
    fail "the clipboard does not offer $1: $targets"
}

# Text mode.
start 0
xdotool type --delay 30 'A1b'
for _ in $(seq 100); do
    [ "$(clip -t UTF8_STRING)" = 'A1b' ] && break
    sleep 0.1
done
offers text/html
for t in text/plain UTF8_STRING; do
    grep -qx "$t" <<<"$targets" || fail "no $t among: $targets"
    [ "$(clip -t "$t")" = 'A1b' ] || fail "$t holds '$(clip -t "$t")'"
done
grep -qx image/png <<<"$targets" && fail "a picture in text mode"
clip -t text/html >"$work/paste.html"
grep -q "font-family:'Sorvik';font-size:36pt\">A1b<" "$work/paste.html" ||
    fail "HTML: $(cat "$work/paste.html")"
quit_program

# LibreOffice reads the HTML as a document whose text is set in "Sorvik".
need soffice libreoffice-writer-nogui
need rsvg-convert librsvg2-bin
timeout 120 soffice -env:UserInstallation="file://$work/office" --headless \
    --convert-to odt --outdir "$work" "$work/paste.html" >/dev/null 2>&1 ||
    fail "LibreOffice did not convert the HTML"
/usr/bin/python3 - "$work/paste.odt" <<'PY' || fail "LibreOffice's document does not set the text in Sorvik"
import re, sys, zipfile
odt = zipfile.ZipFile(sys.argv[1])
content = odt.read("content.xml").decode()
styles = content + odt.read("styles.xml").decode()
# The paragraph or span that holds the text names a style whose font is Sorvik.
assert "A1b" in content, "text missing"
fonts = set(re.findall(r'style:font-name="([^"]*)"', styles)) | set(re.findall(r'fo:font-family="([^"]*)"', styles))
assert any(f.strip("'") == "Sorvik" for f in fonts), fonts
run = re.search(r'<text:(?:span|p)[^>]*text:style-name="([^"]*)"[^>]*>A1b<', content)
assert run, "no run holds the text"
style = re.search(r'<style:style style:name="%s"[^>]*>.*?</style:style>' % re.escape(run.group(1)), styles, re.S)
assert style and 'font-name="Sorvik"' in style.group(0) and 'fo:font-size="36pt"' in style.group(0), style and style.group(0)
# Language None: no spell checking of the symbols.
assert 'fo:language="zxx"' in style.group(0), style.group(0)
print("LibreOffice: the text run's style", run.group(1), "uses Sorvik at 36 pt, language None")
PY

# Composite mode, at canvas scale 1 and 2: Shift+Tab twice from the Top line
# (past the quick entry) reaches the Composite list, and Down picks its first
# symbol; thirteen steps back from the line is the Symbol list.
for scale in 1 2; do
    start 1 "$scale"
    xdotool key --delay 80 shift+Tab shift+Tab Down
    sleep 0.3
    xdotool key --delay 80 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab \
        shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Down
    sleep 0.3
    offers image/svg+xml
    grep -qx image/png <<<"$targets" || fail "no image/png among: $targets"
    for t in text/plain UTF8_STRING STRING text/html; do
        grep -qx "$t" <<<"$targets" && fail "text ($t) beside the picture"
    done
    clip -t image/png >"$work/picture.png"
    clip -t image/svg+xml >"$work/picture.svg"
    echo "scale $scale:"
    /usr/bin/python3 "$here/check_picture_parts.py" "$work/picture.png" "$work/picture.svg" \
        composite-symbol top-line frame-lines || fail "the picture read back at scale $scale"
    /usr/bin/python3 "$here/check_rules.py" "$work/picture.png" "$scale" ||
        fail "the frame's rules at scale $scale"
    quit_program
done
echo "paste formats under X: text, UTF8_STRING and HTML read by LibreOffice; PNG and SVG of a composite frame: ok"
