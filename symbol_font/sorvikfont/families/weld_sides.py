"""Welds side by side: the weld symbol's place on the reference line, each
side's weld and supplementary symbols drawn over it, the dashed
identification line and the tail text.

The place carries the line; the marks have no advance of their own and are
drawn over the place before them, in the same local coordinates as the weld
types (u across from the symbol's centre, v away from the line), so that any
weld on the arrow side and any on the other side stand on one continuous line.
"""

from .. import draw, hershey, metrics as m
from ..glyph import keyed, make
from . import weld_types as t
from .weld_text import small, sign_letter, sign_width
from .weldline import HALF, weld_glyph

PLACES = "Weld symbol places"
ABOVE = "Weld marks, above the line"
BELOW = "Weld marks, below the line"
ABOVE_DASHED = "Weld marks, above a dashed line"
BELOW_DASHED = "Weld marks, below a dashed line"
TAIL = "Weld tail text"

# The dashed line: this far from the line's centre, clear of the weld text on
# its side; its period divides the place's advance, so that the dashes of the
# place and of the pieces beside it fall evenly.
DASH_OFFSET = 170
DASH_PERIOD = t.ADVANCE // 4  # 275
DASH = 165

KINDS = {
    "Fillet weld": t.fillet,
    "Square-groove weld": t.square_groove,
    "V-groove weld": t.v_groove,
    "Bevel-groove weld": t.bevel,
    "U-groove weld": t.u_groove,
    "J-groove weld": t.j_groove,
    "Flare-V groove weld": t.flare_v,
    "Flare-bevel groove weld": t.flare_bevel,
    "Scarf-groove weld": t.scarf,
    "Plug or slot weld": t.plug,
    "Spot or projection weld": t.plain_circle,
    "Seam weld": lambda: t.circle(0, 210, 210) + t.segment((-330, 210), (330, 210)),
    # A seam as the standards draw it on a side: two lines through the circle.
    "Seam weld, two lines": lambda: (t.circle(0, 230, 210) + t.segment((-330, 170), (330, 170))
                                     + t.segment((-330, 290), (330, 290))),
    "Stud weld": t.stud,
    "Surfacing weld": t.surfacing,
    "Edge weld": t.edge,
    "Edge-flange weld": t.edge_flange,
    "Corner-flange weld": t.corner_flange,
    "Back or backing weld": t.back_weld,
}

TOP = t.H + 70  # contours stand this far from the line, clear of every weld
CHORD, SAG = 170, 50
RADIUS = (CHORD ** 2 + SAG ** 2) / (2 * SAG)


def _sweep():
    import math
    return math.degrees(math.asin(CHORD / RADIUS))


def flush(p):
    return p.shape(t.segment((-CHORD, TOP), (CHORD, TOP)))


def convex(p):
    a = _sweep()
    return p.shape(t.arc(0, TOP + SAG - RADIUS, RADIUS, 90 - a, 90 + a))


def concave(p):
    a = _sweep()
    return p.shape(t.arc(0, TOP - SAG + RADIUS, RADIUS, 270 - a, 270 + a))


def toes_blended(p):
    r = 110
    return p.shape(t.arc(-330, r, r, 270, 360) + t.arc(330, r, r, 270, 180))


def finish(letter):
    return lambda p: p.text(letter, 330, TOP - 100, 280)


def melt_through(p):
    return p.shape(t.melt_through())


def box(half, height):
    return draw.stroke([(-half, 0), (-half, height), (half, height), (half, 0)], t.PEN, closed=True)


def backing(p):
    return p.shape(box(220, 200))


def marked_backing(letters, half):
    return lambda p: p.shape(box(half, 320)) + p.text(letters, 0, 160, 200)


def insert(p):
    return p.shape(box(150, 300))


SUPPLEMENTARY = {
    "Flush contour": flush,
    "Convex contour": convex,
    "Concave contour": concave,
    "Toes blended smoothly": toes_blended,
    "Finish C (chipping)": finish("C"),
    "Finish G (grinding)": finish("G"),
    "Finish M (machining)": finish("M"),
    "Finish R (rolling)": finish("R"),
    "Finish H (hammering)": finish("H"),
    "Finish U (unspecified)": finish("U"),
    "Melt-through": melt_through,
    "Backing": backing,
    "Permanent backing (M)": marked_backing("M", 220),
    "Removable backing (MR)": marked_backing("MR", 300),
    "Consumable insert": insert,
}


