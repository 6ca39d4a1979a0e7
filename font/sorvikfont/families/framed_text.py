"""Framed characters: digits, number signs, datum letters, brackets, the
diameter sign and square, the triangle and the statistical tolerance sign."""

import math

from .. import draw, hershey, metrics as m
from ..glyph import framed

PAD = 260  # extra room around a framed character, so the frame does not crowd it


def framed_char(code, family, ch):
    adv = hershey.width(ch) + PAD
    return framed(code, family, adv, hershey.letter(ch, PAD / 2, m.BASELINE))


def digits():
    return [framed_char(0x00EE + d, "Framed digits", str(d)) for d in range(10)]


def letters():
    return [framed_char(0x00C0 + i, "Framed datum letters", chr(ord("A") + i)) for i in range(26)]


def degree(cx, top, r=150):
    return draw.circle(cx, top - r, r)


def number_signs():
    fam = "Framed number signs"
    deg_adv = 600
    return [framed_char(0x00F9, fam, "."), framed_char(0x00FA, fam, "-"),
            framed_char(0x03CD, fam, "+"),
            framed(0x2022, fam, deg_adv, degree(deg_adv / 2, m.BASELINE + m.CAP))]


def diameter(cx, cy, r):
    a = math.radians(60)
    d = r * 1.4
    return (draw.circle(cx, cy, r)
            + draw.segment((cx - d * math.cos(a), cy - d * math.sin(a)),
                           (cx + d * math.cos(a), cy + d * math.sin(a))))


def square(cx, cy, half):
    return draw.stroke([(cx - half, cy - half), (cx + half, cy - half),
                        (cx + half, cy + half), (cx - half, cy + half)], closed=True)


def diameter_and_square():
    fam = "Framed diameter and square"
    adv = 1400
    return [framed(0x00E0, fam, adv, diameter(adv / 2, m.FRAME_MID, 440)),
            framed(0x0405, fam, adv, square(adv / 2, m.FRAME_MID, 440))]


# Brackets reach a little beyond the lettering, well clear of the rules.
BRACKET_TOP = m.BASELINE + m.CAP + 230
BRACKET_BOTTOM = m.BASELINE - 230


def square_bracket(x, hook):
    return draw.stroke([(x + hook, BRACKET_TOP), (x, BRACKET_TOP), (x, BRACKET_BOTTOM),
                        (x + hook, BRACKET_BOTTOM)])


def paren(x, bulge):
    return draw.bow(x, BRACKET_TOP, BRACKET_BOTTOM, bulge)


def brackets():
    fam = "Framed brackets"
    adv = 640
    return [framed(0x0401, fam, adv, square_bracket(250, 230)),
            framed(0x0402, fam, adv, square_bracket(adv - 250, -230)),
            framed(0x0403, fam, adv, paren(adv - 200, -220)),
            framed(0x0404, fam, adv, paren(200, 220))]


def triangle(cx, cy, half):
    return draw.stroke([(cx - half * 0.85, cy - half), (cx + half, cy),
                        (cx - half * 0.85, cy + half)], closed=True)


def statistical(cx, cy):
    w, h, point = 700, 380, 230
    hexagon = draw.stroke([(cx - w, cy), (cx - w + point, cy + h), (cx + w - point, cy + h),
                           (cx + w, cy), (cx + w - point, cy - h), (cx - w + point, cy - h)],
                          closed=True)
    cap = 460
    return hexagon + hershey.centred_text("ST", cx, cy - cap / 2, cap)


def other_signs():
    fam = "Other framed signs"
    return [framed(0x03CA, fam, 1300, triangle(650, m.FRAME_MID, 420)),
            framed(0x201E, fam, m.COMPARTMENT, statistical(m.COMPARTMENT / 2, m.FRAME_MID))]


def glyphs():
    return (digits() + letters() + number_signs() + diameter_and_square() + brackets()
            + other_signs())
