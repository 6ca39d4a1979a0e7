// Rasterised glyphs kept between pictures, so that drawing a line of symbols
// copies masks instead of filling outlines.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <cstddef>

// One glyph's coverage at one size, scale and subpixel position: an Alpha8
// image whose top-left pixel lies `offset` device pixels from the whole-pixel
// part of the glyph's origin.
struct GlyphMask {
    QImage coverage;
    QPoint offset;
};

// Subpixel positions per device pixel, in each direction. Origins are rounded
// to a quarter pixel: neighbouring glyphs then meet within an eighth of a
// pixel, which keeps a frame rule running through them solid.
inline constexpr int glyph_subpixels = 4;

// Least recently used masks are dropped once the masks held exceed this many
// bytes (one byte per pixel).
inline constexpr std::size_t glyph_cache_bytes = 16u << 20;

// Identifies a font file and face independently of size: the same key for
// every QRawFont of one face.
QByteArray glyph_font_key(const QRawFont &font);

// The mask of `glyph` of `font` (at the font's pixel size, in logical units)
// drawn at device scale `scale` with its origin `subpixel_x`, `subpixel_y`
// (0 .. glyph_subpixels - 1) quarter pixels right of and below a whole device
// pixel. Rasterised from the glyph's outline on first use, then taken from the
// cache. The reference stays valid until the next call. Call from one thread
// at a time (the user-interface thread).
const GlyphMask &glyph_mask(const QRawFont &font, const QByteArray &font_key, quint32 glyph,
                            float scale, int subpixel_x, int subpixel_y);

// Bytes the cache holds now; for tests and benchmarks.
std::size_t glyph_cache_size();
// Empties the cache; for tests and benchmarks.
void clear_glyph_cache();
