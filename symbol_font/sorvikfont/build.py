"""Assembles the glyph families into TrueType files."""

import datetime
import io
import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.O_S_2f_2 import Panose

from . import metrics as m
from . import hinting, names, union
from .families import (ascii, characteristics, companions, companions_lettered, dimensioning,
                       frame_entries, frames, framed_text, modifiers, other_shapes, surface, units,
                       weld_ends, weld_sides, weld_placed, weld_text, weld_types)

# The families drawn for the code map's code points, keyed by family and meaning.
FAMILIES = (frames, characteristics, modifiers, framed_text, dimensioning, other_shapes, units,
            surface, weld_ends, weld_types, weld_text, companions, frame_entries, weld_sides,
            weld_placed, companions_lettered)

# 2026-01-01 00:00 UTC, unless SOURCE_DATE_EPOCH says otherwise.
DEFAULT_EPOCH = 1767225600
MAX_ERROR = 1.0  # font units; the cubics are exact quadratics, so this is ample
MAC_EPOCH = datetime.datetime(1904, 1, 1, tzinfo=datetime.timezone.utc)


class ManifestMismatch(Exception):
    pass


def all_drawings():
    out = {}
    for family in FAMILIES:
        for key, maker in family.drawings().items():
            if key in out:
                raise ManifestMismatch(f"{key[0]}: {key[1]} is drawn twice")
            out[key] = maker
    return out


def match(drawings, manifest):
    """Each code point the code map draws, paired with the drawing of its family
    and meaning. Fails, naming them, on code points without a drawing and
    drawings without a code point."""
    makers, problems = {}, []
    listed = set()
    for entry in manifest["glyphs"]:
        if not entry["outline"]:
            continue  # reserved: left blank
        code, key = entry["code"], (entry["family"], entry["meaning"])
        name = f"U+{code:04X} ({key[0]}: {key[1]})"
        if key in listed:
            problems.append(f"{name} has the family and meaning of another code point")
        elif code <= 0x7E:
            problems.append(f"{name} is a plain ASCII character")
        elif key not in drawings:
            problems.append(f"{name} has no drawing")
        else:
            makers[code] = drawings[key]
        listed.add(key)
    for family, meaning in sorted(set(drawings) - listed):
        problems.append(f"{family}: {meaning} is drawn but has no code point")
    if problems:
        raise ManifestMismatch("\n".join(problems))
    return makers


def all_glyphs(manifest):
    """The code map's glyphs drawn by meaning, and plain ASCII."""
    glyphs = {code: maker(code) for code, maker in match(all_drawings(), manifest).items()}
    glyphs.update((g.code, g) for g in ascii.glyphs())
    return glyphs


def glyph_name(code):
    return ".notdef" if code is None else f"uni{code:04X}"


def _ttglyph(outline):
    """The outline as one TrueType glyph, its overlapping strokes merged.

    Merged rather than left overlapping: renderers that fill glyph paths with
    the even-odd rule (Qt's path route for large text) would otherwise punch
    holes where strokes cross."""
    pen = TTGlyphPen(None)
    # The union comes back with outer contours counter-clockwise; TrueType
    # wants them clockwise.
    union.merge(outline, Cu2QuPen(pen, MAX_ERROR, reverse_direction=True))
    return pen.glyph()


def notdef():
    from . import draw
    from .glyph import make
    return make(None, "", 1000, draw.stroke([(150, 0), (850, 0), (850, 1400), (150, 1400)],
                                            pen=m.RULE, closed=True))


SCRIPT_SIZE = round(m.UPM * 2 / 3)


def _panose():
    """PANOSE: a Latin symbol font of industry-specific signs, book weight,
    proportionally spaced."""
    p = Panose()
    fields = ("bFamilyType", "bSerifStyle", "bWeight", "bProportion", "bContrast",
              "bStrokeVariation", "bArmStyle", "bLetterForm", "bMidline", "bXHeight")
    for name, value in zip(fields, (5, 12, 5, 2, 0, 0, 0, 0, 0, 0)):
        setattr(p, name, value)
    return p


