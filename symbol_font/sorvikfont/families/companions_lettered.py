"""The datum target and the surface texture symbol at the drawing's letter
height: their text is as tall as a frame's, and the circle and the symbol
grow to hold it, reaching beyond the line box above and below (the picture
grows to hold them; symbol_font/README.md, The line box).

The text is set in cells of two half columns, as in the smaller symbols of
companions.py: a character has no advance and inks the cell that starts at
the pen; the half columns after it (a piece of circle, of bar, or blank)
carry the advance."""

import math

from .. import draw, metrics as m
from ..glyph import keyed, make
from .companions import ROW_CHARS, ABOVE_CHARS, small_char

H = m.CAP  # the drawing's letter height, as a frame writes it
HALF = 500
CELL = 2 * HALF
GAP = 140  # between a row of text and the line beside it, pen edge to pen edge
OVERLAP = 60  # straight pieces reach into their neighbours, as in companions.py

# Datum target: the circle centred on the frame's middle, the text a gap above
# and below its diameter. It holds three cells in each half; its radius clears
# the ink of that text by a pen and a margin.
DIVIDER = m.FRAME_MID
UPPER_BASE = DIVIDER + m.PEN + GAP
LOWER_BASE = DIVIDER - m.PEN - GAP - H
TEXT_REACH = UPPER_BASE + H + m.PEN / 2 - DIVIDER
CIRCLE_CELLS = 3
TARGET_R = math.hypot(CIRCLE_CELLS * HALF - m.PEN, TEXT_REACH) + m.PEN + 40
SIDE = 100  # room left of the circle
END = SIDE + TARGET_R - CIRCLE_CELLS * HALF  # advance of either end


def row_char(family, ch, base):
    return lambda code: make(code, family, 0, small_char(ch, base, H, cell=CELL))


TARGET = "Datum target at letter height"
TARGET_UPPER = "Datum target text, upper half"
TARGET_LOWER = "Datum target text, lower half"
SURFACE = "Surface texture at letter height"
FIRST = "Surface texture text, first row"
SECOND = "Surface texture text, second row"
ABOVE = "Surface texture text, above the bar"

TARGET_SIZE_CHARS = "0123456789.,-/×⌀"
LABEL_CHARS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def target_text():
    return {**keyed(TARGET_UPPER, {f'"{ch}", upper half': row_char(TARGET_UPPER, ch, UPPER_BASE)
                                   for ch in TARGET_SIZE_CHARS}),
            **keyed(TARGET_LOWER, {f'"{ch}", lower half': row_char(TARGET_LOWER, ch, LOWER_BASE)
                                   for ch in LABEL_CHARS})}


def target_left(code):
    cx = END + CIRCLE_CELLS * HALF
    return make(code, TARGET, END, draw.arc(cx, DIVIDER, TARGET_R, 90, 270),
                draw.bar((cx - TARGET_R, DIVIDER), (END + OVERLAP, DIVIDER)))


def target_right(code):
    cx = -CIRCLE_CELLS * HALF
    return make(code, TARGET, END, draw.arc(cx, DIVIDER, TARGET_R, -90, 90),
                draw.bar((-OVERLAP, DIVIDER), (cx + TARGET_R, DIVIDER)))


def column(code, family, ys):
    pieces = []
    for y in ys:
        pieces += draw.bar((-OVERLAP, y), (HALF + OVERLAP, y))
    return make(code, family, HALF, pieces)


# A movable target's circle comes to a point on its left: two tangents at
# right angles, the diameter running into the point.
MOVABLE_CX = SIDE + TARGET_R * math.sqrt(2)


def movable_left(code):
    cx = MOVABLE_CX
    touch = [(cx + TARGET_R * math.cos(math.radians(a)),
              DIVIDER + TARGET_R * math.sin(math.radians(a))) for a in (135, 225)]
    return make(code, TARGET, cx - CIRCLE_CELLS * HALF,
                draw.arc(cx, DIVIDER, TARGET_R, 90, 135),
                draw.stroke([touch[0], (SIDE, DIVIDER), touch[1]]),
                draw.arc(cx, DIVIDER, TARGET_R, 225, 270),
                draw.bar((SIDE, DIVIDER), (cx - CIRCLE_CELLS * HALF + OVERLAP, DIVIDER)))


# The target point: a cross as tall as a letter, its leader running right into
# the circle's left end.
CROSS_HALF = H / 2
POINT_ADVANCE = 1600


def target_point(code):
    c = (60 + m.PEN / 2 + CROSS_HALF, DIVIDER)
    return make(code, TARGET, POINT_ADVANCE,
                draw.segment((c[0] - CROSS_HALF, c[1] - CROSS_HALF),
                             (c[0] + CROSS_HALF, c[1] + CROSS_HALF)),
                draw.segment((c[0] - CROSS_HALF, c[1] + CROSS_HALF),
                             (c[0] + CROSS_HALF, c[1] - CROSS_HALF)),
                draw.bar(c, (POINT_ADVANCE + SIDE + m.PEN / 2, DIVIDER)))


# A size too long for the circle stands right of it on a leader, level with
# the upper half's text, the leader running from the circle to the size.
SIZE_MID = UPPER_BASE + H / 2
SIZE_LEADER = 700


