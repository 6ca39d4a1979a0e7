"""Units written as one glyph each: micro-inch and micrometre."""

from .. import draw, hershey, metrics as m
from ..glyph import free, keyed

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


def drawings():
    return keyed(FAMILY, {"micro-inch (\u00b5in)": lambda code: unit(code, "in"),
                          "micrometre (\u00b5m)": lambda code: unit(code, "m")})
