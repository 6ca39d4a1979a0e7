"""Circled capitals: the modifiers, framed in a compartment and free-standing (larger)."""

from .. import draw, hershey, metrics as m
from ..glyph import framed, free, keyed

# Meaning to the capital in the circle; the same eight framed and free-standing.
LETTERS = {
    "circled L (least material condition)": "L",
    "circled M (maximum material condition)": "M",
    "circled S (regardless of feature size)": "S",
    "circled T (tangent plane)": "T",
    "circled F (free state)": "F",
    "circled P (projected tolerance zone)": "P",
    "circled U (unequally disposed)": "U",
    "circled I": "I",
}


def circled(letter, cx, cy, r):
    cap = r * 1.15
    return draw.circle(cx, cy, r) + hershey.centred_text(letter, cx, cy - cap / 2, cap)


# A framed modifier's compartment is this wide; its circle fills it but for a
# small gap on each side, so the letter stays legible at list and palette sizes.
ADVANCE = 1420
SIDE_GAP = 110


def _framed(ch):
    adv = ADVANCE
    r = (adv - 2 * SIDE_GAP - m.PEN) / 2
    return lambda code: framed(code, "Framed modifiers", adv, circled(ch, adv / 2, m.FRAME_MID, r))


def _free(ch):
    return lambda code: free(code, "Free-standing modifiers", circled(ch, 0, m.FRAME_MID, 580))


def drawings():
    return {**keyed("Framed modifiers", {k: _framed(ch) for k, ch in LETTERS.items()}),
            **keyed("Free-standing modifiers", {k: _free(ch) for k, ch in LETTERS.items()})}
