// Rasterised glyphs kept between pictures, so that drawing a line of symbols
// copies masks instead of filling outlines.
#pragma once

#include <QByteArray>
#include <QCache>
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

// The masks of the glyphs drawn so far, least recently used dropped first.
// Owned by one renderer; used from one thread (the user-interface thread).
class GlyphCache {
public:
    // The mask of `glyph` of `font` (at the font's pixel size, in logical
    // units) drawn at device scale `scale` with its origin `subpixel_x`,
    // `subpixel_y` (0 .. glyph_subpixels - 1) quarter pixels right of and
    // below a whole device pixel. Rasterised from the glyph's outline on first
    // use, then kept.
    std::shared_ptr<const GlyphMask> mask(const QRawFont &font, const QByteArray &font_key,
                                          quint32 glyph, float scale, int subpixel_x,
                                          int subpixel_y);
    // Bytes held now.
    std::size_t bytes() const { return std::size_t(masks_.totalCost()); }
    void clear() { masks_.clear(); }

    struct Key {
        QByteArray font;
        quint32 glyph;
        float size;
        float scale;
        int subpixel; // x * glyph_subpixels + y

        bool operator==(const Key &) const = default;
    };

private:
    QCache<Key, std::shared_ptr<const GlyphMask>> masks_{qsizetype(glyph_cache_bytes)};
};

size_t qHash(const GlyphCache::Key &k, size_t seed = 0);
