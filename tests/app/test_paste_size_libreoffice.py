"""The picture is as large as the text it stands for, in a real office
program. The command line renders a composite frame at paste sizes 24 and 72
as the clipboard offers it (the PNG at canvas scale 1 and 2, the SVG).
LibreOffice, opening each as a picture, sizes it by the PNG's resolution or
the SVG's units: its height in points is the picture's height in logical
units. Placed at that size in a Writer document beside the frame's Top line
set as text in "Sorvik" at the same size, and exported to PNG, the picture's
Top line frame (upper rule to lower rule) is as tall as the text's, within 5 %.

usage: test_paste_size_libreoffice.py PROGRAM BIN_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from office_user import SOFFICE, soffice  # noqa: E402

PROGRAM, BIN_DIR = sys.argv[1], sys.argv[2]
# The program under a UTF-8 locale whatever the caller has (none, on a minimal
# system); C.UTF-8 is on every Debian system.
os.environ["LC_ALL"] = "C.UTF-8"

TOP = "pos dia .010 M | A | B | C"
COMPOSITE = TOP + " ; dia .004 M | A"
# Pictures wider than Draw's page are shrunk to fit it when opened: sizes
# whose pictures fit.
SIZES = (24, 48)
PICTURES = (("png", 1), ("png", 2), ("svg", 1))

DOCUMENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls><style:font-face style:name="Sorvik" svg:font-family="Sorvik"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:page-layout style:name="page"><style:page-layout-properties fo:page-width="32cm"
   fo:page-height="{height}cm" fo:margin-top="0.5cm" fo:margin-bottom="0.5cm"
   fo:margin-left="0.5cm" fo:margin-right="0.5cm"/></style:page-layout>
  {styles}
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Standard" style:page-layout-name="page"/>
 </office:master-styles>
 <office:body><office:text>
  {paragraphs}
 </office:text></office:body>
</office:document>
"""

STYLE = """<style:style style:name="size{size}" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0.6cm"/>
   <style:text-properties style:font-name="Sorvik" fo:font-size="{size}pt"/></style:style>"""

INKED = 96  # least ink (0..255) that counts


def render(fmt, size, scale, out):
    subprocess.run([PROGRAM, "render", "--format", fmt, "--size", str(size), "--scale",
                    str(scale), "-o", out, COMPOSITE], check=True, timeout=60)


def points(length):
    """An ODF length in points."""
    value, unit = re.fullmatch(r"([0-9.]+)(cm|mm|in|pt)", length).groups()
    return float(value) * {"cm": 72 / 2.54, "mm": 72 / 25.4, "in": 72, "pt": 1}[unit]


def rule_runs(image, top, bottom):
    """Ink-weighted centres of the runs of rows in [top, bottom] that hold a
    rule: ink along most of the block's inked columns."""
    w = image.width
    px = image.load()
    inked = lambda x, y: 255 - px[x, y] >= INKED  # noqa: E731
    columns = [x for x in range(w) if any(inked(x, y) for y in range(top, bottom + 1))]
    x0, x1 = columns[0], columns[-1]
    runs, run = [], []
    for y in range(top, bottom + 1):
        count = sum(inked(x, y) for x in range(x0, x1 + 1))
        if count >= 0.5 * (x1 - x0 + 1):
            run.append((y, sum(255 - px[x, y] for x in range(x0, x1 + 1))))
        elif run:
            runs.append(run)
            run = []
    if run:
        runs.append(run)
    return [sum(y * v for y, v in r) / sum(v for _, v in r) for r in runs]


def blocks(image):
    """Runs of rows holding ink: one per paragraph."""
    px = image.load()
    out, start = [], None
    for y in range(image.height):
        inked = any(255 - px[x, y] >= INKED for x in range(image.width))
        if inked and start is None:
            start = y
        elif not inked and start is not None:
            out.append((start, y - 1))
            start = None
    return out


