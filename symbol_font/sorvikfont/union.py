"""Merging a glyph's overlapping strokes into one outline, and measuring it."""

from booleanOperations import BooleanOperationManager
from fontTools.pens.pointPen import PointToSegmentPen, SegmentToPointPen
from fontTools.pens.recordingPen import RecordingPointPen
from fontTools.pens.statisticsPen import StatisticsPen

from . import draw


class _Contour:
    """A contour in the form the boolean operations read: quadratic pieces
    raised to the equivalent cubics, which they can split at crossings."""

    def __init__(self, points):
        self.rec = RecordingPointPen()
        pen = SegmentToPointPen(self.rec)
        pts = [(round(x), round(y), on) for x, y, on in points]
        i = next(k for k, p in enumerate(pts) if p[2])
        pts = pts[i:] + pts[:i]
        prev = pts[0][:2]
        pen.moveTo(prev)
        control = None
        for x, y, on in pts[1:] + pts[:1]:
            if not on:
                control = (x, y)
                continue
            if control:
                (qx, qy), (px, py) = control, prev
                pen.curveTo((px + 2 / 3 * (qx - px), py + 2 / 3 * (qy - py)),
                            (x + 2 / 3 * (qx - x), y + 2 / 3 * (qy - y)), (x, y))
                control = None
            else:
                pen.lineTo((x, y))
            prev = (x, y)
        pen.closePath()

    def __len__(self):
        return len(self.rec.value)

    def drawPoints(self, point_pen):
        self.rec.replay(point_pen)


def _signed_area(contour):
    a = 0
    for (x0, y0, _), (x1, y1, _) in zip(contour, contour[1:] + contour[:1]):
        a += x0 * y1 - x1 * y0
    return a / 2


def oriented(outline):
    """Solid contours one way round, holes the other, so the union keeps the holes."""
    for i, (c, hole) in enumerate(outline.contours):
        clockwise = _signed_area(c) < 0
        if clockwise == hole:
            outline.contours[i] = (c[::-1], hole)
    return outline


def merge(outline, pen):
    """Draws the union of the outline's contours (outer contours counter-clockwise)
    into a segment pen."""
    contours = [_Contour(c) for c, _hole in oriented(outline).contours]
    if contours:
        BooleanOperationManager.union(contours, PointToSegmentPen(pen))


def ink_centre(contours):
    """Centre of area of the ink that the contours cover together."""
    pen = StatisticsPen()
    merge(draw.Outline().add(contours), pen)
    return pen.meanX, pen.meanY
