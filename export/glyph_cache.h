// Rasterised glyphs kept between pictures, so that drawing a line of symbols
// copies masks instead of filling outlines.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRawFont>
#include <cstddef>
#include <memory>

// One glyph's coverage at one size, scale and subpixel position, in device
// pixels relative to the whole-pixel part of the glyph's origin: only the runs
// of pixels with ink, so drawing touches nothing else.
struct GlyphMask {
    struct Span {
        int x, y, length;
        qsizetype at; // first coverage byte in `coverage`
    };
    QList<Span> spans;   // by row, each row left to right
    QByteArray coverage; // 1 .. 255 per pixel of every span, in order
    int top = 0;         // row of rows[0]
    // Spans of row top + r are spans[rows[r]] .. spans[rows[r + 1] - 1].
    QList<qsizetype> rows;

    std::size_t bytes() const {
        return spans.size() * sizeof(Span) + coverage.size() + rows.size() * sizeof(qsizetype);
    }
};

// Subpixel positions per device pixel, in each direction. Origins are rounded
// to a quarter pixel: neighbouring glyphs then meet within an eighth of a
// pixel, which keeps a frame rule running through them solid.
inline constexpr int glyph_subpixels = 4;

// Least recently used masks are dropped once the masks held exceed this many
// bytes (a byte per inked pixel and a few per run of them).
inline constexpr std::size_t glyph_cache_bytes = 16u << 20;

// Identifies a font file and face independently of size: the same key for
// every QRawFont of one face.
QByteArray glyph_font_key(const QRawFont &font);

// The mask of `glyph` of `font` (at the font's pixel size, in logical units)
// drawn at device scale `scale` with its origin `subpixel_x`, `subpixel_y`
// (0 .. glyph_subpixels - 1) quarter pixels right of and below a whole device
// pixel. Rasterised from the glyph's outline on first use, then taken from the
// cache. Call from one thread at a time (the user-interface thread).
std::shared_ptr<const GlyphMask> glyph_mask(const QRawFont &font, const QByteArray &font_key,
                                            quint32 glyph, float scale, int subpixel_x,
                                            int subpixel_y);

// Bytes the cache holds now; for tests and benchmarks.
std::size_t glyph_cache_size();
// Empties the cache; for tests and benchmarks.
void clear_glyph_cache();
