"""Weld symbols standing on the reference line.

Each kind is drawn once, above the line, in local coordinates: u across from
the symbol's centre, v up from the middle of the line. Below the line (the
arrow side) is the same drawing mirrored; vertical legs stay on the left.
"""

from .. import draw, metrics as m
from ..glyph import keyed
from .weldline import weld_glyph

FAMILY = "Weld types"
ADVANCE = 1100
H = 460  # height of a symbol above the line, before scaling
SCALE = 1.3  # drawn this much larger, to stand as tall as the weld text
PEN = m.PEN / SCALE  # so that the scaled strokes keep the font's one weight


def segment(p, q):
    return draw.segment(p, q, PEN)


def stroke(points):
    return draw.stroke(points, PEN)


def arc(cx, cy, r, a0, a1):
    return draw.arc(cx, cy, r, a0, a1, PEN)


def circle(cx, cy, r):
    return draw.circle(cx, cy, r, PEN)


def v_groove():
    return stroke([(-260, H), (0, 0), (260, H)])


def bevel():
    return segment((-130, 0), (-130, H)) + segment((-130, 0), (170, H))


def square_groove():
    return segment((-100, 0), (-100, H)) + segment((100, 0), (100, H))


def scarf():
    return segment((-220, 0), (20, H)) + segment((-20, 0), (220, H))


def u_groove():
    r, stem = 170, 150
    return (segment((0, 0), (0, stem)) + arc(0, stem + r, r, 180, 360)
            + segment((-r, stem + r), (-r, H)) + segment((r, stem + r), (r, H)))


def j_groove():
    # The branch leaves the upright part-way up and curves out like a J.
    x, start, r = -150, 140, 300
    return segment((x, 0), (x, H)) + arc(x, start + r, r, 270, 350)


def branch_at_line():
    # The branch leaves the upright at the line itself and sweeps up and away.
    x, r = -150, 520
    return segment((x, 0), (x, H)) + arc(x + r, 0, r, 180, 118)


def flare_bevel():
    r = 560
    return segment((-160, 0), (-160, H)) + arc(40 + r, 0, r, 180, 124)


def flare_v():
    r = 560
    return arc(80 + r, 0, r, 180, 124) + arc(-80 - r, 0, r, 0, 56)


def _flanged(x, outward):
    r = 130
    s = 1 if outward > 0 else -1
    return (segment((x, r), (x, H))
            + (arc(x + s * r, r, r, 180, 270) if s > 0 else arc(x - r, r, r, 0, -90)))


def edge_flange():
    return _flanged(-130, -1) + _flanged(130, 1)


def corner_flange():
    return segment((-130, 0), (-130, H)) + _flanged(130, 1)


def surfacing():
    r = 150
    return arc(-r, 0, r, 0, 180) + arc(r, 0, r, 0, 180)


def back_weld():
    return arc(0, 0, 200, 0, 180)


def melt_through():
    return draw.pie(0, 0, 200 + PEN / 2, 0, 180)


def bars():
    lo, hi, w, post = 150, 420, 250, 150
    return (segment((-w, lo), (w, lo)) + segment((-w, hi), (w, hi))
            + segment((-post, lo), (-post, hi)) + segment((post, lo), (post, hi)))


def stud():
    r = 210
    d = r * 0.7
    return (circle(0, r, r) + segment((-d, r - d), (d, r + d))
            + segment((-d, r + d), (d, r - d)))


def plain_circle():
    return circle(0, 210, 210)


def plug():
    return stroke([(-230, 0), (-230, 320), (230, 320), (230, 0)])


def edge():
    top = 420
    return (segment((-190, 0), (-190, top)) + segment((0, 0), (0, top))
            + segment((190, 0), (190, top)) + segment((-190, top), (190, top)))


def seam():
    # The two lines run well clear of the reference line between them, so the
    # three stay apart at small sizes.
    r, y = 300, 200
    return (circle(0, 0, r) + segment((-r - 120, y), (r + 120, y))
            + segment((-r - 120, -y), (r + 120, -y)))


def spot():
    return circle(0, 0, 260)


FILLET = H  # both legs of the fillet triangle, as tall as the other symbols
STAGGER = 140  # each triangle of a staggered fillet moved this far along the line


def fillet(shift=0):
    # The vertical leg is on the left on both sides of the line, whichever end
    # the arrow is at, as the standards draw it.
    x = shift - FILLET / 2
    return draw.stroke([(x, 0), (x, FILLET), (x + FILLET, 0)], PEN, closed=True)


