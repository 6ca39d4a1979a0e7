"""Weld symbols standing on the reference line.

Each kind is drawn once, above the line, in local coordinates: u across from
the symbol's centre, v up from the middle of the line. Below the line (the
arrow side) is the same drawing mirrored; vertical legs stay on the left.
"""

from .. import draw, metrics as m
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


ABOVE, BELOW, BOTH = "above", "below", "both"

# code: the drawings above and below the line (None where that side is bare).
TYPES = {
    0x0103: (v_groove, melt_through),
    0x0111: (None, scarf), 0x0112: (scarf, None), 0x0113: (scarf, scarf),
    0x0114: (None, flare_bevel), 0x0115: (flare_bevel, None), 0x0116: (flare_bevel, flare_bevel),
    0x0117: (flare_v, None), 0x0118: (None, flare_v), 0x0119: (flare_v, flare_v),
    0x011A: (None, j_groove), 0x011B: (j_groove, None), 0x011C: (j_groove, j_groove),
    0x011D: (u_groove, u_groove), 0x011E: (u_groove, None), 0x011F: (None, u_groove),
    0x0120: (branch_at_line, branch_at_line), 0x0121: (branch_at_line, None),
    0x0122: (None, branch_at_line),
    0x0123: (None, v_groove), 0x0124: (v_groove, v_groove), 0x0125: (v_groove, None),
    0x0126: (square_groove, square_groove), 0x0127: (square_groove, None),
    0x0128: (None, square_groove),
    0x012B: (edge_flange, None), 0x012C: (None, edge_flange),
    0x012D: (corner_flange, None), 0x012E: (None, corner_flange),
    0x012F: (None, surfacing),
    0x0130: (back_weld, u_groove),
    0x0131: (v_groove, back_weld),
    0x0132: (bars, None), 0x0133: (None, bars),
    0x0134: (None, stud),
    0x0135: (None, plain_circle), 0x0136: (plain_circle, None),
    0x0137: (None, plug), 0x0138: (plug, None),
    0x0139: (bevel, bevel), 0x013A: (bevel, None), 0x013B: (None, bevel),
    0x0142: (None, edge), 0x0141: (edge, None), 0x0140: (edge, edge),
}

# Symbols centred on the line rather than standing on it.
CENTRED = {0x0129: seam, 0x012A: spot}


def placed(contours, below):
    cx = ADVANCE / 2
    side = -1 if below else 1
    o = draw.Outline().add(contours)
    return o.transformed(lambda u, v: (cx + SCALE * u, m.WELD_LINE + side * SCALE * v)).contours


def glyphs():
    out = []
    for code, (above, below) in TYPES.items():
        contours = []
        if above:
            contours += placed(above(), False)
        if below:
            contours += placed(below(), True)
        out.append(weld_glyph(code, FAMILY, ADVANCE, contours))
    for code, shape in CENTRED.items():
        out.append(weld_glyph(code, FAMILY, ADVANCE, placed(shape(), False)))
    return out
