// Rasterised glyphs kept between pictures, so that drawing a line of symbols
// copies masks instead of filling outlines.
#pragma once

#include <QByteArray>
#include <QCache>
#include <QPainterPath>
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

// A horizontal band that a face keeps on whole device pixel rows alike in
// every glyph: the symbol font's frame rules and weld reference line. In font
// units, y up: the edge rounded to the grid, the other edge, the thickness.
struct RuleBand {
    int anchor = 0, other = 0, thickness = 0;
};

// The bands of the symbol font "Sorvik", read from its control values (the
// font's instructions round the same values); none for any other face.
QList<RuleBand> rule_bands(const QRawFont &font);

// Device pixel rows [top, bottom) of `band` on a baseline at device y
// `baseline`, `per_unit` device pixels per font unit: the anchor edge rounded
// to the nearest row boundary, the band its thickness rounded, at least one row.
struct BandRows {
    int top = 0, bottom = 0;
};
BandRows band_rows(const RuleBand &band, double per_unit, double baseline);

// The outline of `glyph` in device pixels, `scale` per logical unit, its origin
// at `origin`: a glyph with points on the face's band edges has those edges
// moved onto the bands' rows and the rest of its outline moved in proportion
// between them, as the font's own instructions do.
QPainterPath device_outline(const QRawFont &font, quint32 glyph, float scale, QPointF origin);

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
    // use (from its device_outline), then kept.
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