class Placement:
    """Local drawing coordinates to the glyph's: over the place that ends at
    the glyph's origin, above or below the line or the dashed line."""

    def __init__(self, below, dashed):
        self.side = -1 if below else 1
        self.base = m.WELD_LINE + self.side * (DASH_OFFSET if dashed else 0)
        self.cx = -t.ADVANCE / 2

    def point(self, u, v):
        return self.cx + t.SCALE * u, self.base + self.side * t.SCALE * v

    def shape(self, contours):
        o = draw.Outline().add(contours)
        return o.transformed(self.point).contours

    def text(self, letters, u, v, cap):
        """Letters upright on either side, their ink centred at (u, v)."""
        x, y = self.point(u, v)
        contours, _ = hershey.text(letters, 0, 0, cap)
        o = draw.Outline().add(contours)
        x0, y0, x1, y1 = o.bounds()
        return o.shifted(x - (x0 + x1) / 2, y - (y0 + y1) / 2).contours


def mark(family, below, dashed, drawing):
    p = Placement(below, dashed)
    return lambda code: make(code, family, 0, drawing(p))


def _kind(shape):
    return lambda p: p.shape(shape())


def _marks(family, below, dashed):
    drawings = {**{k: _kind(s) for k, s in KINDS.items()}, **SUPPLEMENTARY}
    return keyed(family, {k: mark(family, below, dashed, d) for k, d in drawings.items()})


def dashes(x0, x1, above):
    y = m.WELD_LINE + (DASH_OFFSET if above else -DASH_OFFSET)
    out = []
    start = (DASH_PERIOD - DASH) / 2
    for k in range(round((x1 - x0) / DASH_PERIOD)):
        a = x0 + k * DASH_PERIOD + start
        out += draw.rect(a, y - HALF, a + DASH, y + HALF)
    return out


def place(dashed=None):
    extra = [] if dashed is None else dashes(0, t.ADVANCE, dashed)
    return lambda code: weld_glyph(code, PLACES, t.ADVANCE, extra)


def piece(above):
    return lambda code: weld_glyph(code, PLACES, DASH_PERIOD, dashes(0, DASH_PERIOD, above))


def spacer(code):
    w, h = 220 * t.SCALE, 180 * t.SCALE
    cx = -t.ADVANCE / 2
    outline = draw.stroke([(cx - w, m.WELD_LINE - h), (cx - w, m.WELD_LINE + h),
                           (cx + w, m.WELD_LINE + h), (cx + w, m.WELD_LINE - h)], closed=True)
    return make(code, ABOVE, 0, outline)


TAIL_CHARS = ([chr(c) for c in range(ord("A"), ord("Z") + 1)]
              + [chr(c) for c in range(ord("a"), ord("z") + 1)]
              + [chr(c) for c in range(ord("0"), ord("9") + 1)]
              + list("()*+,-./:=") + ["\u00b0", "\u00d7"])


def tail_char(ch):
    """A character of the tail text, as tall as the weld text, centred on the
    line's height; the line does not run on past the tail's fork."""
    base = m.WELD_LINE - m.WELD_CAP / 2
    contours = sign_letter(ch, 30, base, m.WELD_CAP)
    adv = sign_width(ch, m.WELD_CAP) + 60
    return lambda code: make(code, TAIL, adv, contours)


def drawings():
    return {
        **keyed(PLACES, {"Weld symbol place": place(),
                         "Weld symbol place, dashed line above": place(True),
                         "Weld symbol place, dashed line below": place(False),
                         "Dashed line piece, above": piece(True),
                         "Dashed line piece, below": piece(False)}),
        **keyed(ABOVE, {"Spacer": spacer}),
        **_marks(ABOVE, False, False),
        **_marks(BELOW, True, False),
        **_marks(ABOVE_DASHED, False, True),
        **_marks(BELOW_DASHED, True, True),
        **keyed(TAIL, {f'"{ch}" after the tail': tail_char(ch) for ch in TAIL_CHARS}),
    }
