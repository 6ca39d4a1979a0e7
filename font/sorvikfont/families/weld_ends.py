"""The two ends of a welding symbol: tails and arrows.

Each end is drawn for the left end of the line in local coordinates, with the
junction of arrow and reference line at (0, 0) and the arrow reaching to the
left; the right ends are the same drawings mirrored.
"""

from .. import draw, metrics as m
from .weldline import weld_glyph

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
    0x0101: lambda: tail(),
    0x0105: lambda: arrow(True) + flag() + all_around(),
    0x0107: lambda: arrow(False) + flag() + all_around(),
    0x0109: lambda: arrow(True) + flag(),
    0x010B: lambda: arrow(False) + flag(),
    0x010C: lambda: arrow(False) + all_around(),
    0x010D: lambda: broken(False),
    0x0110: lambda: broken(True),
    0x013D: lambda: arrow(True),
    0x013F: lambda: arrow(False),
}

RIGHT = {
    0x0102: lambda: tail(),
    0x0104: lambda: arrow(False) + flag() + all_around(),
    0x0106: lambda: arrow(True) + flag() + all_around(),
    0x0108: lambda: arrow(False) + flag(),
    0x010A: lambda: arrow(True) + flag(),
    0x010E: lambda: broken(False),
    0x010F: lambda: broken(True),
    0x013C: lambda: arrow(False),
    0x013E: lambda: arrow(True),
}

MARGIN = 80
LINE_AFTER = 200  # line drawn past the junction within the glyph's own advance


def left_end(code, shape):
    o = draw.Outline().add(shape())
    x0 = o.bounds()[0]
    j = MARGIN - x0
    o = o.transformed(lambda u, v: (j + u, m.WELD_LINE + v))
    return weld_glyph(code, "Weld arrow ends, left", j + LINE_AFTER, o.contours, left=j)


def right_end(code, shape):
    o = draw.Outline().add(shape())
    x0 = o.bounds()[0]
    j = LINE_AFTER
    o = o.transformed(lambda u, v: (j - u, m.WELD_LINE + v))
    return weld_glyph(code, "Weld arrow ends, right", j - x0 + MARGIN, o.contours, right=j)


def glyphs():
    return ([left_end(c, s) for c, s in LEFT.items()]
            + [right_end(c, s) for c, s in RIGHT.items()])
