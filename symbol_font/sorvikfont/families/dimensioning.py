"""Free-standing dimensioning signs."""

import math

from .. import draw, metrics as m
from ..glyph import free, keyed
from .framed_text import degree, diameter, square

FAMILY = "Free-standing dimensioning signs"
C = m.FRAME_MID
MIN_ADVANCE = 900


def plus_minus():
    h = 380
    y = C + 180
    return (draw.segment((-h, y), (h, y)) + draw.segment((0, y - h), (0, y + h))
            + draw.segment((-h, C - 480), (h, C - 480)))


def depth():
    # A downward arrow hanging from a bar.
    top, bottom = C + 500, C - 520
    return (draw.segment((-300, top), (300, top)) + draw.segment((0, top), (0, bottom))
            + draw.stroke([(-200, bottom + 320), (0, bottom), (200, bottom + 320)]))


def counterbore():
    h = 420
    return draw.stroke([(-h, C + 380), (-h, C - 380), (h, C - 380), (h, C + 380)])


def countersink():
    return draw.stroke([(-540, C + 300), (0, C - 240), (540, C + 300)])


def arc_length():
    r = 620
    return draw.arc(0, C - 250, r, 35, 145)


def slope():
    return draw.stroke([(-480, C + 320), (-480, C - 320), (520, C - 320)], closed=True)


def conical_taper():
    h = 320
    return (draw.stroke([(-420, C - h), (420, C), (-420, C + h)], closed=True)
            + draw.segment((-640, C), (640, C)))


def centre_line():
    r = 400
    return (draw.arc(0, C, r, 50, 310) + draw.segment((0, C + 560), (0, C - 560))
            + draw.segment((0, C - 560), (420, C - 560)))


SHAPES = {
    "diameter": lambda: diameter(0, C, 440),
    "plus-minus": plus_minus,
    "degree": lambda: degree(0, m.BASELINE + m.CAP, 170),
    "square": lambda: square(0, C, 440),
    "depth": depth,
    "counterbore or spotface": counterbore,
    "countersink": countersink,
    "arc length": arc_length,
    "slope": slope,
    "conical taper": conical_taper,
    "centre line": centre_line,
}


def _drawn(shape):
    return lambda code: free(code, FAMILY, shape(), min_advance=MIN_ADVANCE)


def drawings():
    return keyed(FAMILY, {meaning: _drawn(shape) for meaning, shape in SHAPES.items()})
