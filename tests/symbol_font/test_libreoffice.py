"""The Sorvik font in a real office program: LibreOffice Writer, the font and
its fontconfig rule installed for one user as "Install Font" installs them,
exports the worked frame and welding symbol at 14 pt to PNG under each desktop
hint style. The frame's rules and the weld's reference line each keep one
pixel row from end to end; where the desktop hints (slight, medium, full) the
font's instructions make them crisp and even as well.

usage: test_libreoffice.py BIN_DIR
"""

import os
import shutil
import sys
import tempfile
import unittest

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from office_user import SOFFICE, soffice  # noqa: E402

BIN_DIR = sys.argv[1]

FRAME = [0xEB, 0xFB, 0xEC, 0xE0, 0xF9, 0xEE, 0xEE, 0xF3, 0xDE, 0xEC, 0xC0, 0xEC, 0xC1, 0xDE, 0xED]
WELD = [0x013F, 0x0227, 0x0225, 0x022A, 0x0123, 0x0228, 0x0223, 0x0229, 0x0102]

DOCUMENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls><style:font-face style:name="Sorvik" svg:font-family="Sorvik"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:page-layout style:name="page"><style:page-layout-properties fo:page-width="9cm"
   fo:page-height="3cm" fo:margin-top="0.5cm" fo:margin-bottom="0.2cm" fo:margin-left="0.5cm"
   fo:margin-right="0.2cm"/></style:page-layout>
  <style:style style:name="symbols" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0.2cm"/>
   <style:text-properties style:font-name="Sorvik" fo:font-size="14pt"/></style:style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Standard" style:page-layout-name="page"/>
 </office:master-styles>
 <office:body><office:text>
  <text:p text:style-name="symbols">{frame}</text:p>
  <text:p text:style-name="symbols">{weld}</text:p>
 </office:text></office:body>
</office:document>
"""

DESKTOP = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="pattern">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>{style}</const></edit>
  </match>
</fontconfig>
"""

INKED = 40  # least ink (0..255) that counts


def export(home, style, out_dir):
    """The document as LibreOffice draws it for a user whose desktop uses `style`."""
    fonts = os.path.join(home, ".local", "share", "fonts")
    conf_d = os.path.join(home, ".config", "fontconfig", "conf.d")
    os.makedirs(fonts, exist_ok=True)
    os.makedirs(conf_d, exist_ok=True)
    shutil.copy(os.path.join(BIN_DIR, "sorvik.ttf"), fonts)
    shutil.copy(os.path.join(BIN_DIR, "65-sorvik.conf"), conf_d)
    with open(os.path.join(home, ".config", "fontconfig", "fonts.conf"), "w") as f:
        f.write(DESKTOP.format(style=style))
    doc = os.path.join(out_dir, f"symbols-{style}.fodt")
    with open(doc, "w", encoding="utf-8") as f:
        f.write(DOCUMENT.format(frame="".join(map(chr, FRAME)), weld="".join(map(chr, WELD))))
    code, said = soffice(home, ["--convert-to", "png", "--outdir", out_dir, doc], timeout=120)
    png = os.path.join(out_dir, f"symbols-{style}.png")
    if "no export filter" in said:
        raise MissingTool("LibreOffice has no PNG export filter: install libreoffice-draw-nogui")
    if code != 0 or not os.path.exists(png):
        raise MissingTool(f"LibreOffice made no PNG (exit {code}): {said}")
    return Image.open(png).convert("L")


class MissingTool(Exception):
    """An outside program this test needs is missing or cannot do its part."""


class Ink:
    def __init__(self, image):
        self.w, self.h = image.size
        self.px = image.load()

    def __call__(self, x, y):
        return 255 - self.px[x, y]

    def blocks(self):
        """Runs of rows holding ink, one per paragraph."""
        out, start = [], None
        for y in range(self.h):
            inked = any(self(x, y) >= INKED for x in range(self.w))
            if inked and start is None:
                start = y
            elif not inked and start is not None:
                out.append((start, y - 1))
                start = None
        return out

    def columns(self, rows):
        xs = [x for x in range(self.w) if any(self(x, y) >= INKED for y in rows)]
        return xs[0], xs[-1]


