// The picture of the two symbol lines that the image mode puts on the clipboard.
#pragma once

#include "glyph_cache.h"
#include "work_limits.h"

#include <QCache>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QSizeF>
#include <QString>
#include <vector>

struct RenderInput {
    QString top;        // Top line (already without U+0000)
    QString bottom;     // Bottom line
    QFont font;         // the Top line's font: family and style; the render replaces only the size
    QString composite;  // text of the selected Composite list item (empty or " " = none)
    int paste_size = 0; // the chosen paste font size, 0 when none is chosen
    float scale = 1;    // canvas scale s: device pixel ratio
};

// Measures and size of one render, in logical units except the pixel counts.
struct RenderLayout {
    bool composite = false;    // composite layout (symbol and frame lines) or simple layout
    float St = 0;              // text size
    float Sc = 0;              // composite symbol size
    float W1 = 0, H1 = 0;      // composite probe (composite layout only)
    float T = 0;               // line height
    float Wt = 0, Wb = 0;      // widths of the Top and Bottom lines, Wb as measured
    float W = 0, H = 0;        // picture size in device pixels before rounding
    int width = 0, height = 0; // bitmap size in device pixels
    // Ink beyond the line boxes (the symbols beside a frame at letter height):
    // above the Top line, between the lines, below the last line.
    float above = 0, between = 0, below = 0;
};

// Longest side, in device pixels, of a picture the renderer draws (see work_limits.h).
inline constexpr int max_image_side = limits::picture_side;

// The format of the pictures the renderer draws: black on white, a byte a pixel.
inline constexpr QImage::Format picture_format = QImage::Format_Grayscale8;

// A straight line, `width` thick across it, in logical units.
struct FrameLine {
    QLineF at;
    qreal width = 0;
};

// Everything the picture shows, in logical units: what a raster or a vector
// writer draws on a white background of layout.width × layout.height pixels.
struct SymbolScene {
    RenderLayout layout;
    // The Top line, the Bottom line and the composite symbol, in runs of one
    // face each (a character the font lacks comes from the face a text widget
    // would use). Each run's raw font has the run's size in logical units as its pixel size;
    // glyph positions are origins on the baseline.
    QList<QGlyphRun> runs;
    // How many of the runs, from the first, draw the Top line, and how many
    // next the Bottom line; the rest draw the composite symbol.
    qsizetype top_runs = 0, bottom_runs = 0;
    // Frame lines as drawn without pixels, solid black with flat ends: the
    // upper and lower lines on the band of the rule each continues (the Top
    // line's upper rule, the Bottom line's lower one) and as thick, the sides
    // frame_line_width wide from the upper line's top to the lower's bottom.
    QList<FrameLine> lines;
    // The same frame lines as the picture draws them, in whole device pixels:
    // the upper and lower lines on the rows of the rules they continue (the
    // Top line's upper rule, the Bottom line's lower one), at least one pixel
    // thick, and the sides from the upper line's top row to the lower's bottom.
    QList<QRect> line_pixels;
};

inline constexpr qreal frame_line_width = 0.5;

// The faces that draw a font: the last font's face (the next render almost
// always asks the same) and, for characters that face lacks, the face a text
// widget would use, a bounded number of them kept. Faces are unhinted
// whatever the font asks, so measures scale exactly and the picture does not
// follow the hinting of the widget the font comes from.
class FontFaces {
public:
    QRawFont face(const QFont &font);
    // Takes `face` as the face of `font` (which should then be unhinted), so
    // the font database, and the system's list of fonts it builds first, is
    // asked only for characters the face lacks.
    void use(const QFont &font, const QRawFont &face);
    // An invalid font when no face has `c`.
    QRawFont fallback(const QFont &font, QChar c);

private:
    QFont last_font_;
    QRawFont last_face_;
    QCache<QString, QRawFont> fallbacks_{256};
};

// Width (sum of the glyphs' advances) and height (ascent plus descent) of
// `text` in `font` at `size` logical units, exact for fractional sizes; 0 by 0
// for an empty string.
QSizeF measure_text(const QFont &font, float size, const QString &text);

// The resolution a picture at canvas scale `scale` carries, in dots per
// metre: 72 × scale dots per inch, so that a logical unit, which the paste
// size counts in points, measures a point wherever the picture is placed.
int picture_dots_per_meter(float scale);

// Whether `composite` (a Composite list item's text) is a symbol: empty and
// " " stand for none.
bool is_composite_symbol(const QString &composite);

// Measures the lines and works out the picture size without drawing.
RenderLayout layout_symbol_image(const RenderInput &in);

// The layout together with the placed glyphs and frame lines.
SymbolScene layout_symbol_scene(const RenderInput &in);

// Draws the picture of the symbol lines. It owns what it keeps between
// renders: the faces, the glyph masks, what it drew into which image, and
// the two images that publishes take turns with. Used from one thread, the
// user-interface thread.
class SymbolRenderer {
public:
    // The scene of `in`; its layout's width and height are 0 when the picture
    // passes a limit of work_limits.h, or the scale is outside its range.
    SymbolScene scene(const RenderInput &in);

    // Draws both lines (and in the composite layout the composite symbol and
    // its frame lines) into `image`, in picture_format, which is resized when
    // the picture's size changes and redrawn each time; its devicePixelRatio
    // is s. Returns false, leaving `image` as it was, when the picture would
    // pass a limit of work_limits.h (its side, its area) or cannot be allocated, or
    // when s is outside the scales of work_limits.h.
    bool render(const RenderInput &in, QImage &image);

    // Draws the next published picture into the image the clipboard does not
    // hold, which then becomes picture(); on failure picture() stays the last one.
    bool renderNext(const RenderInput &in);
    const QImage &picture() const { return images_[current_]; }

    // The face of `font` given, not looked up: see FontFaces::use.
    void useFace(const QFont &font, const QRawFont &face) { faces_.use(font, face); }

    std::size_t glyphCacheBytes() const { return glyphs_.bytes(); }
    void clearGlyphCache() { glyphs_.clear(); }

    // What a render left in an image: the glyphs and the area of the frame
    // lines. An image that still holds exactly that (its cacheKey unchanged
    // since) is made white again by erasing them.
    struct Drawn {
        qint64 key = 0;
        std::vector<std::pair<std::shared_ptr<const GlyphMask>, QPoint>> glyphs;
        QRect lines;
    };

private:
    FontFaces faces_;
    GlyphCache glyphs_;
    std::vector<Drawn> drawn_; // the last few renders
    QImage images_[2];
    int current_ = 0;
};