def size_leader(code):
    # The glyph follows the right end: the circle's centre lies END - SIDE - TARGET_R
    # left of the right end's advance, that is SIDE + TARGET_R left of this origin.
    cx = -SIDE - TARGET_R
    rim = cx + math.sqrt(TARGET_R ** 2 - (SIZE_MID - DIVIDER) ** 2)
    return make(code, TARGET, SIZE_LEADER + GAP,
                draw.segment((rim, SIZE_MID), (SIZE_LEADER, SIZE_MID)))


def blank_half_column(family):
    return lambda code: make(code, family, HALF)


def target_pieces():
    return keyed(TARGET, {
        "left half of the circle": target_left,
        "right half of the circle": target_right,
        "half column of the widened circle":
            lambda code: column(code, TARGET, (DIVIDER - TARGET_R, DIVIDER, DIVIDER + TARGET_R)),
        "half column of the diameter": lambda code: column(code, TARGET, (DIVIDER,)),
        "target point, cross with its leader": target_point,
        "movable target, left half of the circle coming to a point": movable_left,
        "leader to a size outside the circle": size_leader,
        "blank half column": blank_half_column(TARGET),
    })


# Surface texture: the first requirement on the line's baseline, the bar a gap
# above it, the production method over the bar, the second requirement below
# the first, each row clear of the descenders above it. The long leg rises
# three letter heights to the bar, the short one 1.4 (the standards'
# proportions); the lay sign stands right of the long leg's foot, the
# machining allowance left of the short leg.
DESCENT = H * 7 / 21  # of g, j, p, q and y below the baseline (Hershey's proportions)
FIRST_BASE = m.BASELINE
BAR = FIRST_BASE + H + m.PEN + GAP
ABOVE_BASE = BAR + m.PEN + GAP + DESCENT
SECOND_BASE = FIRST_BASE - DESCENT - m.PEN - GAP - H
VERTEX_Y = BAR - 3 * H
SHORT_RISE = 1.4 * H
LEG_ANGLE = math.radians(60)
VERTEX_X = 60 + m.PEN / 2 + SHORT_RISE / math.tan(LEG_ANGLE)
SYMBOL_ADVANCE = VERTEX_X + (BAR - VERTEX_Y) / math.tan(LEG_ANGLE)
AROUND_R = 0.3 * H
LAY_SIGNS = "=⊥XMCRP"


def symbol(process, all_around):
    vertex = (VERTEX_X, VERTEX_Y)
    left = (VERTEX_X - SHORT_RISE / math.tan(LEG_ANGLE), VERTEX_Y + SHORT_RISE)
    top = (SYMBOL_ADVANCE, BAR)
    out = draw.stroke([left, vertex, top])
    if process == "removal":
        out += draw.segment(left, (VERTEX_X + SHORT_RISE / math.tan(LEG_ANGLE), left[1]))
    elif process == "no removal":
        r = 0.8 * SHORT_RISE / 3
        out += draw.circle(VERTEX_X, VERTEX_Y + r / math.sin(math.radians(30)), r)
    if all_around:
        out += draw.circle(top[0], top[1], AROUND_R)
        out += draw.bar((top[0] - AROUND_R, BAR), top)
    return out


def lay_at_foot(sign):
    """The lay sign right of the long leg's foot, drawn back from the origin
    the symbol's advance leaves at the long leg's top; it has no advance."""
    # Clear of the leg at the sign's top, by a gap.
    x = VERTEX_X + (H + m.PEN) / math.tan(LEG_ANGLE) + GAP - SYMBOL_ADVANCE
    return lambda code: make(code, SURFACE, 0,
                             draw.Outline().add(small_char(sign, VERTEX_Y, H, cell=CELL))
                             .shifted(x).contours)


def bar_column(code):
    return make(code, SURFACE, HALF, draw.bar((-OVERLAP, BAR), (HALF + OVERLAP, BAR)))


def surface_pieces():
    shapes = {}
    for process, caption in (("any", "any process"), ("removal", "material removal required"),
                             ("no removal", "material removal prohibited")):
        for around in (False, True):
            name = f"symbol with long leg, {caption}" + (", all around" if around else "")
            shapes[name] = (lambda p, r: lambda code: make(code, SURFACE, SYMBOL_ADVANCE,
                                                           symbol(p, r)))(process, around)
    shapes["bar, half column"] = bar_column
    shapes["blank half column"] = blank_half_column(SURFACE)
    for sign in LAY_SIGNS:
        shapes[f'lay "{sign}" at the foot of the long leg'] = lay_at_foot(sign)
    return keyed(SURFACE, shapes)


def surface_text():
    return {**keyed(FIRST, {f'"{ch}", first row': row_char(FIRST, ch, FIRST_BASE)
                            for ch in ROW_CHARS}),
            **keyed(SECOND, {f'"{ch}", second row': row_char(SECOND, ch, SECOND_BASE)
                             for ch in ROW_CHARS}),
            **keyed(ABOVE, {f'"{ch}", above the bar': row_char(ABOVE, ch, ABOVE_BASE)
                            for ch in ABOVE_CHARS})}


# The families whose glyphs reach beyond the line box.
TALL_FAMILIES = (TARGET, TARGET_UPPER, TARGET_LOWER, SURFACE, FIRST, SECOND, ABOVE)


def drawings():
    return {**target_text(), **target_pieces(), **surface_pieces(), **surface_text()}