def row_keeps_its_ink(ink, row, x0, x1):
    """Columns in [x0, x1] where `row` holds clearly less ink than it typically
    does: there the rule or line has stepped to another row."""
    values = sorted(ink(x, row) for x in range(x0, x1 + 1))
    typical = values[len(values) // 2]
    return [x for x in range(x0, x1 + 1) if ink(x, row) < typical - 60], typical


def crisp_and_even(ink, row, x0, x1):
    """The rule around `row` between columns x0 and x1: its rows (those nearly
    every column inks), its main row's least ink and the spread of the ink
    each column puts into its rows, leaving out columns where a stroke crosses
    or leaves it."""
    def share(values, q):
        values = sorted(values)
        return values[int(q * (len(values) - 1))]
    xs = range(x0, x1 + 1)
    rows = [y for y in range(row - 2, row + 3) if share([ink(x, y) for x in xs], 0.2) >= 16]
    main = max(rows, key=lambda y: share([ink(x, y) for x in xs], 0.5))
    stroke = lambda x, y, step: ink(x, y) >= 64 and ink(x, y + step) >= 64  # noqa: E731
    kept = [x for x in xs if not stroke(x, rows[0] - 1, -1) and not stroke(x, rows[-1] + 1, 1)]
    sums = [sum(ink(x, y) for y in rows) for x in kept]
    spread = (max(sums) - min(sums)) / share(sums, 0.5)
    return min(ink(x, main) for x in kept), spread, len(kept)


class LibreOfficeExport(unittest.TestCase):
    def test_rules_and_line_keep_one_row(self):
        if SOFFICE is None:
            self.fail("LibreOffice is not installed: install libreoffice-writer-nogui")
        for style in ("hintnone", "hintslight", "hintmedium", "hintfull"):
            with self.subTest(style=style), tempfile.TemporaryDirectory() as tmp:
                home = os.path.join(tmp, "home")
                try:
                    image = export(home, style, tmp)
                except MissingTool as missing:
                    self.fail(str(missing))
                ink = Ink(image)
                blocks = ink.blocks()
                self.assertEqual(len(blocks), 2, f"expected the frame and the weld: {blocks}")
                (f0, f1), (w0, w1) = blocks
                fx0, fx1 = ink.columns(range(f0, f1 + 1))
                count = lambda y, a, b: sum(ink(x, y) >= INKED for x in range(a, b + 1))  # noqa
                checks = {
                    "top rule": max(range(f0, f0 + 3), key=lambda y: count(y, fx0, fx1)),
                    "bottom rule": max(range(f1 - 2, f1 + 1), key=lambda y: count(y, fx0, fx1)),
                }
                spans = {"top rule": (fx0 + 2, fx1 - 2), "bottom rule": (fx0 + 2, fx1 - 2)}
                wx0, wx1 = ink.columns(range(w0, w1 + 1))
                line = max(range(w0, w1 + 1), key=lambda y: count(y, wx0, wx1))
                lx0, lx1 = ink.columns(range(line - 1, line + 2))
                checks["reference line"] = line
                spans["reference line"] = (lx0 + 3, lx1 - 3)
                for name, row in checks.items():
                    off, typical = row_keeps_its_ink(ink, row, *spans[name])
                    self.assertTrue(typical >= INKED, f"{name}: row {row} holds no rule")
                    if off:
                        image.save(os.path.join(BIN_DIR, f"libreoffice-{style}.png"))
                    self.assertEqual(off, [], f"{name} leaves row {row} at these columns")
                    if style == "hintnone":
                        continue
                    main, spread, kept = crisp_and_even(ink, row, *spans[name])
                    print(f"{style} {name}: main row {main}, spread {spread:.0%}, {kept} columns",
                          file=sys.stderr)
                    if main < 200 or spread > 0.25:
                        image.save(os.path.join(BIN_DIR, f"libreoffice-{style}.png"))
                    self.assertGreater(kept, (spans[name][1] - spans[name][0]) // 2,
                                       f"{name}: strokes cross it nearly everywhere")
                    self.assertGreaterEqual(main, 200, f"{name}: main row {row} is grey")
                    self.assertLessEqual(spread, 0.25, f"{name}: uneven along the line")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=1)
