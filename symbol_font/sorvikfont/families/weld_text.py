"""Small characters above or below a piece of reference line, and the bare line."""

from .. import draw, hershey, metrics as m
from ..glyph import keyed
from .weldline import HALF, weld_glyph

ABOVE = "Weld text, above"
BELOW = "Weld text, below"
CHARS = [chr(c) for c in range(ord("A"), ord("Z") + 1)] + [chr(c) for c in range(0x28, 0x3A)]
SPACE_ADVANCE = 546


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
    o = draw.Outline().add(hershey.letter(ch, 0, base, cap))
    _, y0, _, y1 = o.bounds()
    if y0 < lo or y1 > hi:
        k = min(1, (hi - lo) / (y1 - y0))
        mid = (lo + hi) / 2
        c = (y0 + y1) / 2
        o = o.transformed(lambda x, y: (x, mid + (y - c) * k))
    return o.contours


def _text(family, ch, above):
    adv = hershey.width(ch, m.WELD_CAP) + 60
    contours = draw.Outline().add(small(ch, above)).shifted(30).contours
    return lambda code: weld_glyph(code, family, adv, contours)


def drawings():
    return {**keyed(ABOVE, {f'"{ch}" above the line (other side)': _text(ABOVE, ch, True)
                            for ch in CHARS}),
            **keyed(BELOW, {f'"{ch}" below the line (arrow side)': _text(BELOW, ch, False)
                            for ch in CHARS}),
            **keyed("Weld space", {"Reference line":
                                   lambda code: weld_glyph(code, "Weld space", SPACE_ADVANCE, [])})}
