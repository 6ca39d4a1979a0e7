"""The piece of reference line every weld glyph stands on."""

from .. import draw, metrics as m
from ..glyph import make

HALF = m.PEN / 2


def line(x0, x1):
    return draw.rect(x0, m.WELD_LINE - HALF, x1, m.WELD_LINE + HALF)


def weld_glyph(code, family, advance, contours, left=None, right=None):
    """A glyph carrying its piece of line, overhanging so neighbours join."""
    x0 = -m.WELD_LEFT if left is None else left
    x1 = advance + m.WELD_RIGHT if right is None else right
    g = make(code, family, advance, line(x0, x1), contours)
    g.carries_line = True
    return g