def build(manifest, epoch=None):
    """Returns the font as a fontTools TTFont (fsType still to be chosen)."""
    glyphs = dict(sorted(all_glyphs(manifest).items()))
    order = [".notdef"] + [glyph_name(c) for c in glyphs]
    ttglyphs = {".notdef": _ttglyph(notdef().outline)}
    metrics = {".notdef": (1000, 150)}
    for code, g in glyphs.items():
        ttglyphs[glyph_name(code)] = _ttglyph(g.outline)
        metrics[glyph_name(code)] = (g.advance, 0)

    fb = FontBuilder(m.UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({c: glyph_name(c) for c in glyphs})
    fb.setupGlyf(ttglyphs)
    glyf = fb.font["glyf"]
    for name in order:
        glyf[name].recalcBounds(glyf)
        metrics[name] = (metrics[name][0], getattr(glyf[name], "xMin", 0))
    fb.setupHorizontalMetrics(metrics)

    # The line box is the frames'; only the symbols beside a frame drawn at
    # letter height reach beyond it, and the programs that draw them measure
    # their ink (symbol_font/README.md, The line box).
    boxed = [".notdef"] + [glyph_name(c) for c, g in glyphs.items()
                           if g.family not in companions_lettered.TALL_FAMILIES]
    y_max = max(getattr(glyf[n], "yMax", 0) for n in boxed)
    y_min = min(getattr(glyf[n], "yMin", 0) for n in boxed)
    ascent, descent = m.ASCENDER, m.DESCENDER
    if y_max > ascent or -y_min > descent:
        raise ValueError(f"glyphs reach y = {y_min} ... {y_max}, beyond the line box")
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=0)

    epoch = DEFAULT_EPOCH if epoch is None else epoch
    stamp = int(epoch - MAC_EPOCH.timestamp())
    fb.setupHead(unitsPerEm=m.UPM, created=stamp, modified=stamp, fontRevision=1.0)
    fb.font["head"].lowestRecPPEM = 8
    fb.setupNameTable(names.STRINGS, windows=True, mac=True)
    fb.setupOS2(
        version=4,
        achVendID="SRVK",
        usWeightClass=400,
        usWidthClass=5,
        fsType=0,
        fsSelection=0x0040 | 0x0080,  # REGULAR, USE_TYPO_METRICS
        sTypoAscender=ascent,
        sTypoDescender=-descent,
        sTypoLineGap=0,
        usWinAscent=ascent,
        usWinDescent=descent,
        sxHeight=round(m.X_HEIGHT),
        sCapHeight=m.BASELINE + m.CAP,
        ulCodePageRange1=1,  # Latin 1
        # Strike through the middle of the lettering with the pen's weight;
        # sub- and superscripts at two thirds, kept inside the line box.
        yStrikeoutSize=m.PEN,
        yStrikeoutPosition=m.FRAME_MID + m.PEN // 2,
        ySubscriptXSize=SCRIPT_SIZE, ySubscriptYSize=SCRIPT_SIZE,
        ySubscriptXOffset=0, ySubscriptYOffset=280,
        ySuperscriptXSize=SCRIPT_SIZE, ySuperscriptYSize=SCRIPT_SIZE,
        ySuperscriptXOffset=0, ySuperscriptYOffset=700,
        panose=_panose(),
    )
    fb.setupPost(isFixedPitch=0, underlinePosition=-200, underlineThickness=m.RULE)
    fb.setupMaxp()
    hinting.instruct(fb.font, {glyph_name(c) for c, g in glyphs.items() if g.carries_line})
    font = fb.font
    font.recalcTimestamp = False
    return font


def save(font, path, fs_type):
    font["OS/2"].fsType = fs_type
    buf = io.BytesIO()
    font.save(buf)
    data = buf.getvalue()
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
