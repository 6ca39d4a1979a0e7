"""Checks of the built Sorvik font files against the code map manifest.

usage: test_font_files.py BIN_DIR MANIFEST.json GENERATOR.py
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.pointInsidePen import PointInsidePen
from fontTools.pens.statisticsPen import StatisticsPen
from fontTools.ttLib import TTFont

BIN_DIR, MANIFEST, GENERATOR = sys.argv[1:4]
FILES = {"sorvik.ttf": 0, "sorvikn.ttf": 2}
NAME_IDS = (0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 13, 14)
WINDOWS = (3, 1, 0x409)
MACINTOSH = (1, 0, 0)
RESERVED = range(0x03AB, 0x03AF)

TOP_BAND, BOTTOM_BAND = (1683, 1747), (-298, -235)
LINE_BAND = (793, 1022)
FRAMED_FAMILIES = {
    "Framed characteristics", "Framed modifiers", "Framed digits", "Framed number signs",
    "Framed diameter and square", "Framed datum letters", "Framed brackets",
    "Other framed signs", "Empty compartment",
}
FREE_FAMILIES = {
    "Free-standing characteristics", "Free-standing modifiers",
    "Free-standing dimensioning signs", "Free-standing other shapes", "Units", "Surface texture",
}
TALL_FAMILIES = {
    "Datum target at letter height", "Datum target text, upper half",
    "Datum target text, lower half", "Surface texture at letter height",
    "Surface texture text, first row", "Surface texture text, second row",
    "Surface texture text, above the bar",
}
WELD_FAMILIES = {"Weld types", "Weld text, above", "Weld text, below", "Weld space"}
# The weld glyphs that carry the line beside those: the weld symbol's place,
# the dashed line's pieces, the dimensions' letters and signs.
LINE_FAMILIES = {"Weld symbol places", "Weld dimensions, above", "Weld dimensions, below",
                 "Weld all-around arrows, left", "Weld all-around arrows, right"}

with open(MANIFEST, encoding="utf-8") as f:
    GLYPHS = json.load(f)["glyphs"]

sys.path.insert(0, os.path.dirname(os.path.abspath(GENERATOR)))
from sorvikfont import build  # noqa: E402


def by_family(families):
    return [g for g in GLYPHS if g["family"] in families]


def load(name):
    return TTFont(os.path.join(BIN_DIR, name))


class Outlines:
    """Point-in-glyph and bounds queries on one font."""

    def __init__(self, font):
        self.font = font
        self.cmap = font.getBestCmap()
        self.glyphset = font.getGlyphSet()

    def name(self, code):
        return self.cmap[code]

    def advance(self, code):
        return self.font["hmtx"][self.name(code)][0]

    def inside(self, code, x, y):
        pen = PointInsidePen(self.glyphset, (x, y))
        self.glyphset[self.name(code)].draw(pen)
        return pen.getResult()

    def contour_bounds(self, code):
        """Bounds of each contour of the glyph."""
        glyph = self.font["glyf"][self.name(code)]
        coords, ends = glyph.getCoordinates(self.font["glyf"])[0:2]
        out, start = [], 0
        for end in ends:
            xs = [p[0] for p in coords[start:end + 1]]
            ys = [p[1] for p in coords[start:end + 1]]
            out.append((min(xs), min(ys), max(xs), max(ys)))
            start = end + 1
        return out

    def bounds(self, code):
        pen = BoundsPen(self.glyphset)
        self.glyphset[self.name(code)].draw(pen)
        return pen.bounds


class FontFiles(unittest.TestCase):
    def test_sanitizer_accepts_both(self):
        for name in FILES:
            r = subprocess.run(["ots-sanitize", os.path.join(BIN_DIR, name)],
                               capture_output=True, text=True)
            self.assertEqual(r.returncode, 0, f"{name}: {r.stdout}{r.stderr}")

    def test_fontconfig_sees_family_sorvik(self):
        for name in FILES:
            out = subprocess.run(["fc-scan", "--format", "%{family}|%{style}",
                                  os.path.join(BIN_DIR, name)],
                                 capture_output=True, text=True, check=True).stdout
            self.assertEqual(out, "Sorvik|Regular", name)

    def test_files_differ_only_in_embedding_permission(self):
        fonts = {name: load(name) for name in FILES}
        for name, fs_type in FILES.items():
            self.assertEqual(fonts[name]["OS/2"].fsType, fs_type, name)
        a, b = fonts.values()
        self.assertEqual(sorted(a.keys()), sorted(b.keys()))
        for tag in a.keys():
            if tag in ("GlyphOrder", "head", "OS/2"):
                continue
            self.assertEqual(a.getTableData(tag), b.getTableData(tag), tag)
        b["OS/2"].fsType = a["OS/2"].fsType
        self.assertEqual(a.getTableData("OS/2"), b.getTableData("OS/2"))

    def test_header_tables(self):
        font = load("sorvik.ttf")
        self.assertEqual(font["head"].unitsPerEm, 2000)
        self.assertGreaterEqual(font["OS/2"].version, 3)
        self.assertGreaterEqual(len(font.getTableData("OS/2")), 96)
        self.assertEqual(font["head"].created, font["head"].modified)

    def test_name_records(self):
        name = load("sorvik.ttf")["name"]
        for platform in (WINDOWS, MACINTOSH):
            for name_id in NAME_IDS:
                rec = name.getName(name_id, *platform)
                self.assertIsNotNone(rec, f"name {name_id} on {platform}")
                if platform == MACINTOSH:
                    self.assertLess(len(rec.toBytes()), 64, f"name {name_id}")
                    self.assertTrue(rec.toBytes().isascii(), f"name {name_id}")
            get = lambda i: name.getName(i, *platform).toUnicode()  # noqa: E731
            self.assertEqual((get(1), get(2), get(5)), ("Sorvik", "Regular", "Version 1.000"))
            self.assertIn("Open Font License", get(13))
            self.assertIn("1.1", get(13))
            self.assertTrue(get(14).startswith("https://"))

    def test_vertical_metrics_hold_every_glyph(self):
        # All but the datum target and surface texture drawn at letter height,
        # which reach beyond the frames' line box (the picture measures them).
        font = load("sorvik.ttf")
        glyf, hhea, os2 = font["glyf"], font["hhea"], font["OS/2"]
        tall = {build.glyph_name(g["code"]) for g in by_family(TALL_FAMILIES)}
        boxed = [n for n in font.getGlyphOrder() if n not in tall]
        y_max = max(getattr(glyf[n], "yMax", 0) for n in boxed)
        y_min = min(getattr(glyf[n], "yMin", 0) for n in boxed)
        for ascent, descent in ((hhea.ascent, -hhea.descent),
                                (os2.usWinAscent, os2.usWinDescent),
                                (os2.sTypoAscender, -os2.sTypoDescender)):
            self.assertGreaterEqual(ascent, y_max)
            self.assertGreaterEqual(descent, -y_min)

    def test_line_box_stacks_composite_lines_on_one_rule(self):
        # The composite picture puts the Bottom line 0.845 line boxes below the
        # Top line: that step must equal the distance between the rule bands.
        font = load("sorvik.ttf")
        hhea, os2 = font["hhea"], font["OS/2"]
        metrics = {(hhea.ascent, -hhea.descent, hhea.lineGap),
                   (os2.sTypoAscender, -os2.sTypoDescender, os2.sTypoLineGap),
                   (os2.usWinAscent, os2.usWinDescent, 0)}
        self.assertEqual(len(metrics), 1, metrics)
        ascent, descent, _ = metrics.pop()
        rule_step = (sum(TOP_BAND) - sum(BOTTOM_BAND)) / 2
        self.assertLessEqual(abs(0.845 * (ascent + descent) - rule_step), 1)
        # The frame lines, (1/0.89 - 1)/2 line boxes inside the lines' outer
        # edges, fall on or against the outer rules.
        inset = (1 / 0.89 - 1) / 2 * (ascent + descent)
        upper_line, lower_line = ascent - inset, ascent - (ascent + descent - inset)
        pen_half = 14  # the frame line's half width at the largest paste size, in font units
        self.assertLessEqual(upper_line, TOP_BAND[1] + pen_half)
        self.assertGreaterEqual(upper_line, TOP_BAND[0] - pen_half)
        self.assertLessEqual(lower_line, BOTTOM_BAND[1] + pen_half)
        self.assertGreaterEqual(lower_line, BOTTOM_BAND[0] - pen_half)

    def test_type_details(self):
        font = load("sorvik.ttf")
        os2, maxp = font["OS/2"], font["maxp"]
        if "prep" in font:
            self.assertGreaterEqual(maxp.maxStackElements, 1)
        self.assertGreater(os2.yStrikeoutSize, 0)
        self.assertGreater(os2.yStrikeoutPosition, 0)
        self.assertLess(os2.yStrikeoutPosition, os2.sTypoAscender)
        for size in (os2.ySubscriptXSize, os2.ySubscriptYSize, os2.ySuperscriptXSize,
                     os2.ySuperscriptYSize):
            self.assertTrue(0 < size < 2000, size)
        self.assertGreater(os2.ySubscriptYOffset, 0)  # below the baseline
        self.assertGreater(os2.ySuperscriptYOffset, 0)
        self.assertEqual(os2.panose.bFamilyType, 5)  # Latin symbol

    def test_build_is_reproducible(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            env = dict(os.environ, SOURCE_DATE_EPOCH="1700000000")
            for out in (a, b):
                subprocess.run([sys.executable, "-B", GENERATOR, MANIFEST, out], env=env,
                               check=True)
            for name in FILES:
                with open(os.path.join(a, name), "rb") as fa, open(os.path.join(b, name), "rb") as fb:
                    self.assertEqual(fa.read(), fb.read(), name)
            stamp = TTFont(os.path.join(a, "sorvik.ttf"))["head"].created
            self.assertEqual(stamp, 1700000000 + 2082844800)  # seconds since 1904


class Coverage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = load("sorvik.ttf")
        cls.cmap = cls.font.getBestCmap()

    def has_outline(self, code):
        glyph = self.font["glyf"][self.cmap[code]]
        return glyph.numberOfContours != 0

    def test_every_listed_code_point_is_drawn(self):
        for g in GLYPHS:
            code = g["code"]
            with self.subTest(code=f"U+{code:04X}", meaning=g["meaning"]):
                if g["outline"]:
                    self.assertIn(code, self.cmap)
                    # A blank half column only spaces the text set over it.
                    blank = g["meaning"].startswith("blank ")
                    self.assertEqual(self.has_outline(code), not blank)
                else:
                    self.assertFalse(code in self.cmap and self.has_outline(code))

    def test_reserved_code_points_are_blank(self):
        for code in RESERVED:
            self.assertFalse(code in self.cmap and self.has_outline(code), f"U+{code:04X}")

    def test_nothing_beyond_ascii_that_is_not_listed(self):
        listed = {g["code"] for g in GLYPHS}
        extra = sorted(c for c in self.cmap if c > 0x7E and c not in listed)
        self.assertEqual(extra, [], [f"U+{c:04X}" for c in extra])

    def test_printable_ascii_is_drawn_and_space_is_blank(self):
        for code in range(0x21, 0x7F):
            self.assertIn(code, self.cmap, chr(code))
            self.assertTrue(self.has_outline(code), chr(code))
        self.assertIn(0x20, self.cmap)
        self.assertFalse(self.has_outline(0x20))
        self.assertGreater(self.font["hmtx"][self.cmap[0x20]][0], 0)


def listed_code(family, meaning):
    return next(g["code"] for g in GLYPHS if (g["family"], g["meaning"]) == (family, meaning))


class DrawnByMeaning(unittest.TestCase):
    """The generator draws each code point by the family and meaning the code
    map gives it, so a code map that moves a meaning moves its drawing."""

    def manifest(self, change):
        with open(MANIFEST, encoding="utf-8") as f:
            manifest = json.load(f)
        for g in manifest["glyphs"]:
            change(g)
        return manifest

    def test_swapped_code_points_swap_their_drawings(self):
        fam = "Framed characteristics"
        parallelism = listed_code(fam, "parallelism")
        flatness = listed_code(fam, "flatness")

        def swap(g):
            if g["family"] == fam and g["code"] in (parallelism, flatness):
                g["code"] = parallelism + flatness - g["code"]

        swapped = build.build(self.manifest(swap))
        shipped = load("sorvik.ttf")
        cmap = shipped.getBestCmap()

        def data(font, code):
            return font["glyf"][font.getBestCmap()[code]].compile(font["glyf"])

        self.assertNotEqual(data(shipped, parallelism), data(shipped, flatness))
        for code, other in ((parallelism, flatness), (flatness, parallelism)):
            self.assertEqual(data(swapped, code), data(shipped, other), f"U+{code:04X}")
            self.assertEqual(swapped["hmtx"][cmap[code]], shipped["hmtx"][cmap[other]])

    def test_build_names_meanings_without_drawing_and_drawings_without_code(self):
        def rename(g):
            if (g["family"], g["meaning"]) == ("Weld types", "V-groove weld, arrow side"):
                g["meaning"] = "V-groove weld, under the line"

        code = listed_code("Weld types", "V-groove weld, arrow side")
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "codemap.json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump(self.manifest(rename), f)
            r = subprocess.run([sys.executable, "-B", GENERATOR, path, tmp],
                               capture_output=True, text=True)
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn(
                f"U+{code:04X} (Weld types: V-groove weld, under the line) has no drawing",
                r.stderr)
            self.assertIn("Weld types: V-groove weld, arrow side is drawn but has no code point",
                          r.stderr)
            self.assertEqual(sorted(os.listdir(tmp)), ["codemap.json"])


class Geometry(unittest.TestCase):
    """Where the rules and the reference line lie, in font units."""

    @classmethod
    def setUpClass(cls):
        cls.o = Outlines(load("sorvik.ttf"))

    def assert_band_covered(self, code, band, x0, x1):
        y = (band[0] + band[1]) / 2
        gaps = [x for x in range(int(x0), int(x1) + 1, 10) if not self.o.inside(code, x, y)]
        self.assertEqual(gaps, [], f"U+{code:04X}: no ink at y={y} for these x")

    def test_framed_glyphs_carry_overhanging_rules(self):
        for g in by_family(FRAMED_FAMILIES):
            code = g["code"]
            with self.subTest(code=f"U+{code:04X}", meaning=g["meaning"]):
                adv = self.o.advance(code)
                for band in (TOP_BAND, BOTTOM_BAND):
                    self.assert_band_covered(code, band, -140, adv + 130)
                x_min, y_min, x_max, y_max = self.o.bounds(code)
                self.assertEqual((y_min, y_max), (BOTTOM_BAND[0], TOP_BAND[1]))

    def test_frame_ends_close_the_box_without_sticking_out(self):
        o = self.o
        left, divider, right = 0x00EB, 0x00EC, 0x00ED
        for code in (left, divider, right):
            for band in (TOP_BAND, BOTTOM_BAND):
                self.assertEqual(o.bounds(code)[1::2], (BOTTOM_BAND[0], TOP_BAND[1]))
        # The left end's rules run right from its vertical rule, and no further left.
        x_left = o.bounds(left)[0]
        self.assert_band_covered(left, TOP_BAND, x_left + 5, o.advance(left) + 130)
        self.assertFalse(o.inside(left, x_left - 5, sum(TOP_BAND) / 2))
        for y in range(BOTTOM_BAND[0] + 5, TOP_BAND[1], 40):
            self.assertTrue(o.inside(left, x_left + 20, y), y)
        x_right = o.bounds(right)[2]
        self.assert_band_covered(right, BOTTOM_BAND, -140, x_right - 5)
        self.assertFalse(o.inside(right, x_right + 5, sum(BOTTOM_BAND) / 2))
        for y in range(BOTTOM_BAND[0] + 5, TOP_BAND[1], 40):
            self.assertTrue(o.inside(right, x_right - 20, y), y)
        adv = o.advance(divider)
        self.assert_band_covered(divider, TOP_BAND, -140, adv + 130)
        for y in range(BOTTOM_BAND[0] + 5, TOP_BAND[1], 40):
            self.assertTrue(o.inside(divider, adv / 2, y), y)

    def test_weld_glyphs_carry_overhanging_line(self):
        for g in by_family(WELD_FAMILIES):
            code = g["code"]
            with self.subTest(code=f"U+{code:04X}", meaning=g["meaning"]):
                self.assert_band_covered(code, LINE_BAND, -130, self.o.advance(code) + 130)
        self.assertEqual(self.o.advance(0x0390), 546)
        self.assertEqual(self.o.bounds(0x0390), (-141, 867, 839, 947))

    def test_reference_line_tops_the_x_height(self):
        # The light auto-hinter (slight hinting) snaps the line's upper edge
        # alike in every weld glyph only while it lies in the x-height zone it
        # measures from these letters: within half a pixel, 5 units up to 200 px.
        line_top = self.o.bounds(0x0390)[3]
        for ch in "uvxzroesc":
            with self.subTest(letter=ch):
                self.assertAlmostEqual(self.o.bounds(ord(ch))[3], line_top, delta=5)

    def test_only_weld_glyphs_take_the_line_hinting(self):
        # Lowercase letters share the line's edges; moved to its rows, a letter
        # would leave the baseline under medium and full hinting.
        glyf = self.o.font["glyf"]
        line_cvt = {"6", "7"}  # the line's edges in the control values
        weld = {g["code"] for g in by_family(WELD_FAMILIES | LINE_FAMILIES |
                                             {"Weld arrow ends, left", "Weld arrow ends, right"})}
        # The steps that walk a weld's dimensions along the line carry it;
        # the characters placed beside, inside and beyond a symbol have none.
        weld |= {g["code"] for g in GLYPHS if g["meaning"].endswith("along the line")}
        for code, name in self.o.cmap.items():
            glyph = glyf[name]
            asm = glyph.program.getAssembly() if hasattr(glyph, "program") else []
            # A glyph's program pushes (point, control value) pairs for MIAP.
            pushed = [v for v in asm if v.isdigit()]
            with self.subTest(code=f"U+{code:04X}"):
                self.assertEqual(bool(set(pushed[1::2]) & line_cvt), code in weld)

    def test_weld_ends_carry_line_on_their_inner_side_only(self):
        y = sum(LINE_BAND) / 2
        for family, inner_sign in (("Weld arrow ends, left", 1), ("Weld arrow ends, right", -1)):
            for g in by_family({family}):
                code = g["code"]
                with self.subTest(code=f"U+{code:04X}", meaning=g["meaning"]):
                    adv = self.o.advance(code)
                    if inner_sign > 0:
                        self.assert_band_covered(code, LINE_BAND, adv - 50, adv + 130)
                        self.assertFalse(self.o.inside(code, self.o.bounds(code)[0] + 5, y))
                    else:
                        self.assert_band_covered(code, LINE_BAND, -130, 50)
                        self.assertFalse(self.o.inside(code, self.o.bounds(code)[2] - 5, y))

    def test_weld_text_stays_on_its_side_of_the_line(self):
        for family, lo, hi in (("Weld text, above", LINE_BAND[1], 1821),
                               ("Weld text, below", -46, LINE_BAND[0])):
            for g in by_family({family}):
                code = g["code"]
                with self.subTest(code=f"U+{code:04X}", meaning=g["meaning"]):
                    text = [b for b in self.o.contour_bounds(code)
                            if not (b[1] <= 907 <= b[3])]
                    self.assertTrue(text, "no character apart from the line")
                    self.assertGreaterEqual(min(b[1] for b in text), lo)
                    self.assertLessEqual(max(b[3] for b in text), hi)

    def ink_span(self, code, y):
        """First and last inked x at height y, in steps of 5 units; None when bare."""
        xs = [x for x in range(-300, self.o.advance(code) + 300, 5) if self.o.inside(code, x, y)]
        return (xs[0], xs[-1]) if xs else None

    def test_fillet_triangles_stand_with_their_vertical_leg_on_the_left(self):
        line = sum(LINE_BAND) / 2
        above, below = +1, -1
        for meaning, sides in (("Fillet weld, arrow side", (below,)),
                               ("Fillet weld, other side", (above,)),
                               ("Fillet weld, both sides", (above, below)),
                               ("Staggered intermittent fillet weld, both sides", (above, below))):
            code = listed_code("Weld types", meaning)
            with self.subTest(code=f"U+{code:04X}", meaning=meaning):
                self.assertEqual(self.o.advance(code), self.o.advance(0x0123))  # a V-groove's
                legs = {}
                for side in (above, below):
                    near, far = (self.ink_span(code, line + side * d) for d in (180, 480))
                    if side not in sides:
                        self.assertIsNone(near)
                        continue
                    # Upright on the left: both heights start at the same x; the
                    # slanted side on the right: much less ink far from the line.
                    self.assertLessEqual(abs(near[0] - far[0]), 10, (near, far))
                    self.assertGreater((near[1] - near[0]) - (far[1] - far[0]), 200, (near, far))
                    legs[side] = near[0]
                if meaning.startswith("Staggered"):
                    self.assertGreater(legs[above] - legs[below], 200, legs)
                elif len(sides) == 2:
                    self.assertEqual(legs[above], legs[below])

    def ink_centre(self, code, framed):
        """Centre of the glyph's ink, the frame rules left out."""
        pen = StatisticsPen(glyphset=self.o.glyphset)
        self.o.glyphset[self.o.name(code)].draw(pen)
        area, mx, my = pen.area, pen.meanX * pen.area, pen.meanY * pen.area
        if framed:
            adv = self.o.advance(code)
            x0, x1 = -151, adv + 139
            for y0, y1 in (TOP_BAND, BOTTOM_BAND):
                a = (x1 - x0) * (y1 - y0) * (1 if area > 0 else -1)
                area, mx, my = area - a, mx - a * (x0 + x1) / 2, my - a * (y0 + y1) / 2
        return mx / area, my / area

    def test_characteristics_sit_on_their_compartment_centre(self):
        frame_mid = (TOP_BAND[0] + BOTTOM_BAND[1]) / 2
        for family, framed in (("Framed characteristics", True),
                               ("Free-standing characteristics", False)):
            for g in by_family({family}):
                code = g["code"]
                with self.subTest(code=f"U+{code:04X}", meaning=g["meaning"]):
                    x, y = self.ink_centre(code, framed)
                    self.assertLessEqual(abs(x - self.o.advance(code) / 2), 40)
                    self.assertLessEqual(abs(y - frame_mid), 40)

    def test_characteristics_share_one_size(self):
        # The larger side of each drawing's bounds, within a band around the typical one.
        for family in ("Framed characteristics", "Free-standing characteristics"):
            glyphs = by_family({family})
            sizes = {}
            for g in glyphs:
                if family.startswith("Framed"):
                    boxes = [b for b in self.o.contour_bounds(g["code"])
                             if b[1] > BOTTOM_BAND[1] and b[3] < TOP_BAND[0]]
                    x0, y0 = min(b[0] for b in boxes), min(b[1] for b in boxes)
                    x1, y1 = max(b[2] for b in boxes), max(b[3] for b in boxes)
                else:
                    x0, y0, x1, y1 = self.o.bounds(g["code"])
                sizes[g["meaning"]] = max(x1 - x0, y1 - y0)
            typical = sorted(sizes.values())[len(sizes) // 2]
            for meaning, size in sizes.items():
                with self.subTest(family=family, meaning=meaning):
                    self.assertGreaterEqual(size, 0.7 * typical)
                    self.assertLessEqual(size, 1.3 * typical)

    def test_crossed_triangle_keeps_its_x_apart(self):
        # An X that touches no side is a contour of its own: square, inside
        # the triangle's hole and clear of its bounds.
        outer, hole, x = sorted(self.o.contour_bounds(0x00FD),
                                key=lambda b: (b[2] - b[0]) * (b[3] - b[1]), reverse=True)
        self.assertLessEqual(abs((x[2] - x[0]) - (x[3] - x[1])), 2, x)
        self.assertGreater(x[0], hole[0])
        self.assertLess(x[2], hole[2])

    def test_free_standing_glyphs_stay_within_their_advance(self):
        for g in by_family(FREE_FAMILIES):
            code = g["code"]
            with self.subTest(code=f"U+{code:04X}", meaning=g["meaning"]):
                x_min, y_min, x_max, y_max = self.o.bounds(code)
                self.assertGreaterEqual(x_min, 0)
                self.assertLessEqual(x_max, self.o.advance(code))
                self.assertLess(y_max, TOP_BAND[0])
                self.assertGreater(y_min, BOTTOM_BAND[1])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=1)
