"""Assembles the glyph families into TrueType files."""

import datetime
import io
import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._g_l_y_f import flagOverlapSimple

from . import metrics as m
from . import names
from .families import (ascii, characteristics, dimensioning, frames, framed_text, modifiers,
                       other_shapes, surface, units, weld_ends, weld_text, weld_types)

FAMILIES = (frames, characteristics, modifiers, framed_text, dimensioning, other_shapes, units,
            surface, weld_ends, weld_types, weld_text, ascii)

# 2026-01-01 00:00 UTC, unless SOURCE_DATE_EPOCH says otherwise.
DEFAULT_EPOCH = 1767225600
MAC_EPOCH = datetime.datetime(1904, 1, 1, tzinfo=datetime.timezone.utc)


class ManifestMismatch(Exception):
    pass


def all_glyphs():
    out = {}
    for family in FAMILIES:
        for g in family.glyphs():
            if g.code in out:
                raise ManifestMismatch(f"U+{g.code:04X} drawn twice")
            out[g.code] = g
    return out


def check_against(glyphs, manifest):
    """Every code point the program uses is drawn as its family, and nothing else beyond ASCII."""
    listed = {g["code"]: g for g in manifest["glyphs"]}
    problems = []
    for code, entry in sorted(listed.items()):
        g = glyphs.get(code)
        if not entry["outline"]:
            if g is not None and g.outline.contours:
                problems.append(f"U+{code:04X} must have no outline")
        elif g is None:
            problems.append(f"U+{code:04X} ({entry['family']}: {entry['meaning']}) is not drawn")
        elif g.family != entry["family"]:
            problems.append(f"U+{code:04X} is drawn as {g.family}, listed as {entry['family']}")
    for code in sorted(set(glyphs) - set(listed)):
        if code > 0x7E:
            problems.append(f"U+{code:04X} is drawn but not listed")
    if problems:
        raise ManifestMismatch("\n".join(problems))


def glyph_name(code):
    return ".notdef" if code is None else f"uni{code:04X}"


def _ttglyph(outline):
    pen = TTGlyphPen(None)
    for contour, _hole in outline.contours:
        pts = [(round(x), round(y), on) for x, y, on in contour]
        _draw_contour(pen, pts)
    g = pen.glyph()
    if outline.contours:
        # Strokes overlap; tell rasterisers that care.
        g.flags[0] |= flagOverlapSimple
    return g


def _draw_contour(pen, pts):
    # Start on an on-curve point; off-curve runs become qCurveTo.
    i = next(k for k, p in enumerate(pts) if p[2])
    pts = pts[i:] + pts[:i]
    pen.moveTo(pts[0][:2])
    pending = []
    for x, y, on in pts[1:] + [pts[0]]:
        if on:
            if pending:
                pen.qCurveTo(*pending, (x, y))
                pending = []
            else:
                pen.lineTo((x, y))
        else:
            pending.append((x, y))
    pen.closePath()


def _signed_area(contour):
    a = 0
    for (x0, y0, _), (x1, y1, _) in zip(contour, contour[1:] + contour[:1]):
        a += x0 * y1 - x1 * y0
    return a / 2


def oriented(outline):
    """Solid contours clockwise, holes counter-clockwise, as TrueType expects."""
    for i, (c, hole) in enumerate(outline.contours):
        clockwise = _signed_area(c) < 0
        if clockwise == hole:
            outline.contours[i] = (c[::-1], hole)
    return outline


def notdef():
    from . import draw
    from .glyph import make
    return make(None, "", 1000, draw.stroke([(150, 0), (850, 0), (850, 1400), (150, 1400)],
                                            pen=m.RULE, closed=True))


def build(manifest, epoch=None):
    """Returns the font as a fontTools TTFont (fsType still to be chosen)."""
    glyphs = all_glyphs()
    check_against(glyphs, manifest)
    glyphs = dict(sorted(glyphs.items()))
    order = [".notdef"] + [glyph_name(c) for c in glyphs]
    ttglyphs = {".notdef": _ttglyph(oriented(notdef().outline))}
    metrics = {".notdef": (1000, 150)}
    for code, g in glyphs.items():
        tg = _ttglyph(oriented(g.outline))
        ttglyphs[glyph_name(code)] = tg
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

    y_max = max(getattr(glyf[n], "yMax", 0) for n in order)
    y_min = min(getattr(glyf[n], "yMin", 0) for n in order)
    ascent, descent = y_max + 60, -y_min + 60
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
        sxHeight=round(m.BASELINE + m.CAP * 14 / 21),
        sCapHeight=m.BASELINE + m.CAP,
        ulCodePageRange1=1,  # Latin 1
    )
    fb.setupPost(isFixedPitch=0, underlinePosition=-200, underlineThickness=m.RULE)
    fb.setupMaxp()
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