ABOVE, BELOW, BOTH = "above", "below", "both"

# Meaning: the drawings above and below the line (None where that side is bare).
# The meanings are the code map's weld names; shapes without a sure standard
# name are named by their shape there, and so here.
TYPES = {
    "V-groove weld, other side, with melt-through": (v_groove, melt_through),
    "Scarf-groove weld, arrow side": (None, scarf),
    "Scarf-groove weld, other side": (scarf, None),
    "Scarf-groove weld, both sides": (scarf, scarf),
    "Flare-bevel groove weld, arrow side": (None, flare_bevel),
    "Flare-bevel groove weld, other side": (flare_bevel, None),
    "Flare-bevel groove weld, both sides": (flare_bevel, flare_bevel),
    "Flare-V groove weld, other side": (flare_v, None),
    "Flare-V groove weld, arrow side": (None, flare_v),
    "Flare-V groove weld, both sides": (flare_v, flare_v),
    "J-groove weld, arrow side": (None, j_groove),
    "J-groove weld, other side": (j_groove, None),
    "J-groove weld, both sides": (j_groove, j_groove),
    "U-groove weld, both sides": (u_groove, u_groove),
    "U-groove weld, other side": (u_groove, None),
    "U-groove weld, arrow side": (None, u_groove),
    "Upright with a curve from the line, both sides": (branch_at_line, branch_at_line),
    "Upright with a curve from the line, other side": (branch_at_line, None),
    "Upright with a curve from the line, arrow side": (None, branch_at_line),
    "V-groove weld, arrow side": (None, v_groove),
    "V-groove weld, both sides": (v_groove, v_groove),
    "V-groove weld, other side": (v_groove, None),
    "Square-groove weld, both sides": (square_groove, square_groove),
    "Square-groove weld, other side": (square_groove, None),
    "Square-groove weld, arrow side": (None, square_groove),
    "Edge-flange weld, other side": (edge_flange, None),
    "Edge-flange weld, arrow side": (None, edge_flange),
    "Corner-flange weld, other side": (corner_flange, None),
    "Corner-flange weld, arrow side": (None, corner_flange),
    "Surfacing weld": (None, surfacing),
    "U-groove weld, arrow side, with back or backing weld": (back_weld, u_groove),
    "V-groove weld, other side, with back or backing weld": (v_groove, back_weld),
    "Two bars joined by two uprights, other side": (bars, None),
    "Two bars joined by two uprights, arrow side": (None, bars),
    "Stud weld": (None, stud),
    "Spot or projection weld, arrow side": (None, plain_circle),
    "Spot or projection weld, other side": (plain_circle, None),
    "Plug or slot weld, arrow side": (None, plug),
    "Plug or slot weld, other side": (plug, None),
    "Bevel-groove weld, both sides": (bevel, bevel),
    "Bevel-groove weld, other side": (bevel, None),
    "Bevel-groove weld, arrow side": (None, bevel),
    "Edge weld, arrow side": (None, edge),
    "Edge weld, other side": (edge, None),
    "Edge weld, both sides": (edge, edge),
    "Fillet weld, arrow side": (None, fillet),
    "Fillet weld, other side": (fillet, None),
    "Fillet weld, both sides": (fillet, fillet),
    # Staggered: the other side's triangle ahead of the arrow side's.
    "Staggered intermittent fillet weld, both sides":
        (lambda: fillet(STAGGER), lambda: fillet(-STAGGER)),
}

# Symbols centred on the line rather than standing on it.
CENTRED = {"Seam weld": seam, "Spot or projection weld": spot}


def placed(contours, below):
    cx = ADVANCE / 2
    side = -1 if below else 1
    o = draw.Outline().add(contours)
    return o.transformed(lambda u, v: (cx + SCALE * u, m.WELD_LINE + side * SCALE * v)).contours


def _standing(above, below):
    contours = []
    if above:
        contours += placed(above(), False)
    if below:
        contours += placed(below(), True)
    return lambda code: weld_glyph(code, FAMILY, ADVANCE, contours)


def _centred(shape):
    return lambda code: weld_glyph(code, FAMILY, ADVANCE, placed(shape(), False))


def drawings():
    return keyed(FAMILY, {**{k: _standing(*sides) for k, sides in TYPES.items()},
                          **{k: _centred(shape) for k, shape in CENTRED.items()}})
