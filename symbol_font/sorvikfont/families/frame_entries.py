"""The frame entries of ASME Y14.5-2018 and ISO 1101:2017 that the font lacked,
each in the family it belongs to: the per-unit slash and the comma framed, the
lowercase degrees of freedom framed as datum letters, a narrow space and the
dynamic profile triangle framed, the envelope sign framed and free-standing,
and the all-over and between signs free-standing."""

from .. import draw, hershey, metrics as m
from ..glyph import framed, free, keyed
from .framed_text import PAD
from .modifiers import ADVANCE, SIDE_GAP, circled
from .other_shapes import all_around

C = m.FRAME_MID
NUMBER_SIGNS = "Framed number signs"
LETTERS = "Framed datum letters"
SIGNS = "Other framed signs"
MODIFIERS = "Framed modifiers"
FREE_MODIFIERS = "Free-standing modifiers"
SHAPES = "Free-standing other shapes"


def _framed_char(family, ch):
    adv = hershey.width(ch) + PAD
    return lambda code: framed(code, family, adv, hershey.letter(ch, PAD / 2, m.BASELINE))


def dynamic_triangle(cx, cy, half):
    # An upright triangle, as ASME Y14.5 draws the dynamic profile modifier.
    return draw.stroke([(cx - half, cy - half * 0.85), (cx + half, cy - half * 0.85),
                        (cx, cy + half * 0.85)], closed=True)


def all_over():
    # The all-around leader with a second, larger circle round the first.
    bend = (150, C + 420)
    return all_around() + draw.circle(bend[0], bend[1], 300)


def between():
    half = 700
    return (draw.arrow((0, C), (-half, C), length=300, width=260)
            + draw.arrow((0, C), (half, C), length=300, width=260))


def drawings():
    r = (ADVANCE - 2 * SIDE_GAP - m.PEN) / 2
    return {
        **keyed(NUMBER_SIGNS, {
            "framed slash (per unit length)": _framed_char(NUMBER_SIGNS, "/"),
            "framed comma": _framed_char(NUMBER_SIGNS, ","),
        }),
        **keyed(LETTERS, {f"framed letter {ch}": _framed_char(LETTERS, ch) for ch in "uvwxyz"}),
        **keyed(SIGNS, {
            "framed narrow space": lambda code: framed(code, SIGNS, 360, []),
            "framed triangle (dynamic profile)":
                lambda code: framed(code, SIGNS, 1300, dynamic_triangle(650, C, 480)),
        }),
        **keyed(MODIFIERS, {
            "framed circled E (envelope)":
                lambda code: framed(code, MODIFIERS, ADVANCE, circled("E", ADVANCE / 2, C, r)),
        }),
        **keyed(FREE_MODIFIERS, {
            "circled E (envelope)":
                lambda code: free(code, FREE_MODIFIERS, circled("E", 0, C, 580)),
        }),
        **keyed(SHAPES, {
            "all over (leader with two circles at its bend)":
                lambda code: free(code, SHAPES, all_over(), min_advance=900),
            "between (arrow pointing both ways)": lambda code: free(code, SHAPES, between()),
        }),
    }
