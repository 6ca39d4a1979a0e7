"""Plain printable ASCII, so typed letters show as letters; the space is blank."""

from .. import hershey, metrics as m
from ..glyph import make


def glyphs():
    out = [make(0x20, "", hershey.width(" "))]
    for c in range(0x21, 0x7F):
        ch = chr(c)
        out.append(make(c, "", hershey.width(ch), hershey.letter(ch, 0, m.BASELINE)))
    return out
