"""A weld's dimensions where the standards print them: beside each side's
symbol on the line, inside the symbol (the root opening) and beyond it, away
from the line (the groove angle, a count in parentheses).

The characters have no advance: the program walks along the line with steps
of one cell, each carrying its piece of line, and puts each character where
it belongs before the step that passes it. A character is drawn centred in
its cells to the right of its origin; the variants "half a step back" start
half a cell earlier, so that text centred on a symbol lands on its middle.
"""

from .. import draw, hershey, metrics as m
from ..glyph import keyed, make
from . import weld_types as t
from .weld_sides import DASH_OFFSET, DASH_PERIOD
from .weld_text import _zone, sign_letter
from .weldline import HALF as HALF_PEN, weld_glyph

FAMILY = "Weld dimensions, placed"
CELL = DASH_PERIOD  # 275: a step, so that the dashed line's pieces are steps too
# Beside the line a character takes two cells, the narrow ones one and the
# wide ones three; inside and beyond the symbol, where the figures are
# smaller and drawn with a finer pen, one cell, the narrow ones half a cell.
# The program's composer (model/welds/weld.cpp) counts them the same way.
NARROW = ".,()°"
WIDE = "mw"
BESIDE_CAP = 540
BESIDE_CHARS = ([chr(c) for c in range(ord("0"), ord("9") + 1)] + list(".,/()-°×")
                + [chr(c) for c in range(ord("a"), ord("z") + 1)])
# Inside and beyond the symbol the characters are smaller.
CENTRED_CHARS = [chr(c) for c in range(ord("0"), ord("9") + 1)] + list(".,/()-°×")
SYMBOL = t.H * t.SCALE  # 598: a symbol's height from the line it stands on
INSIDE_CAP = 230
BEYOND_CAP = 250
BEYOND_GAP = 40  # between the symbol's ink and the text's
BOX_TOP = m.ASCENDER - 2  # the text's strokes stay inside the line box


def cells(ch):
    return 1 if ch in NARROW else 3 if ch in WIDE else 2


def half_cells(ch):
    return 1 if ch in NARROW else 2


SMALL_PEN = 50  # small figures in the font's pen would close up
# Inside: in the symbol's opening, its top at the symbol's.
INSIDE = (SYMBOL - INSIDE_CAP - SMALL_PEN / 2, SYMBOL - SMALL_PEN / 2)


def small_sign(ch, baseline, cap, pen):
    """A Hershey character, or the degree and multiplication signs its ASCII
    strokes lack (as weld_text.sign_letter draws them), in the given pen."""
    s = cap / hershey.CAP_UNITS
    if ch == "\u00b0":
        r = 3 * s
        return draw.circle(2 * s + r, baseline + cap - r, r, pen)
    if ch == "\u00d7":
        lo, hi = baseline + 2 * s, baseline + 12 * s
        return (draw.segment((3 * s, lo), (13 * s, hi), pen)
                + draw.segment((3 * s, hi), (13 * s, lo), pen))
    return hershey.letter(ch, 0, baseline, cap, pen)


def _fitted(ch, lo, hi, cap, pen=None):
    """The character with its cap height centred in [lo, hi], tall signs
    pressed down to fit."""
    base = (lo + hi) / 2 - cap / 2
    drawn = sign_letter(ch, 0, base, cap) if pen is None else small_sign(ch, base, cap, pen)
    o = draw.Outline().add(drawn)
    _, y0, _, y1 = o.bounds()
    if y0 < lo or y1 > hi:
        k = min(1, (hi - lo) / (y1 - y0))
        mid, c = (lo + hi) / 2, (y0 + y1) / 2
        o = o.transformed(lambda x, y: (x, mid + (y - c) * k))
    return o


def _centred_in(o, x0, width):
    x_lo, _, x_hi, _ = o.bounds()
    return o.shifted(x0 + width / 2 - (x_lo + x_hi) / 2).contours


def _glyph(contours):
    return lambda code: make(code, FAMILY, 0, contours)


def beside(ch, above, dashed):
    lo, hi = _zone(above)
    if dashed:  # clear of the dashed line, inside the line box
        clear = DASH_OFFSET + HALF_PEN + 90 + m.PEN / 2
        if above:
            lo, hi = m.WELD_LINE + clear, BOX_TOP - m.PEN / 2
        else:
            hi = m.WELD_LINE - clear
            lo = hi - (BOX_TOP - m.PEN / 2 - m.WELD_LINE - clear)
    o = _fitted(ch, lo, hi, BESIDE_CAP)
    return _glyph(_centred_in(o, 0, cells(ch) * CELL))


def _zone_from_symbol(base, side, v_lo, v_hi):
    """Heights v_lo..v_hi away from a line at `base` on `side` (1 up, -1 down)."""
    a, b = base + side * v_lo, base + side * v_hi
    return min(a, b), max(a, b)


def centred(ch, where, above, dashed, back):
    side = 1 if above else -1
    base = m.WELD_LINE + side * (DASH_OFFSET if dashed else 0)
    pen = SMALL_PEN / 2
    if where == "inside":
        lo, hi = _zone_from_symbol(base, side, *INSIDE)
        cap = INSIDE_CAP
    else:
        near = SYMBOL + m.PEN / 2 + BEYOND_GAP + pen
        lo, hi = _zone_from_symbol(base, side, near, near + BEYOND_CAP)
        if hi > BOX_TOP - pen:  # above a dashed line there is no more room
            lo, hi = lo - (hi - BOX_TOP + pen), BOX_TOP - pen
        cap = BEYOND_CAP
    o = _fitted(ch, lo, hi, cap, SMALL_PEN)
    return _glyph(_centred_in(o, -CELL / 2 if back else 0, half_cells(ch) * CELL / 2))


def step(cells):
    return lambda code: weld_glyph(code, FAMILY, cells * CELL, [])


ROWS = [(where, above, dashed)
        for where in ("inside", "beyond") for dashed in (False, True) for above in (True, False)]


def row_name(where, above, dashed, back):
    line = "a dashed line" if dashed else "the line"
    name = f"{where} the symbol, {'above' if above else 'below'} {line}"
    return name + (", half a step back" if back else "")


def drawings():
    out = {"Step along the line": step(1)}
    for dashed in (False, True):
        for above in (True, False):
            where = f"{'above' if above else 'below'} {'a dashed line' if dashed else 'the line'}"
            for ch in BESIDE_CHARS:
                out[f'"{ch}" beside the symbol, {where}'] = beside(ch, above, dashed)
    for where, above, dashed in ROWS:
        for back in (False, True):
            for ch in CENTRED_CHARS:
                out[f'"{ch}" {row_name(where, above, dashed, back)}'] = centred(
                    ch, where, above, dashed, back)
    out["Two steps along the line"] = step(2)
    return keyed(FAMILY, out)

