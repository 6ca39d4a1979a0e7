#include "picture_png.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <vector>
#include <zlib.h>

namespace {

void put_chunk(QByteArray &out, const char *type, const QByteArray &data) {
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    out.append(length, 4);
    const qsizetype from = out.size();
    out.append(type, 4);
    out.append(data);
    const auto crc = quint32(
        crc32(0, reinterpret_cast<const Bytef *>(out.constData() + from), uInt(out.size() - from)));
    char sum[4];
    qToBigEndian(crc, sum);
    out.append(sum, 4);
}

QByteArray be32(quint32 a, quint32 b) {
    QByteArray bytes(8, Qt::Uninitialized);
    qToBigEndian(a, bytes.data());
    qToBigEndian(b, bytes.data() + 4);
    return bytes;
}

// The grey rows deflated, each after its filter byte; empty when a pixel is
// not opaque grey. Filter "up" (each byte less the one above) turns the rows
// that a glyph repeats and the white between glyphs into runs of zeros, which
// level 1 packs to within a sixth of the default level's size at half its
// time (bench_publish: png_bytes).
QByteArray grey_rows(const QImage &image) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    const int width = image.width();
    QByteArray out(qsizetype(deflateBound(&z, uLong(width + 1) * uLong(image.height()))),
                   Qt::Uninitialized);
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    std::vector<uchar> above(std::size_t(width), 0), row(std::size_t(width) + 1);
    row[0] = 2; // filter "up"
    bool grey = true;
    for (int y = 0; y < image.height() && grey; ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QRgb odd = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            const auto value = uchar(p);
            // Opaque grey: alpha 255 and red, green and blue alike.
            odd |= (p >> 24 ^ 0xff) | ((p >> 16 ^ p) & 0xff) | ((p >> 8 ^ p) & 0xff);
            row[std::size_t(x) + 1] = uchar(value - above[std::size_t(x)]);
            above[std::size_t(x)] = value;
        }
        grey = odd == 0;
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        if (deflate(&z, Z_NO_FLUSH) != Z_OK)
            grey = false;
    }
    const bool finished = grey && z.avail_in == 0 && deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.truncate(qsizetype(z.total_out));
    out.squeeze();
    deflateEnd(&z);
    return finished ? out : QByteArray();
}

} // namespace

QByteArray picture_png(const QImage &image) {
    if (image.isNull())
        return {};
    const QImage pixels = image.format() == QImage::Format_ARGB32_Premultiplied ||
                                  image.format() == QImage::Format_ARGB32 ||
                                  image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32);
    if (const QByteArray rows = grey_rows(pixels); !rows.isEmpty()) {
        QByteArray png("\x89PNG\r\n\x1a\n", 8);
        // Width, height; 8-bit grey, deflate, adaptive filters, no interlace.
        put_chunk(png, "IHDR",
                  be32(quint32(image.width()), quint32(image.height())) +
                      QByteArray("\x08\x00\x00\x00\x00", 5));
        // The resolution Qt's writer gives the same image, so a pasted picture keeps its size.
        put_chunk(png, "pHYs",
                  be32(quint32(image.dotsPerMeterX()), quint32(image.dotsPerMeterY())) +
                      QByteArray("\x01", 1));
        put_chunk(png, "IDAT", rows);
        put_chunk(png, "IEND", {});
        return png;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return png;
}
