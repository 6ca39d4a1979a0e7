// The picture's PNG bytes, deflated by the program's own run coder: read back
// pixel for pixel by Qt and by independent decoders (Python's zlib and Pillow,
// png_pixels.py), for pictures from the renderer, pictures at the coder's
// edges and random ones.
#include "codemap.h"
#include "picture_png.h"
#include "renderer.h"
#include "symbol_line.h"

#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

namespace {

QImage grey(int width, int height, uchar value = 255) {
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(value);
    return image;
}

// A picture of ink on white as the renderer's are, at random: runs of white
// and of one grey, rows repeated, stretches of noise and stretches that repeat
// what the row holds further back, every length from a byte to more than a
// copy's 258.
QImage random_picture(QRandomGenerator &random, int width, int height) {
    QImage image = grey(width, height);
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        if (y > 0 && random.bounded(3) == 0) {
            std::copy_n(image.constScanLine(y - 1), width, row);
            continue;
        }
        for (int x = 0; x < width;) {
            const int length =
                std::min(width - x, 1 + int(random.bounded(random.bounded(2) ? 8 : 700)));
            switch (random.bounded(4)) {
            case 0:
                std::fill_n(row + x, length, uchar(random.bounded(256)));
                break;
            case 1:
                for (int i = 0; i < length; ++i)
                    row[x + i] = uchar(random.bounded(256));
                break;
            case 2:
                // What the row holds further back, as a glyph repeated along a line.
                if (x > 0) {
                    const int from = int(random.bounded(x));
                    for (int i = 0; i < length; ++i)
                        row[x + i] = row[from + i];
                }
                break;
            default:
                break; // white
            }
            x += length;
        }
    }
    return image;
}

// A picture whose rows, less the row above as the PNG filters them, are bytes
// in random order with counts that follow the Fibonacci numbers: a Huffman
// code of their counts would be 25 bits long, longer than deflate allows.
QImage skewed_counts_picture() {
    QList<uchar> bytes;
    for (int v = 0, a = 1, b = 1; v < 25; ++v, a = std::exchange(b, a + b))
        bytes.insert(bytes.size(), a, uchar(v * 10));
    std::shuffle(bytes.begin(), bytes.end(), *QRandomGenerator::global());
    const int width = 1000;
    QImage image = grey(width, int(bytes.size() / width));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar((y > 0 ? image.constScanLine(y - 1)[x] : 0) +
                                         bytes[qsizetype(y) * width + x]);
    return image;
}

} // namespace

class TestPicturePng : public QObject {
    Q_OBJECT
    QFont font;
    QTemporaryDir folder; // each PNG beside its picture, for png_pixels.py

    // The PNG of `image`, checked to read back in Qt as the picture; kept for
    // the other decoders under `name`.
    void check_reads_back(const QImage &image, const QString &name) {
        const QByteArray png = picture_png(image);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        QCOMPARE(int(png[25]), 0); // IHDR colour type: grey
        const QImage back = QImage::fromData(png, "PNG");
        QCOMPARE(back.size(), image.size());
        QVERIFY2(back.convertToFormat(QImage::Format_Grayscale8) == image, qPrintable(name));
        QFile out(folder.filePath(name + QStringLiteral(".png")));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(png) == png.size());
        QVERIFY(image.save(folder.filePath(name + QStringLiteral(".pgm")), "PGM"));
    }

