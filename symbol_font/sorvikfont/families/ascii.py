"""Plain printable ASCII, so typed letters show as letters; the space is blank."""

from .. import draw, hershey, metrics as m
from ..glyph import make

# FreeType's light auto-hinter (the desktop's "slight" hinting) takes its
# descender zone from these letters and snaps every edge in that zone alike.
# Their descenders reach down to the bottom rule's lower edge, so that edge
# lies in the zone in every framed glyph and the rules of neighbouring glyphs
# land on the same pixel rows; elsewhere each glyph would round on its own.
DESCENDERS = "gjpqy"


def _deepened(ch):
    lines = hershey.polylines(ch, 0, m.BASELINE)
    low = min(y for line in lines for _, y in line)
    k = (m.BASELINE - (m.BOTTOM_RULE[0] + m.PEN / 2)) / (m.BASELINE - low)
    out = []
    for line in lines:
        out += draw.stroke([(x, y if y >= m.BASELINE else m.BASELINE - (m.BASELINE - y) * k)
                            for x, y in line])
    return out


def glyphs():
    out = [make(0x20, "", hershey.width(" "))]
    for c in range(0x21, 0x7F):
        ch = chr(c)
        drawing = _deepened(ch) if ch in DESCENDERS else hershey.letter(ch, 0, m.BASELINE)
        out.append(make(c, "", hershey.width(ch), drawing))
    return out
