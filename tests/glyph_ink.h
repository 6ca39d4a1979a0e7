// Whether a picture holds each of its glyphs: the dark pixels of every glyph's
// outline, filled alone where the scene places it, against the dark pixels of
// the picture in the same cell. A glyph that vanished or moved has too few.
#pragma once

#include "renderer.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>

struct GlyphInk {
    quint32 glyph;
    int outline; // dark pixels of the outline alone
    int picture; // dark pixels of the picture in the glyph's cell
};

// Dark pixels of `image` in the device pixels `cell`.
inline int dark_pixels(const QImage &image, const QRect &cell) {
    int n = 0;
    const QRect r = cell & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// Every glyph of `scene` whose outline has dark pixels inside `picture`, drawn
// at `scale` device pixels per logical unit.
inline QList<GlyphInk> glyph_inks(const SymbolScene &scene, qreal scale, const QImage &picture) {
    QList<GlyphInk> inks;
    for (const QGlyphRun &run : scene.runs) {
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
            const QPainterPath outline =
                run.rawFont().pathForGlyph(run.glyphIndexes()[i]).translated(run.positions()[i]);
            const QRect cell = QTransform::fromScale(scale, scale)
                                   .mapRect(outline.boundingRect())
                                   .toAlignedRect()
                                   .adjusted(-1, -1, 1, 1);
            QImage reference(cell.size(), QImage::Format_ARGB32_Premultiplied);
            reference.fill(Qt::white);
            QPainter p(&reference);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(-cell.topLeft());
            p.scale(scale, scale);
            p.fillPath(outline, Qt::black);
            p.end();
            const int want =
                dark_pixels(reference, (cell & picture.rect()).translated(-cell.topLeft()));
            if (want > 0)
                inks.append({run.glyphIndexes()[i], want, dark_pixels(picture, cell)});
        }
    }
    return inks;
}
