"""The symbols beside a frame as the command line draws them, PNG and SVG (the
SVG drawn by rsvg-convert): every box and circle closed, its text centred in
each part, and the lines joined from several glyphs without a lighter seam.
Usage: test_companion_pictures.py SORVIK_WIZARD"""
import os
import subprocess
import sys
import tempfile
import unittest
from collections import deque
from pathlib import Path

from PIL import Image

# The program under a UTF-8 locale whatever the caller has (none, on a minimal
# system); C.UTF-8 is on every Debian system.
os.environ["LC_ALL"] = "C.UTF-8"

PROGRAM = None

# name, callout, shape: "box" (a basic dimension), "leader" (a datum feature
# symbol), "circle" (a datum target: two halves), "point" (a target point's
# cross led to the circle), "movable" (the circle coming to a point), "sized" (a
# circle whose size stands right of it on a leader), "surface".
EXAMPLES = [
    ("datum_a", "datum A", "leader"),
    ("datum_c_open", "datum C open", "leader"),
    ("datum_m", "datum M", "leader"),
    ("datum_aa", "datum AA", "leader"),
    ("datum_w_open", "datum W open", "leader"),
    ("target_a1", "target A1", "circle"),
    ("target_a1_dia6", "target A1 dia 6", "circle"),
    ("target_b2_dia12_5", "target B2 dia 12.5", "sized"),
    ("target_c3_area", "target C3 10x20", "sized"),
    ("target_a12_wide", "target A12 dia 125.5", "sized"),
    ("target_aa12_label", "target AA12 dia 6", "circle"),
    ("target_d4_area", "target D4 5x5", "circle"),
    ("target_b10", "target B10 dia 3", "circle"),
    ("target_a1_point", "target A1 point", "point"),
    ("target_a1_movable", "target A1 dia 6 movable", "movable"),
    ("target_b2_point_movable", "target B2 point movable", "point"),
    ("basic_25_4", "basic 25.4", "box"),
    ("basic_inch", "basic .750", "box"),
    ("basic_comma", "basic 12,5", "box"),
    ("basic_angle", "basic 30°", "box"),
    ("basic_dia", "basic dia 40", "box"),
    ("basic_1", "basic 1", "box"),
    ("basic_long", "basic 1234.567", "box"),
    ("surface_ra", "surface removal Ra 0.8 lay ⊥", "surface"),
    ("surface_limits", "surface removal U Rz 6.3 L Rz 1.6", "surface"),
    ("surface_method", "surface Ra 3.2 max Rz 12.5 min ground", "surface"),
    ("surface_uin", "surface removal Ra 32 uin", "surface"),
    ("surface_prohibited", "surface no-removal Rz 25 all-around", "surface"),
    ("surface_allowance", "surface removal Ra 1.6 allowance 3 lay M", "surface"),
    ("surface_waviness", "surface removal Wt 10 lay C turned", "surface"),
    ("surface_rsk", "surface Rsk 0.5 lay X milled", "surface"),
]

INK = 128


