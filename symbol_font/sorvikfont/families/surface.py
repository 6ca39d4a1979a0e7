"""Surface texture symbols: the check mark with a short left and a long right leg."""

import math

from .. import draw, hershey, metrics as m
from ..glyph import free, keyed

FAMILY = "Surface texture"
SHORT = 620   # length of the short left leg
LONG = 1300   # length of the long right leg


def legs(angle=60):
    a = math.radians(angle)
    vertex = (0, m.BASELINE - 150)
    left = (vertex[0] - SHORT * math.cos(a), vertex[1] + SHORT * math.sin(a))
    right = (vertex[0] + LONG * math.cos(a), vertex[1] + LONG * math.sin(a))
    return vertex, left, right


def basic(angle=60):
    vertex, left, right = legs(angle)
    return draw.stroke([left, vertex, right])


def closing_bar(angle=60, pen=m.PEN):
    vertex, left, _ = legs(angle)
    a = math.radians(angle)
    # The bar meets the long leg at the height of the short leg's top.
    x_right = vertex[0] + (left[1] - vertex[1]) / math.tan(a)
    return draw.segment(left, (x_right, left[1]), pen)


def removal_required():
    return basic() + closing_bar()


def heavy_bar(angle, weight):
    """A bar of the given weight filling the V below the short leg's top, its
    ends on the legs' centre lines so it never sticks out of the triangle."""
    vertex, left, _ = legs(angle)
    run = 1 / math.tan(math.radians(angle))
    top = left[1] + m.PEN / 2
    bottom = top - weight
    return draw.polygon([(vertex[0] - (top - vertex[1]) * run, top),
                         (vertex[0] + (top - vertex[1]) * run, top),
                         (vertex[0] + (bottom - vertex[1]) * run, bottom),
                         (vertex[0] - (bottom - vertex[1]) * run, bottom)])


def removal_required_heavy():
    return basic(52) + heavy_bar(52, 2 * m.PEN)


def removal_prohibited():
    vertex, left, _ = legs()
    # Circle touching both legs; the legs lean 30 degrees from the vertical.
    r = 0.8 * (left[1] - vertex[1]) / 3
    cy = vertex[1] + r / math.sin(math.radians(30))
    return basic() + draw.circle(vertex[0], cy, r)


VALUE_CAP = 760  # roughness digits, large enough to read on a palette button
VALUE_GAP = 90  # between digits, set closer than the lettering's own spacing


def with_value(value):
    vertex, left, _ = legs()
    a = math.radians(60)
    base = left[1] + 90
    # Written above the short leg, ending just short of the long leg.
    right_edge = vertex[0] + (base - vertex[1]) / math.tan(a) - 140
    contours, x = [], 0
    for ch in value:
        letter = draw.Outline().add(hershey.letter(ch, 0, base, VALUE_CAP))
        x0, _, x1, _ = letter.bounds()
        contours += letter.shifted(x - x0).contours
        x += x1 - x0 + VALUE_GAP
    o = draw.Outline().add(contours)
    o = o.shifted(right_edge - o.bounds()[2])
    return basic() + o.contours


SHAPES = {
    "surface texture, basic symbol": basic,
    "surface texture, material removal required": removal_required,
    "surface texture, material removal required (heavy bar)": removal_required_heavy,
    "surface texture, material removal prohibited": removal_prohibited,
    "surface texture, roughness 8": lambda: with_value("8"),
    "surface texture, roughness 16": lambda: with_value("16"),
    "surface texture, roughness 32": lambda: with_value("32"),
    "surface texture, roughness 63": lambda: with_value("63"),
    "surface texture, roughness 125": lambda: with_value("125"),
}


def _drawn(shape):
    return lambda code: free(code, FAMILY, shape(), margin=120)


def drawings():
    return keyed(FAMILY, {meaning: _drawn(shape) for meaning, shape in SHAPES.items()})
