"""Frame pieces: ends, divider, empty compartment, slanted and pointed ends,
tall parentheses and the thin measuring bar."""

import math

from .. import draw, metrics as m
from ..glyph import keyed, make, rules

TOP, BOTTOM = m.TOP_RULE[1], m.BOTTOM_RULE[0]
TOP_MID = sum(m.TOP_RULE) / 2
BOTTOM_MID = sum(m.BOTTOM_RULE) / 2
END = 300      # advance of a frame end or divider
INSET = 90     # from a frame end's outer side to its vertical rule
SLANT = 520    # horizontal run of a slanted frame side
POINT = 520    # depth of a pointed frame end
FAMILY_ENDS = "Frame ends and divider"


def vertical_rule(x):
    return draw.rect(x, BOTTOM, x + m.RULE, TOP)


def left_end(code):
    x = INSET
    return make(code, FAMILY_ENDS, END, vertical_rule(x), rules(END, left=x))


def divider(code):
    x = (END - m.RULE) / 2
    return make(code, FAMILY_ENDS, END, vertical_rule(x), rules(END))


def right_end(code):
    x = END - INSET - m.RULE
    return make(code, FAMILY_ENDS, END, vertical_rule(x),
                rules(END, right=x + m.RULE))


def empty_compartment(code):
    return make(code, "Empty compartment", m.COMPARTMENT, rules(m.COMPARTMENT))


def _slanted_side(x):
    """A frame side rising from (x, bottom) to the right, RULE wide across."""
    w = m.RULE / math.cos(math.atan2(SLANT, TOP - BOTTOM))
    return draw.polygon([(x, BOTTOM), (x + SLANT, TOP), (x + SLANT + w, TOP), (x + w, BOTTOM)])


def slanted_left_end(code):
    adv = INSET + SLANT + 2 * m.RULE
    x = INSET
    return make(code, "Slanted frame ends", adv, _slanted_side(x),
                draw.rect(x + SLANT, m.TOP_RULE[0], adv + m.RULE_RIGHT, TOP),
                draw.rect(x, BOTTOM, adv + m.RULE_RIGHT, m.BOTTOM_RULE[1]))


def slanted_right_end(code):
    adv = INSET + SLANT + 2 * m.RULE
    x = 0
    w = m.RULE / math.cos(math.atan2(SLANT, TOP - BOTTOM))
    return make(code, "Slanted frame ends", adv, _slanted_side(x),
                draw.rect(-m.RULE_LEFT, m.TOP_RULE[0], x + SLANT + w, TOP),
                draw.rect(-m.RULE_LEFT, BOTTOM, x + w, m.BOTTOM_RULE[1]))


def pointed_left_end(code):
    adv = INSET + POINT + m.RULE
    x = INSET + m.RULE / 2
    tip = (x, m.FRAME_MID)
    return make(code, "Pointed frame ends", adv,
                draw.stroke([(x + POINT, TOP_MID), tip, (x + POINT, BOTTOM_MID)], pen=m.RULE),
                rules(adv, left=x + POINT))


def pointed_right_end(code):
    adv = INSET + POINT + m.RULE
    x = adv - INSET - m.RULE / 2
    tip = (x, m.FRAME_MID)
    return make(code, "Pointed frame ends", adv,
                draw.stroke([(x - POINT, TOP_MID), tip, (x - POINT, BOTTOM_MID)], pen=m.RULE),
                rules(adv, right=x - POINT))


def _tall_paren(x_ends, bulge):
    """An arc through (x_ends, top) and (x_ends, bottom) bowing by bulge (negative: left)."""
    return draw.bow(x_ends, TOP - m.PEN / 2, BOTTOM + m.PEN / 2, bulge)


TALL_PAREN_ADVANCE = 420


def tall_opening_paren(code):
    adv = TALL_PAREN_ADVANCE
    return make(code, "Tall parentheses", adv, _tall_paren(adv - 60, -260))


def tall_closing_paren(code):
    adv = TALL_PAREN_ADVANCE
    return make(code, "Tall parentheses", adv, _tall_paren(60, 260))


def thin_bar(code):
    adv = 200
    return make(code, "Thin vertical bar", adv, vertical_rule((adv - m.RULE) / 2))


def drawings():
    return {
        **keyed(FAMILY_ENDS, {"left end of a frame": left_end, "compartment divider": divider,
                              "right end of a frame": right_end}),
        **keyed("Empty compartment", {"empty compartment (extends a frame)": empty_compartment}),
        **keyed("Slanted frame ends", {"slanted left end of a frame": slanted_left_end,
                                       "slanted right end of a frame": slanted_right_end}),
        **keyed("Pointed frame ends", {"pointed left end of a frame": pointed_left_end,
                                       "pointed right end of a frame": pointed_right_end}),
        **keyed("Tall parentheses", {"tall opening parenthesis": tall_opening_paren,
                                     "tall closing parenthesis": tall_closing_paren}),
        **keyed("Thin vertical bar", {"thin vertical bar": thin_bar}),
    }
