"""TrueType instructions that put the frame rules and the weld reference line
of every glyph on the same whole pixel rows.

FreeType's TrueType interpreter (the desktops' medium and full hinting) runs
them; it moves points vertically only. The control-value program rounds each
band's anchor edge to the pixel grid once per size and puts the other edge a
rounded thickness (at least one pixel) away, so every glyph reads the same
rows; each glyph then moves the points on its band edges onto those rows and
interpolates the rest of its outline between them."""

import array

from fontTools.ttLib import newTable
from fontTools.ttLib.tables.ttProgram import Program

from . import metrics as m

# Each band: (anchor edge, other edge). The frame rules are anchored on their
# outer edge, so that the frame keeps its outer size; the reference line on
# its lower edge.
BANDS = (
    (m.TOP_RULE[1], m.TOP_RULE[0]),
    (m.BOTTOM_RULE[0], m.BOTTOM_RULE[1]),
    (m.WELD_LINE - m.PEN // 2, m.WELD_LINE + m.PEN // 2),
)
LINE_BAND = 2
ONE_PIXEL = 64  # F26Dot6


def control_values():
    """The CVT: per band its anchor edge, its other edge (overwritten by the
    control-value program) and its thickness."""
    cvt = []
    for anchor, other in BANDS:
        cvt += [anchor, other, abs(other - anchor)]
    return cvt


def _band_program(i, anchor, other):
    a, o, t = 3 * i, 3 * i + 1, 3 * i + 2
    step = "SUB[ ]" if other < anchor else "ADD[ ]"
    return [
        # cvt[a] = round(cvt[a])
        "PUSH[ ]", str(a), str(a), "RCVT[ ]", "ROUND[00]", "WCVTP[ ]",
        # cvt[o] = cvt[a] -/+ max(one pixel, round(cvt[t]))
        "PUSH[ ]", str(o), str(a), "RCVT[ ]", "PUSH[ ]", str(t), "RCVT[ ]", "ROUND[00]",
        "PUSH[ ]", str(ONE_PIXEL), "MAX[ ]", step, "WCVTP[ ]",
    ]


def control_value_program():
    asm = []
    for i, (anchor, other) in enumerate(BANDS):
        asm += _band_program(i, anchor, other)
    return asm


def glyph_program(coordinates, carries_line=False):
    """Moves every point that lies on a band edge onto that edge's row; returns
    the assembly (empty when the glyph touches no band) and the stack depth.
    The reference line's edges are those of the lowercase letters' top
    strokes, so its band applies only to glyphs that draw the line."""
    rows = {}
    for i, (anchor, other) in enumerate(BANDS):
        if i == LINE_BAND and not carries_line:
            continue
        rows[anchor] = 3 * i
        rows[other] = 3 * i + 1
    args = []
    for p, (_, y) in enumerate(coordinates):
        if y in rows:
            args += [p, rows[y]]
    if not args:
        return [], 0
    count = len(args) // 2
    return (["SVTCA[0]", "PUSH[ ]", *map(str, args)] + ["MIAP[0]"] * count + ["IUP[0]"],
            len(args))


def _program(asm):
    p = Program()
    p.fromAssembly(asm)
    return p


def instruct(font, line_glyphs=frozenset()):
    """Adds the CVT, the control-value program and every glyph's program;
    `line_glyphs` names the glyphs that draw the reference line."""
    cvt = newTable("cvt ")
    cvt.values = array.array("h", control_values())
    font["cvt "] = cvt
    prep = newTable("prep")
    prep.program = _program(control_value_program())
    font["prep"] = prep
    glyf = font["glyf"]
    depth = 4  # the control-value program's deepest stack
    for name in font.getGlyphOrder():
        g = glyf[name]
        if g.numberOfContours <= 0:
            continue
        coords, _, _ = g.getCoordinates(glyf)
        asm, stack = glyph_program([(round(x), round(y)) for x, y in coords],
                                   name in line_glyphs)
        g.program = _program(asm)
        depth = max(depth, stack)
    maxp = font["maxp"]
    maxp.maxStackElements = depth
    maxp.maxSizeOfInstructions = max(len(glyf[n].program.getBytecode())
                                     for n in font.getGlyphOrder() if hasattr(glyf[n], "program"))
    maxp.maxZones = 1  # no twilight points