private slots:
    void initTestCase() {
        const QString path = qEnvironmentVariable("SORVIK_BIN_DIR") + QStringLiteral("/sorvik.ttf");
        const int id = QFontDatabase::addApplicationFont(path);
        QVERIFY2(id >= 0, qPrintable(path));
        font = QFont(QFontDatabase::applicationFontFamilies(id).value(0));
        QVERIFY(folder.isValid());
    }

    void reads_back_data() {
        QTest::addColumn<QImage>("image");
        QTest::newRow("all white") << grey(300, 20);
        QTest::newRow("all black") << grey(300, 20, 0);
        QTest::newRow("1 x 1") << grey(1, 1, 0);
        QTest::newRow("a row of one") << grey(1, 9, 40);
        QImage odd = grey(37, 5);
        for (int y = 0; y < 5; ++y)
            odd.scanLine(y)[36 - y] = uchar(y * 50);
        QTest::newRow("width 37, ink in the last bytes") << odd;
        QImage stripes = grey(2000, 6);
        for (int y = 0; y < 6; ++y)
            std::fill_n(stripes.scanLine(y) + 3 * y, 259 + 261 * y, uchar(y % 2 ? 0 : 128));
        QTest::newRow("runs of 259 bytes and more") << stripes;
        QImage noise = grey(300, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x)
                noise.scanLine(y)[x] = uchar(QRandomGenerator::global()->bounded(256));
        QTest::newRow("noise: no runs at all") << noise;
        QTest::newRow("skewed byte counts") << skewed_counts_picture();
        QImage wide = grey(max_image_side, 4);
        for (int x = 0; x < max_image_side; x += 97)
            wide.scanLine(1 + x % 3)[x] = 0;
        QTest::newRow("the widest picture") << wide;
        QImage wider = grey(70000, 3);
        std::fill_n(wider.scanLine(1) + 100, 69000, uchar(0));
        wider.scanLine(2)[69999] = 7;
        QTest::newRow("wider than a stretch of Adler-32 sums") << wider;
        // The same bytes 32768 pixels further along, a copy's longest
        // distance, and 32769 further, one too far.
        QImage far = grey(40000, 3);
        for (int i = 0; i < 300; ++i) {
            const auto v = uchar(QRandomGenerator::global()->bounded(256));
            far.scanLine(1)[100 + i] = far.scanLine(1)[100 + 32768 + i] = v;
            far.scanLine(2)[500 + i] = far.scanLine(2)[500 + 32769 + i] = uchar(v ^ 0x5a);
        }
        QTest::newRow("repeats 32768 and 32769 pixels apart") << far;
        QRandomGenerator random(7);
        QTest::newRow("more than a megapixel: two halves at once")
            << random_picture(random, 1500, 800);
        for (float scale : {1.0f, 2.0f}) {
            QImage picture;
            QVERIFY(SymbolRenderer().render({symbol_line(40, 0), symbol_line(40, 3), font,
                                             codemap::composite_items()[1], 36, scale},
                                            picture));
            QCOMPARE(picture.format(), QImage::Format_Grayscale8);
            QTest::addRow("README's picture, scale %g", double(scale)) << picture;
        }
    }
    void reads_back() {
        QFETCH(QImage, image);
        check_reads_back(image, QString::fromLatin1(QTest::currentDataTag()));
    }

    void random_pictures_read_back() {
        QRandomGenerator random(19);
        for (int i = 0; i < 300; ++i) {
            const QImage image =
                random_picture(random, 1 + int(random.bounded(900)), 1 + int(random.bounded(12)));
            check_reads_back(image, QStringLiteral("random %1").arg(i));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A glyph repeated along a line, as a row of the same symbol is: each
    // repeat is a copy of the one before, so the whole line costs less than
    // the one glyph's area would as literals. Coded as literals and runs,
    // every repeat would pay for its ink edges again.
    void repeated_glyph_is_copied() {
        QImage glyph;
        QVERIFY(SymbolRenderer().render(
            {codemap::symbol_items()[1], {}, font, codemap::composite_items()[0], 36, 2}, glyph));
        const int repeats = 30;
        QImage line = grey(glyph.width() * repeats, glyph.height());
        for (int y = 0; y < glyph.height(); ++y)
            for (int i = 0; i < repeats; ++i)
                std::copy_n(glyph.constScanLine(y), glyph.width(),
                            line.scanLine(y) + i * glyph.width());
        check_reads_back(line, QStringLiteral("a glyph repeated"));
        // 77 × 88 pixels: about 2 KB with copies, 17 KB without.
        QCOMPARE_LT(picture_png(line).size(), qsizetype(glyph.width()) * glyph.height());
    }

    // Run last: every PNG made above, read by the other decoders.
    void other_decoders_read_them_alike() {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(PNG_PIXELS_SCRIPT), folder.path()});
        QVERIFY(check.waitForFinished(120000));
        const QByteArray said = check.readAll();
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0,
                 said.constData());
        QVERIFY2(said.contains("315 pictures read"), said.constData());
    }
};

QTEST_MAIN(TestPicturePng)
#include "test_picture_png.moc"
