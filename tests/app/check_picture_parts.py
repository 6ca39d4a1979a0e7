"""Checks a picture read from the clipboard against the SVG drawing offered
beside it. Usage: check_picture_parts.py PICTURE.png DRAWING.svg PART...

The picture puts rules and frame lines on whole rows, up to a logical pixel
from the outline, so ink is matched within that many rows above or below
(and the parts' ink within half as many columns). The drawing, drawn by
rsvg-convert at the picture's size, must have its ink where the picture has
(intersection over union of the ink, each pixel counted by its darkness and
met by the most of the other's within those rows, at least 0.9, rows of rules
left out); each named PART (a group id of the drawing) must have ink of its
own, and the picture must have ink within those rows of nine tenths of the
pixels where the part's is at least a quarter dark."""
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

from PIL import Image

SVG = "{http://www.w3.org/2000/svg}"


def inked(image, least=1):
    """Pixels with at least `least` ink (0 white .. 255 black)."""
    return {i for i, v in enumerate(image.convert("L").getdata()) if 255 - v >= least}


def darkness(image):
    return [255 - v for v in image.convert("L").getdata()]


def within_rows(values, width, rows):
    """Each pixel's value as the most of its own and those `rows` above and below."""
    out = list(values)
    for i in range(len(values)):
        for d in range(1, rows + 1):
            for j in (i - d * width, i + d * width):
                if 0 <= j < len(values) and values[j] > out[i]:
                    out[i] = values[j]
    return out


def rule_rows(a, b, width):
    """Rows where either picture inks at least half the width, and a row either side."""
    rows = set()
    for y in range(len(a) // width):
        row = range(y * width, (y + 1) * width)
        if sum(max(a[i], b[i]) >= 96 for i in row) >= width / 2:
            rows |= {y - 1, y, y + 1}
    return rows


def draw(svg_bytes, size, folder, name):
    svg = folder / (name + ".svg")
    png = folder / (name + ".png")
    svg.write_bytes(svg_bytes)
    subprocess.run(["rsvg-convert", "-w", str(size[0]), "-h", str(size[1]), "-b", "white",
                    "-o", str(png), str(svg)], check=True)
    return Image.open(png)


def main():
    picture_path, drawing_path, parts = sys.argv[1], sys.argv[2], sys.argv[3:]
    picture = Image.open(picture_path)
    have = inked(picture)
    ET.register_namespace("", SVG[1:-1])
    tree = ET.parse(drawing_path)
    root = tree.getroot()
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        folder = Path(temp)
        width = picture.size[0]
        scale = max(1, round(width / float(root.get("width").removesuffix("pt"))))
        whole = darkness(draw(Path(drawing_path).read_bytes(), picture.size, folder, "whole"))
        mine = darkness(picture)
        skip = rule_rows(mine, whole, width)
        near_whole, near_mine = within_rows(whole, width, scale), within_rows(mine, width, scale)
        kept = [i for i in range(len(mine)) if i // width not in skip]
        both = sum(min(mine[i], near_whole[i]) + min(whole[i], near_mine[i]) for i in kept)
        iou = both / max(1, sum(mine[i] + whole[i] for i in kept))
        print(f"picture {picture.size[0]} x {picture.size[1]}, ink IoU with the drawing {iou:.3f}")
        if iou < 0.9:
            failures.append(f"the drawing's ink departs from the picture's (IoU {iou:.3f})")
        groups = {g.get("id"): g for g in root.findall(SVG + "g")}
        for part in parts:
            if part not in groups:
                failures.append(f"no {part} in the drawing")
                continue
            for g in root.findall(SVG + "g"):
                root.remove(g)
            root.append(groups[part])
            # The part's strokes, without the faint rim of its antialiasing.
            ink = inked(draw(ET.tostring(root), picture.size, folder, part), 64)
            # Lines half a logical pixel wide: at scale 2 the drawing's halves
            # of two columns, the picture's one whole column.
            near = {i + d * width + e for i in have for d in range(-scale, scale + 1)
                    for e in range(-(scale // 2), scale // 2 + 1)}
            held = len(ink & near) / max(1, len(ink))
            print(f"{part}: {len(ink)} pixels with ink, {held:.3f} of them in the picture")
            if len(ink) < 20 or held < 0.9:
                failures.append(f"the picture lacks the {part}")
            root.remove(groups[part])
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
