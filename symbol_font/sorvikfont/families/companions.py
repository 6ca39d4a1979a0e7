"""The symbols that stand beside a frame: the datum feature symbol's leader,
the datum target's divided circle, the surface texture symbol with its long
leg and bar, the small characters written inside them.

Text inside a datum target or under a surface texture bar is set in cells of
two half columns: a small character has no advance and inks the cell that
starts at the pen, and the half columns after it (a piece of circle, of bar,
or blank) carry the advance. So any text makes one closed shape."""

import math

from .. import draw, hershey, metrics as m
from ..glyph import keyed, make

HALF_COLUMN = 230
CELL = 2 * HALF_COLUMN
SMALL_CAP = 380
DIVIDER = m.FRAME_MID  # the datum target's horizontal diameter
UPPER_BASE = DIVIDER + 100  # upper half of a target, first row under a surface bar
LOWER_BASE = DIVIDER - 100 - SMALL_CAP  # lower half, second row under a bar
BAR = 1340  # the surface texture bar's centre line
ABOVE_CAP = 300
ABOVE_BASE = 1540  # the production method, over the bar
# Straight pieces reach this far into their neighbours: where two pieces met
# edge to edge, each would ink the pixel they share only in part.
OVERLAP = 60

# The target's circle holds three cells in each half: its radius clears the
# corners of that text by a pen and a margin.
TEXT_HALF_HEIGHT = UPPER_BASE + SMALL_CAP + m.PEN / 2 - DIVIDER
TARGET_R = math.hypot(3 * HALF_COLUMN, TEXT_HALF_HEIGHT) + m.PEN / 2 + 60
TARGET_SIDE = 100  # room left of the circle
TARGET_END = TARGET_SIDE + TARGET_R - 3 * HALF_COLUMN  # advance of either end

ROW_CHARS = ("0123456789" + "".join(map(chr, range(ord("A"), ord("Z") + 1)))
             + "".join(map(chr, range(ord("a"), ord("z") + 1))) + ".,-/=" + "⊥×⌀µ")
ABOVE_CHARS = ROW_CHARS[:-len("=⊥×⌀µ")]

UPPER = "Small text, upper row"
LOWER = "Small text, lower row"
ABOVE = "Small text, above the bar"


def _drawn_sign(ch, base, cap):
    """Signs the Hershey strokes lack, drawn on the same pen and cap height."""
    w = cap * 0.8
    if ch == "⊥":
        return (draw.segment((0, base), (w, base)) + draw.segment((w / 2, base), (w / 2, base + cap)))
    if ch == "×":
        a = cap * 0.3
        c = (w / 2, base + cap / 2)
        return (draw.segment((c[0] - a, c[1] - a), (c[0] + a, c[1] + a))
                + draw.segment((c[0] - a, c[1] + a), (c[0] + a, c[1] - a)))
    if ch == "⌀":
        r = cap * 0.36
        c = (w / 2, base + cap / 2)
        d = r * 1.45
        s = math.radians(60)
        return (draw.circle(c[0], c[1], r)
                + draw.segment((c[0] - d * math.cos(s), c[1] - d * math.sin(s)),
                               (c[0] + d * math.cos(s), c[1] + d * math.sin(s))))
    if ch == "µ":
        # A "u" with a stem down to the descender, as the micro sign is written.
        out = hershey.letter("u", 0, base, cap)
        x0 = hershey.polylines("u", 0, base, cap)[0][0][0]
        return out + draw.segment((x0, base + cap * 14 / 21), (x0, base - cap * 7 / 21))
    raise KeyError(ch)


def small_char(ch, base, cap, top=None, cell=CELL):
    """The character centred in a cell starting at x = 0; wide letters are
    narrowed to keep clear of their neighbours, and a sign reaching above
    `top` is pressed down to it."""
    contours = _drawn_sign(ch, base, cap) if ch in "⊥×⌀µ" else hershey.letter(ch, 0, base, cap)
    o = draw.Outline().add(contours)
    x0, y0, x1, y1 = o.bounds()
    room = cell - 2 * m.PEN
    k = min(1.0, room / (x1 - x0))
    ky = 1.0 if top is None or y1 <= top else (top - y0) / (y1 - y0)
    return o.transformed(lambda x, y: (cell / 2 + (x - (x0 + x1) / 2) * k,
                                       y0 + (y - y0) * ky)).contours


