// The rows of an 8-bit grey picture as a PNG's image data holds them.
#pragma once

#include <QByteArray>
#include <QtGlobal>

// The zlib stream of rows [from, to) of a grey picture `width` bytes wide,
// row y at bits + y * stride, each row after its filter byte, filter "up" (each
// byte less the one above; the first row of the picture less nothing). The
// picture's rows above `from` are read for the filter, so the streams of
// consecutive row ranges join into one: see join_png_rows.
//
// Deflated for pictures of ink on white, where after the filter nearly every
// byte is in a run of one value: runs of four or more are copies at distance
// one. Elsewhere four bytes that the row held before (the same glyph further
// along the line, found by a hash of them) begin a copy from there, and the
// rest are literals; one block with a Huffman code of the block's own counts.
// What it costs follows the ink, not the area.
struct PngRows {
    QByteArray deflated; // the deflate blocks, the last not final, ending on a byte
    quint32 adler = 1;   // Adler-32 of the filtered rows
    qint64 length = 0;   // bytes of filtered rows
};
PngRows deflate_png_rows(const uchar *bits, qsizetype stride, int width, int from, int to);

// The zlib stream of consecutive parts, in order: header, blocks, checksum.
QByteArray join_png_rows(const PngRows *parts, int count);
