// The picture of the two symbol lines that the image mode puts on the clipboard.
#pragma once

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>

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
};

// Longest side, in device pixels, of a picture the renderer draws: beyond it
// QPainter's raster engine no longer guarantees what it draws.
inline constexpr int max_image_side = 32767;

// Width (horizontal advance) and height (line height) of `text` in `font` at
// `size` logical units; 0 by 0 for an empty string. Sizes are honoured to a tenth.
QSizeF measure_text(const QFont &font, float size, const QString &text);

// Measures the lines and works out the picture size without drawing.
RenderLayout layout_symbol_image(const RenderInput &in);

// Draws both lines (and in the composite layout the composite symbol and its
// frame lines) into `image`, which is kept between renders: it is resized when
// the picture's size changes and redrawn each time; its devicePixelRatio is s.
// Returns false, leaving `image` as it was, when the picture would be larger than
// max_image_side on a side or cannot be allocated, or when s is not positive.
bool render_symbol_image(const RenderInput &in, QImage &image);

// The picture draws glyphs up to about 140 device pixels (size 36 × 1.9 at
// scale 2); Qt caches rendered glyphs only up to 64 pixels unless told more and
// would otherwise fill every large glyph's outline anew on each render. Call
// before the application object exists; a value set in the environment wins.
void enable_large_glyph_cache();
