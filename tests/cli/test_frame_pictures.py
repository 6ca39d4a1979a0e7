"""Every callout of the frame table drawn by `sorvik-wizard render` as PNG and
as SVG (drawn again by rsvg-convert): the frame's outer rules are one line
each, with no gap from the frame's left end to its right, and even along it
(each column's ink over the rule's rows within a tenth of the darkest).
Usage: test_frame_pictures.py PROGRAM CALLOUTS.tsv"""
import io
import os
import subprocess
import sys
import tempfile

from PIL import Image

INK = 128  # a pixel at least half dark
END = 6  # pixels at each end of a rule where the frame's sides join it


def render(program, fmt, callout):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["LC_ALL"] = "C.UTF-8"
    out = subprocess.run([program, "render", "--format", fmt, "--size", "24", "--scale", "2",
                          "-o", "-", callout], capture_output=True, env=env, timeout=60)
    if out.returncode != 0:
        raise AssertionError(f"{fmt}: {out.stderr.decode()}")
    if fmt == "png":
        return Image.open(io.BytesIO(out.stdout)).convert("L")
    with tempfile.TemporaryDirectory() as d:
        svg, png = os.path.join(d, "f.svg"), os.path.join(d, "f.png")
        with open(svg, "wb") as f:
            f.write(out.stdout)
        subprocess.run(["rsvg-convert", "--zoom", "2", "-b", "white", "-o", png, svg],
                       check=True, timeout=60)
        return Image.open(png).convert("L")


def outer_rules(image):
    """The first and last bands of rows inked along at least half the widest row."""
    w, h = image.size
    px = image.load()
    dark = [sum(255 - px[x, y] >= INK for x in range(w)) for y in range(h)]
    rows = [y for y in range(h) if dark[y] >= max(dark) / 2]
    bands = []
    for y in rows:
        if bands and y == bands[-1][-1] + 1:
            bands[-1].append(y)
        else:
            bands.append([y])
    return bands[0], bands[-1]


def check_rule(image, band):
    """One line without a gap, even along it; returns why not, or None."""
    w, h = image.size
    px = image.load()
    inked = [x for x in range(w) if any(255 - px[x, y] >= INK for y in band)]
    x0, x1 = inked[0], inked[-1]
    gaps = sorted(set(range(x0, x1 + 1)) - set(inked))
    if gaps:
        return f"rows {band[0]}..{band[-1]}: a gap at columns {gaps[0]}..{gaps[-1]}"
    # Each column's ink over the rule's rows and the row either side, where
    # antialiasing puts some, leaving out the columns a side or a divider
    # crosses (ink a few rows away, inside the frame).
    rows = range(max(band[0] - 1, 0), min(band[-1] + 2, h))
    inside = [y for y in (band[-1] + 4, band[0] - 4) if 0 <= y < h]
    crossed = {x for x in range(w) if any(255 - px[x, y] >= 32 for y in inside)}
    ink = {x: sum(255 - px[x, y] for y in rows) for x in range(x0 + END, x1 - END + 1)
           if not crossed & set(range(x - 2, x + 3))}
    middle = sorted(ink.values())[len(ink) // 2]
    for x, v in ink.items():
        if not 0.9 * middle <= v <= 1.1 * middle:
            return f"rows {band[0]}..{band[-1]}: column {x} has {v} ink, the rule {middle}"
    return None


def main():
    program, table = sys.argv[1], sys.argv[2]
    failures, drawn = [], 0
    for line in open(table, encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        name, words, unicode = line.rstrip("\n").split("\t")[:3]
        if unicode.count("\\n") > 1:
            continue  # three segments: the picture draws two lines
        for callout in (words, unicode.replace("\\n", "\n")):
            for fmt in ("png", "svg"):
                drawn += 1
                try:
                    image = render(program, fmt, callout)
                    why = [w for w in map(lambda b: check_rule(image, b), outer_rules(image)) if w]
                    if why:
                        failures.append(f"{name} ({fmt}, {callout!r}): {'; '.join(why)}")
                except AssertionError as e:
                    failures.append(f"{name}: {e}")
    for f in failures:
        print("FAIL:", f)
    print(f"{drawn - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
