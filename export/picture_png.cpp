#include "picture_png.h"

#include "png_rows.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <system_error>
#include <thread>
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

// The picture as 8-bit grey: itself, or a copy when every pixel is opaque
// grey; else a null image.
QImage grey_picture(const QImage &image) {
    if (image.format() == QImage::Format_Grayscale8)
        return image;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage grey(image.size(), QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *out = grey.scanLine(y);
        QRgb odd = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = pixels[x];
            // Opaque grey: alpha 255 and red, green and blue alike.
            odd |= (p >> 24 ^ 0xff) | ((p >> 16 ^ p) & 0xff) | ((p >> 8 ^ p) & 0xff);
            out[x] = uchar(p);
        }
        if (odd)
            return {};
    }
    return grey;
}

// Pictures of more pixels than this are deflated in two halves at once, the
// lower half on a thread of its own: the time a thread takes to start is
// under a tenth of what that saves.
constexpr qint64 split_pixels = 1 << 20;

// The grey picture's rows as the PNG's zlib stream.
QByteArray deflated_rows(const QImage &grey) {
    const uchar *bits = grey.constBits();
    const qsizetype stride = grey.bytesPerLine();
    const int width = grey.width(), height = grey.height();
    PngRows halves[2];
    const int middle = height / 2;
    std::thread lower;
    if (qint64(width) * height >= split_pixels && std::thread::hardware_concurrency() >= 2) {
        try {
            lower = std::thread(
                [&] { halves[1] = deflate_png_rows(bits, stride, width, middle, height); });
        } catch (const std::system_error &) {
            // No thread to be had: all rows on this one.
        }
    }
    if (!lower.joinable()) {
        halves[0] = deflate_png_rows(bits, stride, width, 0, height);
        return join_png_rows(halves, 1);
    }
    halves[0] = deflate_png_rows(bits, stride, width, 0, middle);
    lower.join();
    return join_png_rows(halves, 2);
}

} // namespace

QByteArray picture_png(const QImage &image) {
    if (image.isNull())
        return {};
    if (const QImage grey = grey_picture(image); !grey.isNull()) {
        const QByteArray rows = deflated_rows(grey);
        QByteArray png;
        // Signature, then IHDR, pHYs, IDAT and IEND: 12 bytes each and their data.
        png.reserve(8 + 12 + 13 + 12 + 9 + 12 + rows.size() + 12);
        png.append("\x89PNG\r\n\x1a\n", 8);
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
