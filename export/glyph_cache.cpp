#include "glyph_cache.h"

#include <QCache>
#include <QCryptographicHash>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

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
    p.end();

    GlyphMask mask;
    mask.top = from.y();
    for (int y = 0; y < coverage.height(); ++y) {
        mask.rows.append(mask.spans.size());
        const uchar *row = coverage.constScanLine(y);
        for (int x = 0; x < coverage.width();) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < coverage.width() && row[x] != 0)
                ++x;
            mask.spans.append({from.x() + start, from.y() + y, x - start, mask.coverage.size()});
            mask.coverage.append(reinterpret_cast<const char *>(row + start), x - start);
        }
    }
    mask.rows.append(mask.spans.size());
    return mask;
}

} // namespace

size_t qHash(const GlyphCache::Key &k, size_t seed) {
    return qHashMulti(seed, k.font, k.glyph, k.size, k.scale, k.subpixel);
}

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

std::shared_ptr<const GlyphMask> GlyphCache::mask(const QRawFont &font, const QByteArray &font_key,
                                                  quint32 glyph, float scale, int subpixel_x,
                                                  int subpixel_y) {
    const Key key{font_key, glyph, float(font.pixelSize()), scale,
                  subpixel_x * glyph_subpixels + subpixel_y};
    if (const auto *kept = masks_.object(key))
        return *kept;
    const QPointF shift(qreal(subpixel_x) / glyph_subpixels, qreal(subpixel_y) / glyph_subpixels);
    auto mask = std::make_shared<const GlyphMask>(rasterise(font, glyph, scale, shift));
    // A mask larger than the whole cache is drawn once and not kept.
    const auto cost = qsizetype(std::max<std::size_t>(1, mask->bytes()));
    if (cost <= masks_.maxCost())
        masks_.insert(key, new std::shared_ptr<const GlyphMask>(mask), cost);
    return mask;
}
