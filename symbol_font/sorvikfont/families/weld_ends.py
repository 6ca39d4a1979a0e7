"""The two ends of a welding symbol: tails and arrows.

Each end is drawn for the left end of the line in local coordinates, with the
junction of arrow and reference line at (0, 0) and the arrow reaching to the
left; the right ends are the same drawings mirrored.
"""

from .. import draw, metrics as m
from ..glyph import keyed
from .weldline import weld_glyph

LEFT_FAMILY = "Weld arrow ends, left"
RIGHT_FAMILY = "Weld arrow ends, right"
REACH = (520, 880)  # an arrow's run across and up or down
FLAG_STAFF = 720
FLAG_STAFF_X = -60  # the staff, left of the junction (a left end's local frame)
FLAG_CLEAR = 40  # room between the pennant's tip and the glyph's advance


def tail():
    return draw.segment((0, 0), (-300, 300)) + draw.segment((0, 0), (-300, -300))


def arrow(up):
    dx, dy = REACH
    return draw.arrow((0, 0), (-dx, dy if up else -dy), length=300, width=200)


def broken(up):
    s = 1 if up else -1
    return draw.stroke([(0, 0), (-240, s * 360), (-420, s * 360)]) + draw.arrow(
        (-420, s * 360), (-680, s * 880), length=300, width=200)


def flag():
    """Field weld flag on a staff, the pennant pointing away from the arrow.

    The pennant stays inside the glyph's advance, clear of the weld text that
    follows; the staff stands just on the arrow's side of the junction to give
    it room."""
    top = FLAG_STAFF
    x = FLAG_STAFF_X
    tip = LINE_AFTER - FLAG_CLEAR
    return (draw.segment((x, 0), (x, top))
            + draw.polygon([(x, top + 20), (tip, top - 120), (x, top - 260)]))


def all_around():
    return draw.circle(0, 0, 120)


LEFT = {
    "Tail": lambda: tail(),
    "Arrow, field weld, weld all around (up-left)": lambda: arrow(True) + flag() + all_around(),
    "Arrow, field weld, weld all around (down-left)": lambda: arrow(False) + flag() + all_around(),
    "Arrow, field weld (up-left)": lambda: arrow(True) + flag(),
    "Arrow, field weld (down-left)": lambda: arrow(False) + flag(),
    "Arrow, weld all around (down-left)": lambda: arrow(False) + all_around(),
    "Broken arrow (down-left)": lambda: broken(False),
    "Broken arrow (up-left)": lambda: broken(True),
    "Arrow (up-left)": lambda: arrow(True),
    "Arrow (down-left)": lambda: arrow(False),
}

RIGHT = {
    "Tail": lambda: tail(),
    "Arrow, field weld, weld all around (down-right)": lambda: arrow(False) + flag() + all_around(),
    "Arrow, field weld, weld all around (up-right)": lambda: arrow(True) + flag() + all_around(),
    "Arrow, field weld (down-right)": lambda: arrow(False) + flag(),
    "Arrow, field weld (up-right)": lambda: arrow(True) + flag(),
    "Broken arrow (down-right)": lambda: broken(False),
    "Broken arrow (up-right)": lambda: broken(True),
    "Arrow (down-right)": lambda: arrow(False),
    "Arrow (up-right)": lambda: arrow(True),
}

# The ends the lists do not offer: weld all around without the field weld
# flag, also on the right end.
MORE_LEFT_FAMILY = "Weld all-around arrows, left"
MORE_RIGHT_FAMILY = "Weld all-around arrows, right"
MORE_LEFT = {"Arrow, weld all around (up-left)": lambda: arrow(True) + all_around()}
MORE_RIGHT = {"Arrow, weld all around (down-right)": lambda: arrow(False) + all_around(),
              "Arrow, weld all around (up-right)": lambda: arrow(True) + all_around()}

MARGIN = 80
LINE_AFTER = 200  # line drawn past the junction within the glyph's own advance


def left_end(code, shape, family=LEFT_FAMILY):
    o = draw.Outline().add(shape())
    x0 = o.bounds()[0]
    j = MARGIN - x0
    o = o.transformed(lambda u, v: (j + u, m.WELD_LINE + v))
    return weld_glyph(code, family, j + LINE_AFTER, o.contours, left=j)


def right_end(code, shape, family=RIGHT_FAMILY):
    o = draw.Outline().add(shape())
    x0 = o.bounds()[0]
    j = LINE_AFTER
    o = o.transformed(lambda u, v: (j - u, m.WELD_LINE + v))
    return weld_glyph(code, family, j - x0 + MARGIN, o.contours, right=j)


def drawings():
    return {**keyed(LEFT_FAMILY, {k: lambda code, s=s: left_end(code, s) for k, s in LEFT.items()}),
            **keyed(RIGHT_FAMILY,
                    {k: lambda code, s=s: right_end(code, s) for k, s in RIGHT.items()}),
            **keyed(MORE_LEFT_FAMILY, {k: lambda code, s=s: left_end(code, s, MORE_LEFT_FAMILY)
                                       for k, s in MORE_LEFT.items()}),
            **keyed(MORE_RIGHT_FAMILY, {k: lambda code, s=s: right_end(code, s, MORE_RIGHT_FAMILY)
                                        for k, s in MORE_RIGHT.items()})}