def _char(family, ch, base, cap, top=None):
    return lambda code: make(code, family, 0, small_char(ch, base, cap, top))


def char_name(ch, row):
    return f'small "{ch}", {row}'


def small_text():
    return {**keyed(UPPER, {char_name(ch, "upper row"): _char(UPPER, ch, UPPER_BASE, SMALL_CAP)
                            for ch in ROW_CHARS}),
            **keyed(LOWER, {char_name(ch, "lower row"): _char(LOWER, ch, LOWER_BASE, SMALL_CAP)
                            for ch in ROW_CHARS}),
            **keyed(ABOVE, {char_name(ch, "above the bar"): _char(ABOVE, ch, ABOVE_BASE, ABOVE_CAP,
                                                                    m.ASCENDER - 20)
                            for ch in ABOVE_CHARS})}


# Datum feature symbol: the triangle on the feature, its leader running right
# into the left end of the frame around the datum letter.
LEADER_ADVANCE = 1100
TRIANGLE_HALF = 300
TRIANGLE_DEPTH = 520
FRAME_END_INSET = 90  # where the next glyph, a frame's left end, has its vertical rule


def leader(filled):
    base_x = 60 + m.PEN / 2
    apex = (base_x + TRIANGLE_DEPTH, DIVIDER)
    corners = [(base_x, DIVIDER - TRIANGLE_HALF), apex, (base_x, DIVIDER + TRIANGLE_HALF)]
    triangle = (draw.polygon(corners) + draw.stroke(corners, closed=True) if filled
                else draw.stroke(corners, closed=True))
    reach = LEADER_ADVANCE + FRAME_END_INSET + m.RULE / 2
    return triangle + draw.segment(apex, (reach, DIVIDER))


def datum_feature_leaders():
    fam = "Datum feature leaders"
    return keyed(fam, {
        "datum feature leader, filled triangle":
            lambda code: make(code, fam, LEADER_ADVANCE, leader(True)),
        "datum feature leader, open triangle":
            lambda code: make(code, fam, LEADER_ADVANCE, leader(False)),
    })


# Datum target: the left end draws the left half of the circle and the
# diameter up to its advance, the circle centred three half columns right of
# it; the right end the other half, centred three half columns left of its
# origin. Between them, six half columns of diameter close a circle; each
# further half column adds a piece of the top and bottom too.
def target_left(code):
    cx = TARGET_END + 3 * HALF_COLUMN
    return make(code, "Datum target pieces", TARGET_END,
                draw.arc(cx, DIVIDER, TARGET_R, 90, 270),
                draw.bar((cx - TARGET_R, DIVIDER), (TARGET_END + OVERLAP, DIVIDER)))


def target_right(code):
    cx = -3 * HALF_COLUMN
    return make(code, "Datum target pieces", TARGET_END,
                draw.arc(cx, DIVIDER, TARGET_R, -90, 90),
                draw.bar((-OVERLAP, DIVIDER), (cx + TARGET_R, DIVIDER)))


def target_column(code, ys):
    pieces = []
    for y in ys:
        pieces += draw.bar((-OVERLAP, y), (HALF_COLUMN + OVERLAP, y))
    return make(code, "Datum target pieces", HALF_COLUMN, pieces)


# A movable target's circle comes to a point on its left, where the leader
# meets it: two tangents at right angles, the diameter running into the point.
MOVABLE_APEX = TARGET_SIDE
MOVABLE_CX = MOVABLE_APEX + TARGET_R * math.sqrt(2)


