"""Circled capitals: the modifiers, framed in a compartment and free-standing (larger)."""

from .. import draw, hershey, metrics as m
from ..glyph import framed, free

FRAMED_CODES = {0x00DD: "L", 0x00DE: "M", 0x00DF: "S", 0x2026: "T", 0x0178: "F",
                0x017E: "P", 0x03C7: "U", 0x03C9: "I"}
FREE_CODES = {0x0153: "L", 0x00B8: "M", 0x00AE: "S", 0x00AF: "T", 0x0161: "F",
              0x02DC: "P", 0x03C8: "U", 0x03CE: "I"}


def circled(letter, cx, cy, r):
    cap = r * 1.15
    return draw.circle(cx, cy, r) + hershey.centred_text(letter, cx, cy - cap / 2, cap)


# A framed modifier's compartment is this wide; its circle fills it but for a
# small gap on each side, so the letter stays legible at list and palette sizes.
ADVANCE = 1420
SIDE_GAP = 110


def glyphs():
    adv = ADVANCE
    r = (adv - 2 * SIDE_GAP - m.PEN) / 2
    out = [framed(c, "Framed modifiers", adv, circled(ch, adv / 2, m.FRAME_MID, r))
           for c, ch in FRAMED_CODES.items()]
    out += [free(c, "Free-standing modifiers", circled(ch, 0, m.FRAME_MID, 580))
            for c, ch in FREE_CODES.items()]
    return out
