"""Free-standing shapes without a single standard name."""

import math

from .. import draw, metrics as m
from ..glyph import free, keyed

FAMILY = "Free-standing other shapes"
C = m.FRAME_MID


def all_around():
    # Leader from the lower left to a bend with a circle, then a horizontal shoulder.
    bend = (150, C + 420)
    return (draw.arrow(bend, (-480, C - 560), length=300, width=210)
            + draw.circle(bend[0], bend[1], 150)
            + draw.segment(bend, (bend[0] + 620, bend[1])))


def split_circle():
    r = 440
    return (draw.circle(0, C, r) + draw.segment((-r - 220, C), (r + 220, C))
            + draw.segment((0, C), (0, C + r)))


def circle_diameter():
    r = 440
    return draw.circle(0, C, r) + draw.segment((-r, C), (r, C))


def crossed_line():
    return (draw.segment((0, C - 540), (0, C + 540)) + draw.segment((-300, C + 220), (300, C + 220))
            + draw.segment((-300, C - 220), (300, C - 220)))


def crossed_triangle():
    h = 440
    left, tip = -420, 500
    # The X sits on the triangle's incentre, inside its incircle with room to
    # spare, so it keeps clear of all three sides.
    side = math.hypot(tip - left, h)
    cx = (2 * side * left + 2 * h * tip) / (2 * side + 2 * h)
    r = (h * (tip - left)) / (side + h)
    arm = (r - m.PEN - 50) / math.sqrt(2)
    return (draw.stroke([(left, C - h), (tip, C), (left, C + h)], closed=True)
            + draw.segment((cx - arm, C - arm), (cx + arm, C + arm))
            + draw.segment((cx - arm, C + arm), (cx + arm, C - arm)))


SHAPES = {
    "all around (leader with a circle at its bend)": all_around,
    "circle split by a horizontal line, with a radius in the upper half": split_circle,
    "circle with a horizontal diameter": circle_diameter,
    "vertical line crossed by two horizontal lines": crossed_line,
    "right-pointing triangle with an X inside": crossed_triangle,
}


def _drawn(shape):
    return lambda code: free(code, FAMILY, shape(), min_advance=900)


def drawings():
    return keyed(FAMILY, {meaning: _drawn(shape) for meaning, shape in SHAPES.items()})
