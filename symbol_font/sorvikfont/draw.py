"""Drawing helpers: each returns contours for an Outline.

A contour is a list of (x, y, on_curve) points. Strokes are separate,
overlapping contours wound the same way, so the nonzero rule fills their
union; only the holes of rings are wound the other way.
"""

import math

from . import metrics


class Outline:
    def __init__(self):
        self.contours = []  # (points, is_hole)

    def add(self, contours):
        self.contours.extend(contours)
        return self

    def __iadd__(self, contours):
        return self.add(contours)

    def points(self):
        return [p for c, _ in self.contours for p in c]

    def bounds(self):
        pts = self.points()
        if not pts:
            return None
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)

    def transformed(self, fn):
        out = Outline()
        for c, hole in self.contours:
            out.contours.append(([fn(x, y) + (on,) for x, y, on in c], hole))
        return out

    def shifted(self, dx, dy=0):
        return self.transformed(lambda x, y: (x + dx, y + dy))


def _solid(points):
    return [(points, False)]


def arc_points(cx, cy, r, a0, a1):
    """On- and off-curve points of a circular arc from angle a0 to a1 (degrees),
    as quadratic pieces of at most 45 degrees."""
    n = max(1, math.ceil(abs(a1 - a0) / 45 - 1e-9))
    step = math.radians(a1 - a0) / n
    k = r / math.cos(step / 2)
    pts = []
    for i in range(n):
        t0 = math.radians(a0) + i * step
        tm = t0 + step / 2
        pts.append((cx + r * math.cos(t0), cy + r * math.sin(t0), True))
        pts.append((cx + k * math.cos(tm), cy + k * math.sin(tm), False))
    t = math.radians(a1)
    pts.append((cx + r * math.cos(t), cy + r * math.sin(t), True))
    return pts


def rect(x0, y0, x1, y1):
    return _solid([(x0, y0, True), (x0, y1, True), (x1, y1, True), (x1, y0, True)])


def polygon(points):
    """A filled polygon through the given corners."""
    return _solid([(x, y, True) for x, y in points])


def disc(cx, cy, r):
    return _solid(arc_points(cx, cy, r, 0, 360)[:-1])


def circle(cx, cy, r, pen=metrics.PEN):
    """A ring: the outline of a circle drawn with the pen."""
    h = pen / 2
    return [(arc_points(cx, cy, r + h, 0, 360)[:-1], False),
            (arc_points(cx, cy, r - h, 0, 360)[:-1], True)]


def pie(cx, cy, r, a0, a1):
    """A filled sector (a half-disc for a 180 degree sweep)."""
    return _solid([(cx, cy, True)] + arc_points(cx, cy, r, a0, a1))


def segment(p, q, pen=metrics.PEN):
    """One pen stroke with round ends."""
    (x0, y0), (x1, y1) = p, q
    if (x0, y0) == (x1, y1):
        return disc(x0, y0, pen / 2)
    a = math.degrees(math.atan2(y1 - y0, x1 - x0))
    h = pen / 2
    pts = arc_points(x1, y1, h, a + 90, a - 90)
    pts += arc_points(x0, y0, h, a - 90, a - 270)
    return _solid(pts)


def stroke(points, pen=metrics.PEN, closed=False):
    """A polyline drawn with a round pen."""
    pts = list(points) + ([points[0]] if closed else [])
    if len(pts) == 1:
        return segment(pts[0], pts[0], pen)
    out = []
    for p, q in zip(pts, pts[1:]):
        out += segment(p, q, pen)
    return out


def bar(p, q, pen=metrics.PEN):
    """A stroke with square ends, flush with p and q."""
    (x0, y0), (x1, y1) = p, q
    d = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / d * pen / 2, (x1 - x0) / d * pen / 2
    return polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny),
                    (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])


def arc(cx, cy, r, a0, a1, pen=metrics.PEN):
    """An open arc drawn with a round pen, from angle a0 to a1 (degrees)."""
    h = pen / 2
    sign = 1 if a1 > a0 else -1

    def end(a):
        return cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))

    (ex, ey), (sx, sy) = end(a1), end(a0)
    pts = arc_points(cx, cy, r + h, a0, a1)
    pts += arc_points(ex, ey, h, a1, a1 + 180 * sign)[1:-1]
    pts += arc_points(cx, cy, r - h, a1, a0)
    pts += arc_points(sx, sy, h, a0 + 180 * sign, a0 + 360 * sign)[1:-1]
    return _solid(pts)


def bow(x_ends, top, bottom, bulge, pen=metrics.PEN):
    """An arc through (x_ends, top) and (x_ends, bottom) bowing by bulge
    (negative: to the left): a parenthesis."""
    chord = top - bottom
    s = abs(bulge)
    r = (chord * chord / 4 + s * s) / (2 * s)
    half = math.degrees(math.asin(chord / 2 / r))
    cy = (top + bottom) / 2
    if bulge < 0:
        return arc(x_ends - s + r, cy, r, 180 - half, 180 + half, pen)
    return arc(x_ends + s - r, cy, r, -half, half, pen)


def arrowhead(tip, tail, length=300, width=200):
    """A filled arrowhead at tip, pointing away from tail."""
    (tx, ty), (bx, by) = tip, tail
    d = math.hypot(tx - bx, ty - by)
    ux, uy = (tx - bx) / d, (ty - by) / d
    base = (tx - ux * length, ty - uy * length)
    w = width / 2
    return polygon([(tx, ty), (base[0] - uy * w, base[1] + ux * w),
                    (base[0] + uy * w, base[1] - ux * w)])


def arrow(tail, tip, length=300, width=200, pen=metrics.PEN):
    """A line ending in a filled arrowhead at tip."""
    (tx, ty), (bx, by) = tip, tail
    d = math.hypot(tx - bx, ty - by)
    stop = (tx - (tx - bx) / d * length * 0.8, ty - (ty - by) / d * length * 0.8)
    return segment(tail, stop, pen) + arrowhead(tip, tail, length, width)


def point_at(cx, cy, r, a):
    return cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))
