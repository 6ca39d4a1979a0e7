"""The welding symbols of the weld table drawn by `render --format png` and
`--format svg` (the SVG drawn again by rsvg-convert): each stands on one
continuous reference line, near black along its main row, and a dashed
identification line has its dashes evenly spaced. Each dimension stands where
the standards print it, measured against its side's symbol and the line: two
callouts differing in one character show where that character's ink lies,
one without the side's weld where the symbol's lies.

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


class Box:
    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    @property
    def cx(self):
        return (self.x0 + self.x1) / 2

    def __repr__(self):
        return f"x {self.x0}..{self.x1}, y {self.y0}..{self.y1}"


def difference(a, b):
    """Where two pictures of one size differ by more than a trace of ink."""
    assert a.size == b.size, (a.size, b.size)
    xs, ys = [], []
    w, h = a.size
    pa, pb = list(a.convert("L").getdata()), list(b.convert("L").getdata())
    for i, (u, v) in enumerate(zip(pa, pb)):
        if abs(u - v) > 60:
            xs.append(i % w)
            ys.append(i // w)
    return Box(min(xs), min(ys), max(xs), max(ys)) if xs else None


# Each dimension against its side's symbol: the callout, the callout with one
# character of the dimension changed, the callout without the side's weld
# (the symbol's ink is the difference), the side (arrow side below the line,
# other side above unless System A moves it) and where the dimension stands.
ASME = "weld Arrow (down-left) | | | "
PLACEMENTS = [
    ("groove angle, arrow side", ASME + "arrow side: V 3/8 (1/4) 45° root 2",
     ("45°", "54°"), ("arrow side: V", "arrow side:"), "below", "beyond"),
    ("root opening, arrow side", ASME + "arrow side: V 3/8 (1/4) 45° root 2",
     ("root 2", "root 3"), ("arrow side: V", "arrow side:"), "below", "inside"),
    ("size, arrow side", ASME + "arrow side: V 3/8 45° root 2",
     ("3/8", "3/9"), ("arrow side: V", "arrow side:"), "below", "left"),
    ("groove angle, other side", ASME + "other side: bevel 6 45°",
     ("45°", "54°"), ("other side: bevel", "other side:"), "above", "beyond"),
    ("other side's size beside its own symbol", ASME + "arrow side: fillet 5/16 2-6 | other side: fillet 6 50-100",
     ("fillet 6 ", "fillet 7 "), ("other side: fillet", "other side:"), "above", "left"),
    ("arrow side's size", ASME + "arrow side: fillet 5/16 2-6 | other side: fillet 6 50-100",
     ("5/16", "5/17"), ("arrow side: fillet", "arrow side:"), "below", "left"),
    ("arrow side's length-pitch", ASME + "arrow side: fillet 5/16 2-6 | other side: fillet 6 50-100",
     ("2-6", "3-6"), ("arrow side: fillet", "arrow side:"), "below", "right"),
    ("other side's length-pitch", ASME + "arrow side: fillet 5/16 2-6 | other side: fillet 6 50-100",
     ("50-100", "60-100"), ("other side: fillet", "other side:"), "above", "right"),
    ("plug's count", ASME + "arrow side: plug 1 pitch 6 count 4",
     ("count 4", "count 5"), ("arrow side: plug", "arrow side:"), "below", "beyond"),
    ("plug's pitch", ASME + "arrow side: plug 1 pitch 6 count 4",
     ("pitch 6", "pitch 7"), ("arrow side: plug", "arrow side:"), "below", "right"),
    ("ISO throat", ASME + "arrow side: fillet a5 3 × 50 (100) | other side: V s6 60°",
     ("a5", "a6"), ("arrow side: fillet", "arrow side:"), "below", "left"),
    ("ISO n × l (e)", ASME + "arrow side: fillet a5 3 × 50 (100) | other side: V s6 60°",
     ("3 ×", "4 ×"), ("arrow side: fillet", "arrow side:"), "below", "right"),
    ("ISO depth of preparation, other side", ASME + "arrow side: fillet a5 3 × 50 (100) | other side: V s6 60°",
     ("s6", "s7"), ("other side: V", "other side:"), "above", "left"),
    ("ISO groove angle, other side", ASME + "arrow side: fillet a5 3 × 50 (100) | other side: V s6 60°",
     ("60°", "75°"), ("other side: V", "other side:"), "above", "beyond"),
    ("System A: the other side's angle below the dashed line", ASME + "arrow side: fillet a5 | other side: V s6 60° | dashed below",
     ("60°", "75°"), ("other side: V", "other side:"), "below", "beyond"),
    ("System A: the other side's size below the dashed line", ASME + "arrow side: fillet a5 | other side: V s6 60° | dashed below",
     ("s6", "s7"), ("other side: V", "other side:"), "below", "left"),
]


def placement_problem(dimension, symbol, line_y, side, where, em):
    """Why `dimension` does not stand `where` its symbol says, or None."""
    if dimension is None or symbol is None:
        return "nothing drawn"
    off_line = dimension.y0 > line_y if side == "below" else dimension.y1 < line_y
    if not off_line:
        return f"not {side} the line (row {line_y})"
    over = min(dimension.x1, symbol.x1) - max(dimension.x0, symbol.x0)
    if where == "left":
        gap = symbol.x0 - dimension.x1
        return None if 0 < gap < em / 4 else f"not just left of the symbol ({gap} px)"
    if where == "right":
        gap = dimension.x0 - symbol.x1
        return None if 0 < gap < em / 3 else f"not just right of the symbol ({gap} px)"
    if over < 0 or abs(dimension.cx - symbol.cx) > (symbol.x1 - symbol.x0) / 2:
        return "not over the symbol's middle"
    if where == "beyond":
        beyond = dimension.y0 > symbol.y1 - 1 if side == "below" else dimension.y1 < symbol.y0 + 1
        return None if beyond else "not beyond the symbol, away from the line"
    inside = dimension.y0 >= symbol.y0 - 1 and dimension.y1 <= symbol.y1 + 1
    return None if inside else "not inside the symbol's height"


def check_placements(program, work):
    failures = []
    for size in (48, 24):
        for name, callout, (was, now), (weld, bare), side, where in PLACEMENTS:
            changed, without = callout.replace(was, now, 1), callout.replace(weld, bare, 1)
            pictures = {}
            for key, text in (("a", callout), ("b", changed), ("c", without)):
                for fmt in ("png", "svg"):
                    out = Path(work) / f"p{size}{key}.{fmt}"
                    subprocess.run([program, "render", "--format", fmt, "--size", str(size),
                                    "-o", str(out), text], check=True)
                    if fmt == "svg":
                        drawn = out.with_suffix(".svg.png")
                        subprocess.run(["rsvg-convert", "-b", "white", "-o", str(drawn),
                                        str(out)], check=True)
                        out = drawn
                    pictures[key, fmt] = Image.open(out)
            for fmt in ("png", "svg"):
                a, b, c = (pictures[k, fmt] for k in "abc")
                problem = placement_problem(difference(a, b), difference(a, c),
                                            line_row(rows(a)), side, where, size)
                if problem:
                    failures.append(f"{name} at {size} ({fmt}): {problem}")
    return failures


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
        failures += check_placements(program, work)
    for f in failures:
        print("FAIL:", f)
    print(f"{len(callouts)} welding symbols, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
