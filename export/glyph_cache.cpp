#include "glyph_cache.h"

#include <QCache>
#include <QCryptographicHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Whether the outline (at the font's pixel size, y down) has a point on an edge
// of `bands`: only such glyphs carry the bands, as only they have instructions.
// Outlines come in 1/64 pixel, FreeType's unit.
bool touches_bands(const QPainterPath &outline, const QList<RuleBand> &bands, double per_unit) {
    constexpr double within = 1.0 / 64;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const double y = -outline.elementAt(i).y;
        for (const RuleBand &b : bands)
            if (std::abs(y - b.anchor * per_unit) <= within ||
                std::abs(y - b.other * per_unit) <= within)
                return true;
    }
    return false;
}

// Moves the outline's points (device pixels, baseline at y `baseline`)
// vertically: each band edge onto its row boundary, the points between two
// edges in proportion, those beyond the outermost edges with them.
void snap_to_bands(QPainterPath &path, const QList<RuleBand> &bands, double per_unit,
                   double baseline) {
    std::vector<std::pair<double, double>> knots; // from, to
    for (const RuleBand &b : bands) {
        const BandRows rows = band_rows(b, per_unit, baseline);
        const bool other_above = b.other > b.anchor;
        knots.push_back({baseline - b.anchor * per_unit, other_above ? rows.bottom : rows.top});
        knots.push_back({baseline - b.other * per_unit, other_above ? rows.top : rows.bottom});
    }
    std::sort(knots.begin(), knots.end());
    for (std::size_t i = 1; i < knots.size(); ++i)
        knots[i].second = std::max(knots[i].second, knots[i - 1].second);
    auto moved = [&](double y) {
        if (y <= knots.front().first)
            return y + knots.front().second - knots.front().first;
        if (y >= knots.back().first)
            return y + knots.back().second - knots.back().first;
        const auto next = std::upper_bound(knots.begin(), knots.end(), std::pair(y, 0.0),
                                           [](auto a, auto b) { return a.first < b.first; });
        const auto &[f0, t0] = *(next - 1);
        const auto &[f1, t1] = *next;
        return f1 > f0 ? t0 + (y - f0) / (f1 - f0) * (t1 - t0) : t0;
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        path.setElementPositionAt(i, e.x, moved(e.y));
    }
}

GlyphMask rasterise(const QRawFont &font, quint32 glyph, float scale, QPointF shift) {
    const QPainterPath path = device_outline(font, glyph, scale, shift);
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

QPainterPath device_outline(const QRawFont &font, quint32 glyph, float scale, QPointF origin) {
    QTransform placed = QTransform::fromTranslate(origin.x(), origin.y());
    placed.scale(scale, scale);
    const QPainterPath outline = font.pathForGlyph(glyph);
    QPainterPath path = placed.map(outline);
    if (const QList<RuleBand> bands = rule_bands(font); !bands.isEmpty()) {
        const double per_unit = font.pixelSize() / font.unitsPerEm();
        if (touches_bands(outline, bands, per_unit))
            snap_to_bands(path, bands, per_unit * scale, origin.y());
    }
    return path;
}

QList<RuleBand> rule_bands(const QRawFont &font) {
    // Three bands, each as the font's control values hold them.
    const QByteArray cvt = font.fontTable("cvt ");
    if (!font.familyName().startsWith(QLatin1String("Sorvik")) || cvt.size() != 3 * 3 * 2)
        return {};
    auto value = [&](int i) {
        return int(qint16((uchar(cvt[2 * i]) << 8) | uchar(cvt[2 * i + 1])));
    };
    QList<RuleBand> bands;
    for (int i = 0; i < 3; ++i)
        bands.append({value(3 * i), value(3 * i + 1), value(3 * i + 2)});
    return bands;
}

BandRows band_rows(const RuleBand &band, double per_unit, double baseline) {
    // Halves round up, so that the rows move with the baseline by whole rows.
    const int anchor = int(std::floor(baseline - band.anchor * per_unit + 0.5));
    const int rows = std::max(1, int(std::lround(band.thickness * per_unit)));
    if (band.other > band.anchor)
        return {anchor - rows, anchor};
    return {anchor, anchor + rows};
}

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
