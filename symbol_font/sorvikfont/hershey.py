"""Single-stroke lettering from Dr. A. V. Hershey's simplex roman strokes.

The strokes come from Debian's hershey-fonts-data (rowmans.jhf), which holds
the printable ASCII characters in order. Coordinates there run downwards,
with the capitals from y = -12 to the baseline at y = 9.
"""

import functools

from . import draw, metrics

JHF = "/usr/share/hershey-fonts/rowmans.jhf"
CAP_UNITS = 21
BASE_UNITS = 9


class Strokes:
    def __init__(self, left, right, lines):
        self.left, self.right, self.lines = left, right, lines


def _parse(text):
    glyphs = []
    pos = 0
    while pos < len(text):
        if text[pos] in "\r\n":
            pos += 1
            continue
        count = int(text[pos + 5:pos + 8])
        pos += 8
        data = []
        while len(data) < 2 * count:
            if text[pos] not in "\r\n":
                data.append(text[pos])
            pos += 1
        pairs = [(ord(data[i]) - 82, ord(data[i + 1]) - 82) for i in range(0, len(data), 2)]
        (left, right), rest = pairs[0], pairs[1:]
        lines, current = [], []
        for x, y in rest:
            if (x, y) == (-50, 0):  # " R": pen up
                lines.append(current)
                current = []
            else:
                current.append((x, y))
        lines.append(current)
        glyphs.append(Strokes(left, right, [ln for ln in lines if ln]))
    return glyphs


@functools.lru_cache(maxsize=None)
def _table():
    with open(JHF, encoding="ascii") as f:
        glyphs = _parse(f.read())
    return {chr(32 + i): g for i, g in enumerate(glyphs)}


def strokes(ch):
    return _table()[ch]


def width(ch, cap=metrics.CAP):
    g = strokes(ch)
    return (g.right - g.left) * cap / CAP_UNITS


def polylines(ch, x, baseline, cap=metrics.CAP):
    """The character's strokes as polylines, its left side bearing at x."""
    g = strokes(ch)
    s = cap / CAP_UNITS
    return [[(x + (px - g.left) * s, baseline + (BASE_UNITS - py) * s) for px, py in line]
            for line in g.lines]


def ink_width(ch, cap=metrics.CAP):
    """Width of the strokes themselves, without side bearings (pen not included)."""
    xs = [px for line in strokes(ch).lines for px, _ in line]
    return (max(xs) - min(xs)) * cap / CAP_UNITS if xs else 0


def letter(ch, x, baseline, cap=metrics.CAP, pen=metrics.PEN):
    out = []
    for line in polylines(ch, x, baseline, cap):
        out += draw.stroke(line, pen)
    return out


def text(s, x, baseline, cap=metrics.CAP, pen=metrics.PEN):
    """A string set solid; returns (contours, advance)."""
    out = []
    for ch in s:
        out += letter(ch, x, baseline, cap, pen)
        x += width(ch, cap)
    return out, x


def text_width(s, cap=metrics.CAP):
    return sum(width(ch, cap) for ch in s)


def centred_text(s, cx, baseline, cap=metrics.CAP, pen=metrics.PEN):
    """A string whose ink is centred on cx."""
    contours, _ = text(s, 0, baseline, cap, pen)
    o = draw.Outline().add(contours)
    x0, _, x1, _ = o.bounds()
    return o.shifted(cx - (x0 + x1) / 2).contours
