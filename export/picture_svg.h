// The picture of the symbol lines as an SVG drawing, for programs that edit
// and scale vectors.
#pragma once

#include "renderer.h"

#include <QByteArray>
#include <QHash>
#include <QRawFont>

class QPainterPath;

// A coordinate for SVG, to a thousandth of a logical unit (far below a
// device pixel), without trailing zeros.
QByteArray svg_number(qreal v);

// SVG path data of an outline: moves, lines and cubic curves, every subpath
// closed. The one writer of path data, for the picture and for the icon.
QByteArray svg_path_data(const QPainterPath &path);

// Writes the SVG drawings of pictures, keeping each glyph's outline once
// written: a batch of drawings (the command line's) formats every glyph once.
class PictureSvgWriter {
public:
    // The scene as SVG; see picture_svg.
    QByteArray write(const SymbolScene &scene, float scale);

private:
    // A face at one size: its glyphs' outlines are looked up once a run, not
    // once a glyph, and by the glyph's number alone.
    struct FaceKey {
        QString family, style;
        qreal pixelSize;
        friend bool operator==(const FaceKey &, const FaceKey &) = default;
        friend size_t qHash(const FaceKey &k, size_t seed = 0) {
            return qHashMulti(seed, k.family, k.style, k.pixelSize);
        }
    };
    // The first point in thousandths of a unit from the glyph's origin, the
    // rest as relative path data.
    struct GlyphOutline {
        qint64 x = 0, y = 0;
        QByteArray rest;
        bool empty = true;
    };
    using FaceOutlines = QHash<quint32, GlyphOutline>;
    FaceOutlines &faceOutlines(const QRawFont &font);
    static GlyphOutline outline(const QRawFont &font, quint32 glyph);
    void putGlyphs(QByteArray &out, const char *id, const QList<QGlyphRun> &runs);

    // A few faces' outlines: a drawing's sizes, a session's paste sizes.
    QHash<FaceKey, FaceOutlines> outlines_;
    qsizetype last_size_ = 0; // the last drawing's size: room to reserve for the next
};

// The scene as SVG in logical units, which its width and height give as
// points (the paste size's unit): a white background the size of the
// raster picture (its pixels divided by `scale`), each glyph as a filled path
// taken from its font's outline (each line's glyphs one path), and the frame
// lines as lines. Opening it
// needs no font. Groups carry the ids "top-line", "bottom-line",
// "composite-symbol" and "frame-lines", so a drawing program can pick a part.
QByteArray picture_svg(const SymbolScene &scene, float scale);
