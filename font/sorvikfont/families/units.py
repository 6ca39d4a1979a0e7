"""Units written as one glyph each: micro-inch and micrometre."""

from .. import draw, hershey, metrics as m
from ..glyph import free

FAMILY = "Units"


def micro(x, baseline, cap=m.CAP):
    """The micro sign: a u whose left stem runs down below the line."""
    s = cap / hershey.CAP_UNITS
    out = hershey.letter("u", x, baseline, cap)
    g = hershey.strokes("u")
    stem_x = x + (g.lines[0][0][0] - g.left) * s
    out += draw.segment((stem_x, baseline + 5 * s), (stem_x, baseline - 7 * s))
    return out, x + hershey.width("u", cap)


def unit(code, rest):
    out, x = micro(0, m.BASELINE)
    text, _ = hershey.text(rest, x, m.BASELINE)
    return free(code, FAMILY, out + text, margin=80)


def glyphs():
    return [unit(0x201A, "in"), unit(0x2020, "m")]
