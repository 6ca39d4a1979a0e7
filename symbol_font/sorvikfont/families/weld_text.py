"""Small characters above or below a piece of reference line, and the bare line."""

from .. import draw, hershey, metrics as m
from ..glyph import keyed
from .weldline import HALF, weld_glyph

ABOVE = "Weld text, above"
BELOW = "Weld text, below"
CHARS = [chr(c) for c in range(ord("A"), ord("Z") + 1)] + [chr(c) for c in range(0x28, 0x3A)]
DIMENSIONS_ABOVE = "Weld dimensions, above"
DIMENSIONS_BELOW = "Weld dimensions, below"
# Dimensions: ISO's lower-case prefixes and counts, the groove angle's degree
# sign, the multiplication sign of "n × l" and the equals sign.
DIMENSION_CHARS = [chr(c) for c in range(ord("a"), ord("z") + 1)] + ["\u00b0", "\u00d7", "="]
SPACE_ADVANCE = 546


def sign_letter(ch, x, baseline, cap):
    """A Hershey letter, or the degree and multiplication signs its ASCII
    strokes lack: a small ring at the cap height, a cross on the x-height."""
    s = cap / hershey.CAP_UNITS
    if ch == "\u00b0":
        r = 3 * s
        return draw.circle(x + 2 * s + r, baseline + cap - r, r)
    if ch == "\u00d7":
        lo, hi = baseline + 2 * s, baseline + 12 * s
        x0, x1 = x + 3 * s, x + 13 * s
        return draw.segment((x0, lo), (x1, hi)) + draw.segment((x0, hi), (x1, lo))
    return hershey.letter(ch, x, baseline, cap)


def sign_width(ch, cap):
    s = cap / hershey.CAP_UNITS
    if ch == "\u00b0":
        return 10 * s
    if ch == "\u00d7":
        return 16 * s
    return hershey.width(ch, cap)


def _zone(above):
    if above:
        return m.WELD_LINE + HALF + m.WELD_GAP, m.WELD_TOP
    return m.WELD_BOTTOM, m.WELD_LINE - HALF - m.WELD_GAP


def small(ch, above):
    """The character at weld text size, inside its zone; tall signs such as
    parentheses are pressed down to fit."""
    lo, hi = _zone(above)
    cap = m.WELD_CAP
    base = (lo + hi) / 2 - cap / 2
    o = draw.Outline().add(sign_letter(ch, 0, base, cap))
    _, y0, _, y1 = o.bounds()
    if y0 < lo or y1 > hi:
        k = min(1, (hi - lo) / (y1 - y0))
        mid = (lo + hi) / 2
        c = (y0 + y1) / 2
        o = o.transformed(lambda x, y: (x, mid + (y - c) * k))
    return o.contours


def _text(family, ch, above):
    adv = sign_width(ch, m.WELD_CAP) + 60
    contours = draw.Outline().add(small(ch, above)).shifted(30).contours
    return lambda code: weld_glyph(code, family, adv, contours)


def drawings():
    return {**keyed(ABOVE, {f'"{ch}" above the line (other side)': _text(ABOVE, ch, True)
                            for ch in CHARS}),
            **keyed(BELOW, {f'"{ch}" below the line (arrow side)': _text(BELOW, ch, False)
                            for ch in CHARS}),
            **keyed(DIMENSIONS_ABOVE,
                    {f'"{ch}" above the line (other side)': _text(DIMENSIONS_ABOVE, ch, True)
                     for ch in DIMENSION_CHARS}),
            **keyed(DIMENSIONS_BELOW,
                    {f'"{ch}" below the line (arrow side)': _text(DIMENSIONS_BELOW, ch, False)
                     for ch in DIMENSION_CHARS}),
            **keyed("Weld space", {"Reference line":
                                   lambda code: weld_glyph(code, "Weld space", SPACE_ADVANCE, [])})}