class Picture:
    def __init__(self, image):
        image = image.convert("LA") if image.mode in ("RGBA", "LA", "P") else image.convert("L")
        if image.mode == "LA":  # rsvg-convert: transparent ground
            white = Image.new("L", image.size, 255)
            white.paste(image.convert("L"), mask=image.getchannel("A"))
            image = white
        self.w, self.h = image.size
        self.dark = [255 - v for v in image.getdata()]

    def ink(self, x, y):
        return self.dark[y * self.w + x] >= INK

    def bbox(self):
        xs = [i % self.w for i, d in enumerate(self.dark) if d >= INK]
        ys = [i // self.w for i, d in enumerate(self.dark) if d >= INK]
        return min(xs), min(ys), max(xs), max(ys)

    def regions(self):
        """Connected areas of ground not reached from the picture's edge,
        largest first, each a set of (x, y)."""
        seen = [False] * (self.w * self.h)
        out = []

        def fill(x0, y0):
            area, todo = set(), deque([(x0, y0)])
            seen[y0 * self.w + x0] = True
            while todo:
                x, y = todo.popleft()
                area.add((x, y))
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < self.w and 0 <= ny < self.h and not seen[ny * self.w + nx] \
                            and not self.ink(nx, ny):
                        seen[ny * self.w + nx] = True
                        todo.append((nx, ny))
            return area

        edge = set()
        for x in range(self.w):
            for y in (0, self.h - 1):
                if not self.ink(x, y) and not seen[y * self.w + x]:
                    edge |= fill(x, y)
        for y in range(self.h):
            for x in (0, self.w - 1):
                if not self.ink(x, y) and not seen[y * self.w + x]:
                    edge |= fill(x, y)
        for y in range(self.h):
            for x in range(self.w):
                if not seen[y * self.w + x] and not self.ink(x, y):
                    out.append(fill(x, y))
        return sorted(out, key=len, reverse=True)

    def text_offset(self, region):
        """How far the ink between the region's ends, row by row, lies from
        the region's middle, as a share of its width."""
        rows = {}
        for x, y in region:
            lo, hi = rows.get(y, (x, x))
            rows[y] = (min(lo, x), max(hi, x))
        left = min(lo for lo, _ in rows.values())
        right = max(hi for _, hi in rows.values())
        text = [x for y, (lo, hi) in rows.items() for x in range(lo + 1, hi) if self.ink(x, y)]
        if not text:
            return None
        return ((min(text) + max(text)) / 2 - (left + right) / 2) / (right - left)

    def longest_line(self):
        """The longest run of ink along a row: (its length, its lightest pixel
        away from its ends as a share of its median)."""
        best = (0, 0, 0)
        for y in range(self.h):
            x = 0
            while x < self.w:
                if self.dark[y * self.w + x] >= INK:
                    start = x
                    while x < self.w and self.dark[y * self.w + x] >= INK:
                        x += 1
                    if x - start > best[0]:
                        best = (x - start, start, y)
                else:
                    x += 1
        length, start, y = best
        run = sorted(self.dark[y * self.w + start + 3: y * self.w + start + length - 3])
        return length, run[0] / run[len(run) // 2]


def draw_all(folder, fmt):
    batch = Path(folder) / "callouts.txt"
    batch.write_text("".join(f"{name}\t{callout}\n" for name, callout, _ in EXAMPLES),
                     encoding="utf-8")
    out = Path(folder) / fmt
    subprocess.run([PROGRAM, "render", "--batch", str(batch), "--outdir", str(out), "--format",
                    fmt, "--size", "48", "--scale", "2"], check=True)
    pictures = {}
    for name, _, _ in EXAMPLES:
        if fmt == "png":
            pictures[name] = Picture(Image.open(out / f"{name}.png"))
        else:
            png = out / f"{name}.svg.png"
            subprocess.run(["rsvg-convert", "-z", "2", "-o", str(png), str(out / f"{name}.svg")],
                           check=True, timeout=60)
            pictures[name] = Picture(Image.open(png))
    return pictures


class CompanionPictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.pictures = {fmt: draw_all(cls.folder.name, fmt) for fmt in ("png", "svg")}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_shapes_close_around_centred_text(self):
        for fmt, pictures in self.pictures.items():
            for name, callout, shape in EXAMPLES:
                if shape == "surface":
                    continue
                with self.subTest(fmt=fmt, callout=callout):
                    p = pictures[name]
                    x0, y0, x1, y1 = p.bbox()
                    regions = p.regions()
                    # A letter's counter is small; the box's or a half
                    # circle's inside is most of the shape.
                    inside = [r for r in regions if len(r) >= 0.3 * len(regions[0])] \
                        if regions else []
                    halves = shape in ("circle", "point", "movable", "sized")
                    self.assertEqual(len(inside), 2 if halves else 1)
                    least = 0.15 if shape in ("leader", "point") else 0.3
                    # A circle's box is its diameter squared, whatever stands beside it.
                    width = y1 - y0 if halves else x1 - x0
                    self.assertGreater(sum(map(len, inside)), least * width * (y1 - y0))
                    if shape == "sized":
                        # The upper half is empty; the size stands right of the circle.
                        upper = min(inside, key=lambda r: min(y for _, y in r))
                        self.assertIsNone(p.text_offset(upper))
                        self.assertGreater(x1 - x0, 1.8 * (y1 - y0))
                    # A pointed half is wider than the round circle its text is centred in.
                    for region in [] if shape in ("point", "movable") else inside:
                        offset = p.text_offset(region)
                        if offset is not None:
                            self.assertLess(abs(offset), 0.05)

    def test_lines_join_without_seams(self):
        for fmt, pictures in self.pictures.items():
            for name, callout, shape in EXAMPLES:
                with self.subTest(fmt=fmt, callout=callout):
                    p = pictures[name]
                    length, lightest = p.longest_line()
                    x0, y0, x1, y1 = p.bbox()
                    if shape in ("circle", "point", "movable", "sized"):
                        self.assertGreater(length, 0.9 * (y1 - y0))  # the diameter
                    elif shape in ("box", "surface"):
                        self.assertGreater(length, 0.4 * (x1 - x0))
                    self.assertGreater(lightest, 0.8)


def components(picture):
    """Connected areas of ink, 8-connected, each as its bounding box
    (x0, y0, x1, y1), largest area of ink first."""
    seen = [False] * (picture.w * picture.h)
    out = []
    for start in range(picture.w * picture.h):
        if seen[start] or picture.dark[start] < INK:
            continue
        seen[start] = True
        todo, box, count = [start], [picture.w, picture.h, 0, 0], 0
        while todo:
            i = todo.pop()
            x, y = i % picture.w, i // picture.w
            box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
            count += 1
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    j = ny * picture.w + nx
                    if 0 <= nx < picture.w and 0 <= ny < picture.h and not seen[j] \
                            and picture.dark[j] >= INK:
                        seen[j] = True
                        todo.append(j)
        out.append((count, tuple(box)))
    return [box for _, box in sorted(out, reverse=True)]


def character_height(picture):
    """The tallest character's ink height in pixels: every connected area but
    the largest (the frame, the circle or the symbol) is a character or a
    sign beside the text."""
    return max(y1 - y0 + 1 for x0, y0, x1, y1 in components(picture)[1:])


# A frame's digits against a datum target's and a surface texture's text: the
# straightness sign is a flat line, so the tallest character of each is a digit
# or a capital, and the lay sign is no taller than a capital.
MEASURED = [("frame", "str 0.8 | A"), ("target", "target A1 dia 8"),
            ("surface", "surface removal Ra 0.8 Rz 6.3 lay ⊥")]


def draw_measured(folder, fmt, size):
    batch = Path(folder) / f"measured{size}.txt"
    batch.write_text("".join(f"{name}\t{callout}\n" for name, callout in MEASURED),
                     encoding="utf-8")
    out = Path(folder) / f"measured{size}{fmt}"
    subprocess.run([PROGRAM, "render", "--batch", str(batch), "--outdir", str(out), "--format",
                    fmt, "--size", str(size)], check=True)
    pictures = {}
    for name, _ in MEASURED:
        if fmt == "png":
            pictures[name] = Picture(Image.open(out / f"{name}.png"))
        else:
            png = out / f"{name}.svg.png"
            subprocess.run(["rsvg-convert", "-o", str(png), str(out / f"{name}.svg")],
                           check=True, timeout=60)
            pictures[name] = Picture(Image.open(png))
    return pictures


class LetterHeight(unittest.TestCase):
    """The text of a datum target and of a surface texture symbol is written at
    the drawing's letter height, as a frame's is: at least 0.8 of a frame's
    digit height at the same paste size, in the PNG and in the SVG; and the
    picture holds the whole symbol, however far it reaches beyond the line."""

    def test_text_as_tall_as_a_frame_and_nothing_cut(self):
        with tempfile.TemporaryDirectory() as folder:
            for size in (24, 48):
                for fmt in ("png", "svg"):
                    pictures = draw_measured(folder, fmt, size)
                    frame = character_height(pictures["frame"])
                    self.assertGreater(frame, 0.5 * size)  # the digits were found
                    for name in ("target", "surface"):
                        with self.subTest(size=size, fmt=fmt, symbol=name):
                            p = pictures[name]
                            ratio = character_height(p) / frame
                            print(f"size {size} {fmt} {name}: {character_height(p)} px "
                                  f"against the frame's {frame} px ({ratio:.2f})")
                            self.assertGreaterEqual(ratio, 0.8)
                            x0, y0, x1, y1 = p.bbox()
                            self.assertTrue(x0 > 0 and y0 > 0 and x1 < p.w - 1 and y1 < p.h - 1,
                                            f"ink at the picture's edge: {(x0, y0, x1, y1)} "
                                            f"in {p.w} x {p.h}")


    def test_lay_sign_at_the_foot_of_the_long_leg(self):
        with tempfile.TemporaryDirectory() as folder:
            for fmt in ("png", "svg"):
                with self.subTest(fmt=fmt):
                    p = draw_measured(folder, fmt, 48)["surface"]
                    boxes = components(p)
                    symbol = boxes[0]
                    start, _ = bar_start(p)
                    # Left of where the bar starts only the lay sign stands, its
                    # foot level with the symbol's.
                    left = [b for b in boxes[1:] if b[2] < start]
                    self.assertEqual(len(left), 1)
                    self.assertGreater(left[0][0], symbol[0])
                    self.assertLessEqual(symbol[3] - left[0][3], 2)


def bar_start(picture):
    """Where the longest run of ink along a row starts, and its row."""
    best = (0, 0, 0)
    for y in range(picture.h):
        x = 0
        while x < picture.w:
            if picture.dark[y * picture.w + x] >= INK:
                begin = x
                while x < picture.w and picture.dark[y * picture.w + x] >= INK:
                    x += 1
                best = max(best, (x - begin, begin, y))
            else:
                x += 1
    return best[1], best[2]


class CompanionCommands(unittest.TestCase):
    """check and the text formats take the symbols beside a frame too."""

    def run_program(self, *args):
        return subprocess.run([PROGRAM, *args], capture_output=True, text=True, timeout=60)

    def test_check_rates_by_standard(self):
        cases = [
            ("asme", "surface removal Ra 32 uin", 0, ""),
            ("iso", "surface removal Ra 32 uin", 1,
             "error: ISO gives surface texture values in micrometres, not microinches. "
             "[surface.microinch]\n"),
            ("asme", "surface removal 63", 0,
             "note: The value has no parameter: ISO requires its name (Ra 0.8); ASME Y14.36 "
             "reads a bare value as Ra. [surface.value-without-parameter]\n"),
            ("iso", "target 2", 1,
             "error: A datum target's number needs its datum letter before it (A1). "
             "[target.letter-missing]\n"),
            ("asme", "datum Q", 1,
             "error: I, O and Q are not used as datum letters. [datum.letter]\n"),
        ]
        for standard, callout, status, output in cases:
            with self.subTest(standard=standard, callout=callout):
                r = self.run_program("check", "--standard", standard, callout)
                self.assertEqual((r.returncode, r.stdout), (status, output))

    def test_words_and_json(self):
        r = self.run_program("render", "--format", "unicode", "SURFACE Ra 0.8 removal lay perp")
        self.assertEqual(r.stdout, "surface removal Ra 0.8 lay ⊥\n")
        r = self.run_program("render", "--format", "json", "target B2 ⌀12.5")
        self.assertIn('"kind": "datum target"', r.stdout)
        self.assertIn('"text": "target B2 dia 12.5"', r.stdout)
        r = self.run_program("render", "--format", "text", "basic 25.4")
        self.assertEqual(r.stdout, "\u00eb\u00f0\u00f3\u00f9\u00f2\u00ed\n")

    def test_unreadable_callout_is_refused(self):
        r = self.run_program("render", "--format", "svg", "target A1 six")
        self.assertEqual(r.returncode, 2)
        self.assertIn("“six” is not a target size (6, or 10x20 for an area) at column 11",
                      r.stderr)
        self.assertEqual(r.stdout, "")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
