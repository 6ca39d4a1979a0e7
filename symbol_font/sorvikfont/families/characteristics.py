"""Geometric characteristics: the same fourteen drawings framed in a compartment
and free-standing."""

import math

from .. import draw, metrics as m, union
from ..glyph import framed, free, keyed

FRAMED = "Framed characteristics"
FREE = "Free-standing characteristics"

S = m.SYMBOL
H = S / 2


def position(cx, cy):
    r = 0.3 * S
    return (draw.circle(cx, cy, r) + draw.segment((cx - H, cy), (cx + H, cy))
            + draw.segment((cx, cy - H), (cx, cy + H)))


def flatness(cx, cy):
    h, w, slant = 0.22 * S, 0.36 * S, 0.2 * S
    return draw.stroke([(cx - w - slant, cy - h), (cx + w - slant, cy - h),
                        (cx + w + slant, cy + h), (cx - w + slant, cy + h)], closed=True)


def circularity(cx, cy):
    return draw.circle(cx, cy, 0.4 * S)


def cylindricity(cx, cy):
    r = 0.27 * S
    out = draw.circle(cx, cy, r)
    a = math.radians(60)  # the tangents lean like an italic stroke
    dx, dy = math.cos(a) * H, math.sin(a) * H
    nx, ny = math.sin(a) * r, -math.cos(a) * r
    for k in (1, -1):
        ox, oy = cx + k * nx, cy + k * ny
        out += draw.segment((ox - dx, oy - dy), (ox + dx, oy + dy))
    return out


def profile_line(cx, cy):
    r = 0.42 * S
    return draw.arc(cx, cy - 0.2 * S, r, 0, 180)


def profile_surface(cx, cy):
    r = 0.42 * S
    y = cy - 0.2 * S
    return draw.arc(cx, y, r, 0, 180) + draw.segment((cx - r, y), (cx + r, y))


def angularity(cx, cy):
    x0, y0 = cx - 0.45 * S, cy - 0.3 * S
    top = (x0 + 0.9 * S * math.cos(math.radians(30)), y0 + 0.9 * S * math.sin(math.radians(30)))
    return draw.stroke([top, (x0, y0), (cx + 0.45 * S, y0)])


def perpendicularity(cx, cy):
    y0 = cy - 0.38 * S
    return (draw.segment((cx - 0.42 * S, y0), (cx + 0.42 * S, y0))
            + draw.segment((cx, y0), (cx, cy + 0.42 * S)))


def parallelism(cx, cy):
    a = math.radians(65)
    dx, dy = math.cos(a) * 0.42 * S, math.sin(a) * 0.42 * S
    out = []
    for ox in (-0.14 * S, 0.14 * S):
        out += draw.segment((cx + ox - dx, cy - dy), (cx + ox + dx, cy + dy))
    return out


def concentricity(cx, cy):
    return draw.circle(cx, cy, 0.4 * S) + draw.circle(cx, cy, 0.2 * S)


def symmetry(cx, cy):
    out = draw.segment((cx - 0.45 * S, cy), (cx + 0.45 * S, cy))
    for dy in (-0.25 * S, 0.25 * S):
        out += draw.segment((cx - 0.27 * S, cy + dy), (cx + 0.27 * S, cy + dy))
    return out


def straightness(cx, cy):
    return draw.segment((cx - 0.45 * S, cy), (cx + 0.45 * S, cy))


def _runout_arrow(x, y, d):
    """A 45 degree arrow of length d whose tail sits at (x, y)."""
    return draw.arrow((x, y), (x + d * 0.71, y + d * 0.71), length=300, width=230)


def circular_runout(cx, cy):
    # As tall and wide as the circle of circularity.
    d = 1.1 * S
    return _runout_arrow(cx - 0.39 * S, cy - 0.39 * S, d)


def total_runout(cx, cy):
    d = 0.85 * S
    y = cy - 0.3 * S
    x0, x1 = cx - 0.5 * S, cx - 0.1 * S
    return (_runout_arrow(x0, y, d) + _runout_arrow(x1, y, d)
            + draw.segment((x0 - 0.08 * S, y), (x1 + 0.08 * S, y)))


SHAPES = {
    "position": position, "profile of a line": profile_line, "parallelism": parallelism,
    "concentricity": concentricity, "perpendicularity": perpendicularity,
    "flatness": flatness, "cylindricity": cylindricity,
    "profile of a surface": profile_surface, "circular runout": circular_runout,
    "total runout": total_runout, "angularity": angularity, "straightness": straightness,
    "symmetry": symmetry, "circularity": circularity,
}

def centred(name, cx, cy):
    """The drawing with the centre of its ink on (cx, cy): lopsided signs such
    as angularity or total runout then sit as centrally as the symmetric ones."""
    contours = SHAPES[name](cx, cy)
    x, y = union.ink_centre(contours)
    return draw.Outline().add(contours).shifted(cx - x, cy - y).contours


def _framed(name):
    adv = m.COMPARTMENT
    return lambda code: framed(code, FRAMED, adv, centred(name, adv / 2, m.FRAME_MID))


def _free(name):
    return lambda code: free(code, FREE, centred(name, 0, m.FRAME_MID))


def drawings():
    return {**keyed(FRAMED, {name: _framed(name) for name in SHAPES}),
            **keyed(FREE, {name: _free(name) for name in SHAPES})}