class PasteSize(unittest.TestCase):
    def test_picture_as_tall_as_the_text(self):
        if SOFFICE is None:
            self.fail("LibreOffice is not installed: install libreoffice-writer-nogui")
        with tempfile.TemporaryDirectory() as tmp:
            home = os.path.join(tmp, "home")
            fonts = os.path.join(home, ".local", "share", "fonts")
            os.makedirs(fonts)
            shutil.copy(os.path.join(BIN_DIR, "sorvik.ttf"), fonts)

            top = subprocess.run([PROGRAM, "render", "--format", "text", TOP], check=True,
                                 capture_output=True, text=True, timeout=60).stdout.strip()
            files = []
            for size in SIZES:
                for fmt, scale in PICTURES:
                    name = f"picture-{size}-{scale}.{fmt}"
                    render(fmt, size, scale, os.path.join(tmp, name))
                    files.append((size, fmt, scale, name))

            # Each picture opened on its own: LibreOffice gives it its size.
            code, said = soffice(home, ["--convert-to", "odg"] + [f[3] for f in files], tmp)
            placed = {}
            for size, fmt, scale, name in files:
                odg = os.path.join(tmp, name.rsplit(".", 1)[0] + ".odg")
                self.assertTrue(os.path.exists(odg), f"LibreOffice opened no {name}: {said}")
                content = zipfile.ZipFile(odg).read("content.xml").decode()
                frame = re.search(r'<draw:frame[^>]*svg:width="([^"]+)" svg:height="([^"]+)"',
                                  content)
                self.assertTrue(frame, f"{name}: no picture in LibreOffice's drawing")
                width, height = points(frame.group(1)), points(frame.group(2))
                if fmt == "png":
                    with Image.open(os.path.join(tmp, name)) as picture:
                        logical = picture.height / scale
                else:
                    with open(os.path.join(tmp, name), encoding="utf-8") as f:
                        svg = f.read()
                    logical = float(re.search(r'viewBox="0 0 [0-9.]+ ([0-9.]+)"', svg).group(1))
                print(f"{name}: {width:.1f} x {height:.1f} pt in LibreOffice, "
                      f"{logical:.1f} logical units high", file=sys.stderr)
                self.assertAlmostEqual(height / logical, 1, delta=0.02,
                                       msg=f"{name}: {height:.1f} pt high, not {logical:.1f}")
                placed[name] = (width, height)

            # The text and the pictures at those sizes in one document.
            paragraphs, total = [], 1.0
            for size, fmt, scale, name in files:
                if fmt == "png" and scale == 1:
                    paragraphs.append(f'<text:p text:style-name="size{size}">{top}</text:p>')
                    total += size * 1.4 + 17
                width, height = placed[name]
                paragraphs.append(
                    f'<text:p text:style-name="size{size}"><draw:frame text:anchor-type="as-char" '
                    f'svg:width="{width:.3f}pt" svg:height="{height:.3f}pt"><draw:image '
                    f'xlink:href="{name}" xlink:type="simple"/></draw:frame></text:p>')
                total += height + 17
            doc = os.path.join(tmp, "pasted.fodt")
            with open(doc, "w", encoding="utf-8") as f:
                f.write(DOCUMENT.format(
                    height=f"{total / 72 * 2.54 + 1.5:.1f}",
                    styles="\n".join(STYLE.format(size=s) for s in SIZES),
                    paragraphs="\n".join(paragraphs)))
            code, said = soffice(home, ["--convert-to", "png", doc], tmp)
            if "no export filter" in said:
                self.fail("LibreOffice has no PNG export filter: install libreoffice-draw-nogui")
            self.assertEqual(code, 0, said)
            with Image.open(os.path.join(tmp, "pasted.png")) as exported:
                page = exported.convert("L")
            page.save(os.path.join(BIN_DIR, "paste-size-libreoffice.png"))

            found = blocks(page)
            per_size = len(PICTURES) + 1
            self.assertEqual(len(found), len(SIZES) * per_size, f"paragraphs: {found}")
            for i, size in enumerate(SIZES):
                text_rules = rule_runs(page, *found[i * per_size])
                self.assertGreaterEqual(len(text_rules), 2, f"size {size}: the text's rules")
                text = text_rules[1] - text_rules[0]
                for j, (fmt, scale) in enumerate(PICTURES):
                    with self.subTest(size=size, format=fmt, scale=scale):
                        rules = rule_runs(page, *found[i * per_size + 1 + j])
                        self.assertGreaterEqual(len(rules), 2, f"the picture's rules: {rules}")
                        picture = rules[1] - rules[0]
                        print(f"size {size}, {fmt} at scale {scale}: frame {picture:.2f} px, "
                              f"text {text:.2f} px ({picture / text - 1:+.1%})", file=sys.stderr)
                        self.assertAlmostEqual(picture / text, 1, delta=0.05)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=1)
