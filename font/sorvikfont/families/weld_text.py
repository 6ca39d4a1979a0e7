"""Small characters above or below a piece of reference line, and the bare line."""

from .. import draw, hershey, metrics as m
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


def glyphs():
    out = []
    for i, ch in enumerate(CHARS):
        adv = hershey.width(ch, m.WELD_CAP) + 60
        code_above = (0x0391 if ch.isalpha() else 0x03AF - 0x28) + (i if ch.isalpha() else ord(ch))
        code_below = (0x0200 if ch.isalpha() else 0x021E - 0x28) + (i if ch.isalpha() else ord(ch))
        out.append(weld_glyph(code_above, ABOVE, adv, draw.Outline().add(small(ch, True))
                              .shifted(30).contours))
        out.append(weld_glyph(code_below, BELOW, adv, draw.Outline().add(small(ch, False))
                              .shifted(30).contours))
    out.append(weld_glyph(0x0390, "Weld space", SPACE_ADVANCE, []))
    return out
