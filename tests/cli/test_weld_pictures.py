"""The welding symbols of the weld table drawn by `render --format png` and
`--format svg` (the SVG drawn again by rsvg-convert): each stands on one
continuous reference line, near black along its main row, and a dashed
identification line has its dashes evenly spaced.

Usage: test_weld_pictures.py SORVIK-WIZARD WELD_SYMBOLS.tsv"""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

# The program under a UTF-8 locale whatever the caller has (none, on a minimal
# system); C.UTF-8 is on every Debian system.
os.environ["LC_ALL"] = "C.UTF-8"

SIZE, SCALE = 36, 2


def runs(values, least):
    """(start, length) of each run of values at least `least`."""
    out, start = [], None
    for x, v in enumerate(values + [0]):
        if v >= least and start is None:
            start = x
        elif v < least and start is not None:
            out.append((start, x - start))
            start = None
    return out


def rows(image):
    g = image.convert("L")
    w, h = g.size
    data = list(g.getdata())
    return [[255 - v for v in data[y * w:(y + 1) * w]] for y in range(h)]


def line_row(ink):
    """The reference line's main row: the one with the longest dark run."""
    return max(range(len(ink)), key=lambda y: max((n for _, n in runs(ink[y], 128)), default=0))


def check_line(ink, name, near_black):
    y = line_row(ink)
    long_runs = [r for r in runs(ink[y], 128) if r[1] >= 2]
    if len(long_runs) != 1:
        return f"{name}: the line's row {y} breaks into {long_runs}"
    start, length = long_runs[0]
    if near_black and min(ink[y][start + 2:start + length - 2]) < 200:
        return f"{name}: the line's main row {y} is not near black all along"
    return None


def check_dashes(ink, name, line_y):
    """The dashed line: a row beside the line with at least four dashes of
    one length (within a pixel, letters' strokes of other widths left aside)
    following each other at one period, or a whole number of periods where a
    weld stands on the line, each step within a pixel."""
    for y in range(len(ink)):
        if abs(y - line_y) < 4:
            continue
        found = [r for r in runs(ink[y], 128) if 3 <= r[1] <= 20]
        if len(found) < 4:
            continue
        lengths = sorted(n for _, n in found)
        usual = lengths[len(lengths) // 2]
        dashes = [r for r in found if abs(r[1] - usual) <= 1]
        steps = sorted(b[0] - a[0] for a, b in zip(dashes, dashes[1:]))
        if len(dashes) < 4:
            continue
        period = steps[len(steps) // 2]
        if period > usual and all(abs(st - round(st / period) * period) <= 1 for st in steps):
            return None
    return f"{name}: no evenly dashed row beside the line"


def main():
    program, table = sys.argv[1], Path(sys.argv[2])
    failures = []
    callouts = [ln.split("\t")[0] for ln in table.read_text(encoding="utf-8").splitlines()
                if ln and not ln.startswith("#")]
    with tempfile.TemporaryDirectory() as work:
        for n, callout in enumerate(callouts):
            # The tail text stands beyond the tail's fork, off the line.
            bare = re.sub(r"\|\s*tail [^|]*", "", callout).rstrip(" |")
            png, svg, drawn = (Path(work) / f"{n}.{ext}" for ext in ("png", "svg", "svg.png"))
            for fmt, out in (("png", png), ("svg", svg)):
                subprocess.run([program, "render", "--format", fmt, "--size", str(SIZE),
                                "--scale", str(SCALE), "-o", str(out), bare], check=True)
            subprocess.run(["rsvg-convert", "-b", "white", "--dpi-x", str(72 * SCALE), "--dpi-y",
                            str(72 * SCALE), "-o", str(drawn), str(svg)], check=True)
            for picture, near_black in ((png, True), (drawn, False)):
                with Image.open(picture) as image:
                    ink = rows(image)
                problem = check_line(ink, f"{callout} ({picture.suffix})", near_black)
                if not problem and "dashed" in callout:
                    problem = check_dashes(ink, callout, line_row(ink))
                if problem:
                    failures.append(problem)
    for f in failures:
        print("FAIL:", f)
    print(f"{len(callouts)} welding symbols, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
