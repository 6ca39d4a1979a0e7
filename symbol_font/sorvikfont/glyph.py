"""A glyph of the font: its code point, the family it belongs to, advance and outline."""

from dataclasses import dataclass

from . import draw, metrics as m


@dataclass
class Glyph:
    code: int
    family: str
    advance: int
    outline: draw.Outline
    # Whether the glyph draws a piece of the weld reference line; only such
    # glyphs take the line's hinting, as lowercase letters share its edges.
    carries_line: bool = False


def make(code, family, advance, *contour_lists):
    o = draw.Outline()
    for c in contour_lists:
        o.add(c)
    return Glyph(code, family, round(advance), o)


def rules(advance, left=-m.RULE_LEFT, right=None):
    """The top and bottom frame rules of a compartment."""
    right = advance + m.RULE_RIGHT if right is None else right
    return (draw.rect(left, m.TOP_RULE[0], right, m.TOP_RULE[1])
            + draw.rect(left, m.BOTTOM_RULE[0], right, m.BOTTOM_RULE[1]))


def framed(code, family, advance, contours):
    """A compartment glyph: the drawing between the two frame rules."""
    return make(code, family, advance, rules(advance), contours)


def free(code, family, contours, margin=150, min_advance=0):
    """A free-standing glyph: the drawing centred between side bearings, no rules."""
    o = draw.Outline().add(contours)
    x0, _, x1, _ = o.bounds()
    advance = max(x1 - x0 + 2 * margin, min_advance)
    return Glyph(code, family, round(advance), o.shifted((advance - x0 - x1) / 2))


def keyed(family, makers):
    """A family's drawings keyed as the code map names them: (family, meaning) to
    a function that draws the glyph for the code point the code map gives it."""
    return {(family, meaning): maker for meaning, maker in makers.items()}