def movable_left(code):
    cx = MOVABLE_CX
    touch = [(cx + TARGET_R * math.cos(math.radians(a)),
              DIVIDER + TARGET_R * math.sin(math.radians(a))) for a in (135, 225)]
    return make(code, "Datum target pieces", cx - 3 * HALF_COLUMN,
                draw.arc(cx, DIVIDER, TARGET_R, 90, 135),
                draw.stroke([touch[0], (MOVABLE_APEX, DIVIDER), touch[1]]),
                draw.arc(cx, DIVIDER, TARGET_R, 225, 270),
                draw.bar((MOVABLE_APEX, DIVIDER), (cx - 3 * HALF_COLUMN + OVERLAP, DIVIDER)))


# The target point: a cross of two lines at right angles on the feature, its
# leader running right into the circle's left end (or a movable one's point).
CROSS_HALF = 220
POINT_ADVANCE = 800


def target_point(code):
    c = (60 + m.PEN / 2 + CROSS_HALF, DIVIDER)
    return make(code, "Datum target pieces", POINT_ADVANCE,
                draw.segment((c[0] - CROSS_HALF, c[1] - CROSS_HALF),
                             (c[0] + CROSS_HALF, c[1] + CROSS_HALF)),
                draw.segment((c[0] - CROSS_HALF, c[1] + CROSS_HALF),
                             (c[0] + CROSS_HALF, c[1] - CROSS_HALF)),
                draw.bar(c, (POINT_ADVANCE + TARGET_SIDE + m.PEN / 2, DIVIDER)))


def datum_target_pieces():
    return keyed("Datum target pieces", {
        "datum target, left half of the circle": target_left,
        "datum target, right half of the circle": target_right,
        "datum target, half column of the widened circle":
            lambda code: target_column(code, (DIVIDER - TARGET_R, DIVIDER, DIVIDER + TARGET_R)),
        "datum target, half column of the diameter": lambda code: target_column(code, (DIVIDER,)),
        "datum target point, cross with its leader": target_point,
        "movable datum target, left half of the circle coming to a point": movable_left,
    })


# Surface texture with its long leg reaching up to the bar that the text
# under it needs; the bar itself comes with the half columns after it.
VERTEX_Y = -150
SHORT = 620
LEG_ANGLE = 60
VERTEX_X = 60 + m.PEN / 2 + SHORT * math.cos(math.radians(LEG_ANGLE))
LONG_RUN = (BAR - VERTEX_Y) / math.tan(math.radians(LEG_ANGLE))
SYMBOL_ADVANCE = VERTEX_X + LONG_RUN  # the bar starts at the long leg's top
AROUND_R = 110


def extended(process, all_around):
    a = math.radians(LEG_ANGLE)
    vertex = (VERTEX_X, VERTEX_Y)
    left = (vertex[0] - SHORT * math.cos(a), vertex[1] + SHORT * math.sin(a))
    top = (SYMBOL_ADVANCE, BAR)
    out = draw.stroke([left, vertex, top])
    if process == "removal":
        out += draw.segment(left, (vertex[0] + (left[1] - vertex[1]) / math.tan(a), left[1]))
    elif process == "no removal":
        r = 0.8 * (left[1] - vertex[1]) / 3
        out += draw.circle(vertex[0], vertex[1] + r / math.sin(math.radians(30)), r)
    if all_around:
        # The bar's half columns reach into the circle; the bar meets it inside.
        out += draw.circle(top[0], top[1], AROUND_R)
        out += draw.bar((top[0] - AROUND_R, BAR), top)
    return out


def bar_column(code):
    return make(code, "Surface texture, extended", HALF_COLUMN,
                draw.bar((-OVERLAP, BAR), (HALF_COLUMN + OVERLAP, BAR)))


def surface_extended():
    fam = "Surface texture, extended"
    shapes = {}
    for process, caption in (("any", "any process"), ("removal", "material removal required"),
                             ("no removal", "material removal prohibited")):
        for around in (False, True):
            name = f"surface texture with long leg, {caption}" + (", all around" if around
                                                                   else "")
            shapes[name] = (lambda p, r: lambda code: make(code, fam, SYMBOL_ADVANCE,
                                                           extended(p, r)))(process, around)
    shapes["surface texture bar, half column"] = bar_column
    return keyed(fam, shapes)


def drawings():
    return {**small_text(), **datum_feature_leaders(), **datum_target_pieces(),
            **surface_extended()}
