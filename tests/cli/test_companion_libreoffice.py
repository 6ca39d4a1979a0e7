"""The symbols beside a frame pasted into LibreOffice Writer as the clipboard's
HTML: a frame, a datum target and a surface texture symbol, each the HTML the
command line writes, at sizes 24 and 48, converted to PDF and rasterised. The
target's and the surface texture's text is at least 0.8 of the frame's digit
height, as in the program's own picture, and nothing of the symbols, which
reach beyond the font's line box, is cut.

usage: test_companion_libreoffice.py PROGRAM BIN_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
from office_user import SOFFICE, soffice  # noqa: E402
from test_companion_pictures import MEASURED, Picture, character_height, components  # noqa: E402

PROGRAM, BIN_DIR = sys.argv[1], sys.argv[2]
# soffice reads the HTML's characters in the locale's encoding when it has none.
os.environ["LANG"] = "C.UTF-8"
SIZES = (24, 48)
DPI = 144

# The span between empty paragraphs, as it lands in a document with text
# around it: the symbols reach into the lines above and below.
DOCUMENT = """<html><head><meta charset="utf-8"></head><body>
<p>&nbsp;</p><p>&nbsp;</p><p>{span}</p><p>&nbsp;</p><p>&nbsp;</p><p>&nbsp;</p>
</body></html>
"""


class CompanionsInLibreOffice(unittest.TestCase):
    def test_text_as_tall_as_a_frame(self):
        if SOFFICE is None:
            self.fail("LibreOffice is not installed: install libreoffice-writer-nogui")
        with tempfile.TemporaryDirectory() as tmp:
            home = os.path.join(tmp, "home")
            fonts = os.path.join(home, ".local", "share", "fonts")
            os.makedirs(fonts)
            shutil.copy(os.path.join(BIN_DIR, "sorvik.ttf"), fonts)
            names = []
            for size in SIZES:
                for name, callout in MEASURED:
                    html = subprocess.run(
                        [PROGRAM, "render", "--format", "html", "--size", str(size), callout],
                        check=True, capture_output=True, text=True, timeout=60).stdout
                    span = re.search(r"<span.*</span>", html, re.S).group(0)
                    names.append(f"{name}{size}")
                    with open(os.path.join(tmp, names[-1] + ".html"), "w",
                              encoding="utf-8") as f:
                        f.write(DOCUMENT.format(span=span))
            code, said = soffice(home, ["--convert-to", "pdf:writer_pdf_Export"]
                                 + [n + ".html" for n in names], tmp)
            self.assertEqual(code, 0, said)
            pictures = {}
            for n in names:
                pdf = os.path.join(tmp, n + ".pdf")
                self.assertTrue(os.path.exists(pdf), f"no {n}.pdf: {said}")
                # Writer exports the HTML document after a blank first page.
                subprocess.run(["pdftoppm", "-r", str(DPI), "-gray", "-png", pdf,
                                os.path.join(tmp, n)], check=True, timeout=120)
                inked = []
                for page in sorted(f for f in os.listdir(tmp) if f.startswith(n + "-")):
                    with Image.open(os.path.join(tmp, page)) as image:
                        if image.convert("L").getextrema()[0] < 128:
                            inked.append(Picture(image))
                self.assertEqual(len(inked), 1, f"{n}: pages with ink")
                pictures[n] = inked[0]

            for size in SIZES:
                frame = character_height(pictures[f"frame{size}"])
                self.assertGreater(frame, 0.5 * size * DPI / 72)  # the digits were found
                for name in ("target", "surface"):
                    with self.subTest(size=size, symbol=name):
                        p = pictures[f"{name}{size}"]
                        height = character_height(p)
                        print(f"size {size} {name}: {height} px against the frame's {frame} px "
                              f"({height / frame:.2f})", file=sys.stderr)
                        self.assertGreaterEqual(height / frame, 0.8)
                        # Nothing cut: the circle as tall as it is wide; the surface
                        # texture symbol, from its foot to the bar, 2.9 letters tall
                        # (its glyphs cut at the line box would be at most 2).
                        x0, y0, x1, y1 = components(p)[0]
                        if name == "target":
                            self.assertAlmostEqual((y1 - y0) / (x1 - x0), 1, delta=0.04)
                        else:
                            self.assertGreater((y1 - y0) / height, 2.6)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=1)
