#!/usr/bin/env bash
# The program's own Top line under a real X server, as Qt draws the font on the
# xcb platform: a typed frame's rules each lie on the same pixel rows from end
# to end, read from a screenshot of the window, crisp (the main row at least
# 200 of 255 ink) and even (per column, the ink over the rule's rows within a
# quarter of its median).
# Usage: test_top_line_x11.sh PROGRAM
set -euo pipefail
program=$1
# xdotool reads the letters it types by the locale, which the caller may not
# set; C.UTF-8 is on every Debian system.
export LC_ALL=C.UTF-8
source "$(dirname "${BASH_SOURCE[0]}")/../app/x11_session.sh"
need import imagemagick

start_program
xdotool windowfocus --sync "$win"
# ⌖ | ⌀ .005 Ⓢ | 2 | 3 Ⓢ: xdotool types Latin-1 letters in lower case only.
frame=$(printf '\xc3\xab\xc3\xbb\xc3\xac\xc3\xa0\xc3\xb9\xc3\xae\xc3\xae\xc3\xb3\xc3\x9f\xc3\xac\xc3\xb0\xc3\xac\xc3\xb1\xc3\x9f\xc3\xad')
# xdotool types a character the keyboard lacks by mapping it to a spare key
# for a moment; on a busy machine the program may read the key after the
# mapping is gone. So the line is typed again, afresh, when it comes out wrong.
text=
for attempt in 1 2 3; do
    xdotool key --delay 80 ctrl+a BackSpace
    xdotool type --delay 80 "$frame"
    for _ in $(seq 50); do
        text=$(timeout 5 xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null || true)
        [ "$text" = "$frame" ] && break 2
        sleep 0.1
    done
    echo "attempt $attempt: the Top line holds '$text'"
done
[ "$text" = "$frame" ] || fail "the Top line holds '$text'"
shot=$work/top-line.png
import -window "$win" "$shot"
quit_program

/usr/bin/python3 - "$shot" <<'EOF' || fail "the frame's rules leave their rows (screenshot above)"
import statistics
import sys

from PIL import Image

image = Image.open(sys.argv[1]).convert("L")
w, h = image.size
px = image.load()
ink = lambda x, y: 255 - px[x, y]  # noqa: E731


def longest_run(y):
    best, start = (0, 0, 0), None
    for x in range(w + 1):
        if x < w and ink(x, y) >= 40:
            start = x if start is None else start
        elif start is not None:
            best = max(best, (x - start, start, x - 1))
            start = None
    return best


# The frame's rules: rows inked along the frame's length, longer than any
# glyph and shorter than the edit box around the line; the first such rows
# inside that box, and the next that start where they start.
runs = {y: longest_run(y) for y in range(h)}
rows = [y for y, (n, _, _) in runs.items() if 100 <= n <= 300]
bands = []
for y in rows:
    if bands and y == bands[-1][-1] + 1:
        bands[-1].append(y)
    else:
        bands.append([y])
# Only inside the Top line's edit box, whose edges are the longest rows
# around it: the pages' boxes and the buttons have edges of a frame's length too.
edges = [y for y, (n, _, _) in runs.items() if n > 300]
bands = [b for b in bands
         if any(0 < b[0] - y <= 40 for y in edges) and any(0 < y - b[-1] <= 40 for y in edges)]
bands = [b for b in bands if abs(runs[b[0]][1] - runs[bands[0][0]][1]) <= 3][:2] if bands else []
if len(bands) != 2:
    print(f"expected the top and the bottom rule, found rows {bands}")
    sys.exit(1)
x0 = min(runs[y][1] for y in bands[0]) + 3
x1 = max(runs[y][2] for y in bands[0]) - 3
failed = False
for name, band in zip(("top rule", "bottom rule"), bands):
    for y in band:
        typical = statistics.median(ink(x, y) for x in range(x0, x1 + 1))
        off = [x for x in range(x0, x1 + 1) if ink(x, y) < typical - 60]
        if off:
            print(f"{name}: row {y} holds less ink at x = {off[:8]}")
            failed = True
    main = max(band, key=lambda y: statistics.median(ink(x, y) for x in range(x0, x1 + 1)))
    # Leaving out columns where a stroke meets the rule (dividers, the frame's ends).
    inner = band[-1] + 1 if name == "top rule" else band[0] - 2
    kept = [x for x in range(x0, x1 + 1) if min(ink(x, inner), ink(x, inner + 1)) < 64]
    sums = [sum(ink(x, y) for y in band) for x in kept]
    spread = (max(sums) - min(sums)) / statistics.median(sums)
    main_ink = min(ink(x, main) for x in kept)
    print(f"{name}: rows {band[0]}-{band[-1]}, main row {main_ink},"
          f" column ink {min(sums)}-{max(sums)} ({spread:.0%})")
    # Crisp and even: the font's instructions put the rule on whole rows.
    if main_ink < 200 or spread > 0.25:
        print(f"{name}: not crisp and even (main row at least 200, spread at most 25 %)")
        failed = True
sys.exit(1 if failed else 0)
EOF
echo "the program's Top line under X: the frame's rules each on one set of rows: ok"
