#include "glyph_cache.h"

#include <QCache>
#include <QCryptographicHash>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

struct GlyphKey {
    QByteArray font;
    quint32 glyph;
    float size;
    float scale;
    int subpixel; // x * glyph_subpixels + y

    bool operator==(const GlyphKey &) const = default;
};

size_t qHash(const GlyphKey &k, size_t seed = 0) {
    return qHashMulti(seed, k.font, k.glyph, k.size, k.scale, k.subpixel);
}

struct Cache {
    QCache<GlyphKey, GlyphMask> masks{qsizetype(glyph_cache_bytes)};
    // A mask larger than the whole cache is drawn from here, never kept.
    GlyphMask oversized;
};

Cache &cache() {
    static Cache c;
    return c;
}

GlyphMask rasterise(const QRawFont &font, quint32 glyph, float scale, QPointF shift) {
    QTransform placed = QTransform::fromTranslate(shift.x(), shift.y());
    placed.scale(scale, scale);
    const QPainterPath path = placed.map(font.pathForGlyph(glyph));
    const QRectF bounds = path.boundingRect();
    if (path.isEmpty() || bounds.isEmpty())
        return {};
    // One pixel of margin each side holds the antialiased edge.
    const QPoint from(int(std::floor(bounds.left())) - 1, int(std::floor(bounds.top())) - 1);
    const QPoint to(int(std::ceil(bounds.right())) + 1, int(std::ceil(bounds.bottom())) + 1);
    QImage coverage(to.x() - from.x(), to.y() - from.y(), QImage::Format_Alpha8);
    if (coverage.isNull())
        return {};
    coverage.fill(0);
    QPainter p(&coverage);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-from);
    p.fillPath(path, Qt::black);
    return {std::move(coverage), from};
}

} // namespace

QByteArray glyph_font_key(const QRawFont &font) {
    // The head table carries the file's checksum and dates, so two builds of
    // one family under one name still get keys of their own.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(font.familyName().toUtf8());
    hash.addData(font.styleName().toUtf8());
    hash.addData(font.fontTable("head"));
    hash.addData(QByteArray::number(int(font.style())) + ' ' + QByteArray::number(font.weight()));
    return hash.result();
}

const GlyphMask &glyph_mask(const QRawFont &font, const QByteArray &font_key, quint32 glyph,
                            float scale, int subpixel_x, int subpixel_y) {
    Cache &c = cache();
    const GlyphKey key{font_key, glyph, float(font.pixelSize()), scale,
                       subpixel_x * glyph_subpixels + subpixel_y};
    if (const GlyphMask *kept = c.masks.object(key))
        return *kept;
    const QPointF shift(qreal(subpixel_x) / glyph_subpixels, qreal(subpixel_y) / glyph_subpixels);
    auto mask = std::make_unique<GlyphMask>(rasterise(font, glyph, scale, shift));
    const qsizetype cost = std::max<qsizetype>(1, mask->coverage.sizeInBytes());
    if (cost > c.masks.maxCost()) {
        c.oversized = std::move(*mask);
        return c.oversized;
    }
    GlyphMask *held = mask.release();
    c.masks.insert(key, held, cost);
    return *held;
}

std::size_t glyph_cache_size() {
    return std::size_t(cache().masks.totalCost());
}

void clear_glyph_cache() {
    cache().masks.clear();
    cache().oversized = {};
}
