"""Framed characters: digits, number signs, datum letters, brackets, the
diameter sign and square, the triangle and the statistical tolerance sign."""

import math

from .. import draw, hershey, metrics as m
from ..glyph import framed, keyed

PAD = 260  # extra room around a framed character, so the frame does not crowd it


def framed_char(family, ch):
    adv = hershey.width(ch) + PAD
    return lambda code: framed(code, family, adv, hershey.letter(ch, PAD / 2, m.BASELINE))


def digits():
    return keyed("Framed digits",
                 {f"framed digit {d}": framed_char("Framed digits", str(d)) for d in range(10)})


def letters():
    fam = "Framed datum letters"
    return keyed(fam, {f"framed letter {ch}": framed_char(fam, ch)
                       for ch in map(chr, range(ord("A"), ord("Z") + 1))})


def degree(cx, top, r=150):
    return draw.circle(cx, top - r, r)


def number_signs():
    fam = "Framed number signs"
    deg_adv = 600
    return keyed(fam, {
        "framed decimal point": framed_char(fam, "."),
        "framed minus sign": framed_char(fam, "-"),
        "framed plus sign": framed_char(fam, "+"),
        "framed degree sign":
            lambda code: framed(code, fam, deg_adv, degree(deg_adv / 2, m.BASELINE + m.CAP)),
    })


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
    return keyed(fam, {
        "framed diameter sign":
            lambda code: framed(code, fam, adv, diameter(adv / 2, m.FRAME_MID, 440)),
        "framed square": lambda code: framed(code, fam, adv, square(adv / 2, m.FRAME_MID, 440)),
    })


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
    return keyed(fam, {
        "framed opening square bracket":
            lambda code: framed(code, fam, adv, square_bracket(250, 230)),
        "framed closing square bracket":
            lambda code: framed(code, fam, adv, square_bracket(adv - 250, -230)),
        "framed opening parenthesis": lambda code: framed(code, fam, adv, paren(adv - 200, -220)),
        "framed closing parenthesis": lambda code: framed(code, fam, adv, paren(200, 220)),
    })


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
    return keyed(fam, {
        "framed right-pointing triangle":
            lambda code: framed(code, fam, 1300, triangle(650, m.FRAME_MID, 420)),
        "statistical tolerance (ST in an elongated hexagon)":
            lambda code: framed(code, fam, m.COMPARTMENT,
                                statistical(m.COMPARTMENT / 2, m.FRAME_MID)),
    })


def drawings():
    return {**digits(), **letters(), **number_signs(), **diameter_and_square(), **brackets(),
            **other_signs()}
