// The picture of the symbol lines as an SVG drawing, for programs that edit
// and scale vectors.
#pragma once

#include "renderer.h"

#include <QByteArray>

class QPainterPath;

// A coordinate for SVG, to a thousandth of a logical unit (far below a
// device pixel), without trailing zeros.
QByteArray svg_number(qreal v);

// SVG path data of an outline: moves, lines and cubic curves, every subpath
// closed. The one writer of path data, for the picture and for the icon.
QByteArray svg_path_data(const QPainterPath &path);

// The scene as SVG in logical units: a white background the size of the
// raster picture (its pixels divided by `scale`), each glyph as a filled path
// taken from its font's outline, and the frame lines as lines. Opening it
// needs no font. Groups carry the ids "top-line", "bottom-line",
// "composite-symbol" and "frame-lines", so a drawing program can pick a part.
QByteArray picture_svg(const SymbolScene &scene, float scale);
