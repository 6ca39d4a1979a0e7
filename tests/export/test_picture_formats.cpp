// The picture's forms: its PNG bytes and how the clipboard hands them over,
// the SVG drawing, read by an independent renderer (rsvg-convert), and the
// HTML copy of the Top line.
#include "clipboard.h"
#include "codemap.h"
#include "picture_png.h"
#include "picture_svg.h"
#include "renderer.h"
#include "symbol_string.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

int ink(QRgb c) {
    return 255 - qGray(c);
}

// Intersection over union of two pictures' ink, each pixel's ink met by the
// most of the other's within a row above or below: the PNG puts rules and
// horizontal strokes on whole rows, up to half a row from the outline. With
// `threshold` 0 each pixel counts by its darkness, so antialiased edges weigh
// as much as they show; else a pixel counts whole when its ink reaches the
// threshold. Rows in `skip` are left out.
double ink_iou(const QImage &a, const QImage &b, int threshold = 0, const QList<int> &skip = {}) {
    auto ink_of = [&](const QImage &image, int x, int y) {
        const int v = image.valid(x, y) ? ink(image.pixel(x, y)) : 0;
        return threshold > 0 ? (v >= threshold) * 255 : v;
    };
    auto near = [&](const QImage &image, int x, int y) {
        return std::max({ink_of(image, x, y - 1), ink_of(image, x, y), ink_of(image, x, y + 1)});
    };
    double both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y) {
        if (skip.contains(y))
            continue;
        for (int x = 0; x < a.width(); ++x) {
            const int p = ink_of(a, x, y), q = ink_of(b, x, y);
            both += std::min(p, near(b, x, y)) + std::min(q, near(a, x, y));
            either += p + q;
        }
    }
    return either == 0 ? 0 : both / either;
}

// Rows where either picture has a rule (at least half the width inked), and a
// row either side: the PNG draws rules a whole row or more thick, the
// drawing as thin as the outline. Their rows are checked with the renderer.
QList<int> rule_rows(const QImage &a, const QImage &b) {
    QList<int> rows;
    for (int y = 0; y < a.height(); ++y) {
        int inked = 0;
        for (int x = 0; x < a.width(); ++x)
            inked += std::max(ink(a.pixel(x, y)), ink(b.pixel(x, y))) >= 96;
        if (inked >= a.width() / 2)
            rows << y - 1 << y << y + 1;
    }
    return rows;
}

// The SVG drawn by rsvg-convert at `size` pixels, over white.
QImage rsvg(const QByteArray &svg, QSize size) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("picture.svg"));
    const QString out = dir.filePath(QStringLiteral("picture.png"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size())
        return {};
    file.close();
    QProcess p;
    p.start(QStringLiteral("rsvg-convert"),
            {QStringLiteral("-w"), QString::number(size.width()), QStringLiteral("-h"),
             QString::number(size.height()), QStringLiteral("-b"), QStringLiteral("white"),
             QStringLiteral("-o"), out, in});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(out);
}

// Attributes of every element of an XML document, by element name.
QMultiHash<QString, QXmlStreamAttributes> elements(const QByteArray &xml) {
    QMultiHash<QString, QXmlStreamAttributes> found;
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement)
            found.insert(r.name().toString(), r.attributes());
    if (r.hasError())
        found.insert(QStringLiteral("error"), {});
    return found;
}

} // namespace

class TestPictureFormats : public QObject {
    Q_OBJECT
    QFont font;

private slots:
    void initTestCase() {
        const QString path = qEnvironmentVariable("SORVIK_BIN_DIR") + QStringLiteral("/sorvik.ttf");
        const int id = QFontDatabase::addApplicationFont(path);
        QVERIFY2(id >= 0, qPrintable(path));
        font = QFont(QFontDatabase::applicationFontFamilies(id).value(0));
    }

    void png_reads_back_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("colour_type"); // IHDR: 0 grey, 6 RGBA
        const QString symbol = codemap::composite_items()[1];
        for (float s : {1.0f, 2.0f}) {
            QImage picture;
            QVERIFY(
                SymbolRenderer().render({worked_frame, worked_weld, font, symbol, 12, s}, picture));
            QTest::addRow("picture, scale %g", double(s)) << picture << 0;
        }
        QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
        one.fill(Qt::black);
        QTest::newRow("one black pixel") << one << 0;
        QImage red(40, 7, QImage::Format_ARGB32_Premultiplied);
        red.fill(Qt::white);
        red.setPixel(39, 6, qRgb(255, 0, 0));
        QTest::newRow("a coloured last pixel") << red << 6;
        QImage clear(5, 3, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        QTest::newRow("transparent") << clear << 6;
    }

    // The PNG is the picture, pixel for pixel: 8-bit grey when the picture is
    // opaque grey, else whatever Qt's writer makes of it.
    void png_reads_back() {
        QFETCH(QImage, image);
        QFETCH(int, colour_type);
        const QByteArray png = picture_png(image);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        QCOMPARE(int(png[25]), colour_type);
        QImage back = QImage::fromData(png, "PNG");
        back.setDevicePixelRatio(image.devicePixelRatio());
        QCOMPARE(back.size(), image.size());
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32),
                 image.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(back.dotsPerMeterX(), image.dotsPerMeterX());
    }

    // A logical unit is a point of the paste size: the PNG's pHYs says 72 dots
    // per inch at canvas scale 1, 144 at scale 2, for the renderer's pictures.
    void png_resolution_is_in_points() {
        for (const float s : {1.0f, 2.0f, 1.5f}) {
            QImage picture;
            QVERIFY(SymbolRenderer().render(
                {worked_frame, worked_weld, font, codemap::composite_items()[1], 24, s}, picture));
            const QByteArray png = picture_png(picture);
            const qsizetype at = png.indexOf("pHYs");
            QVERIFY(at > 0);
            const auto be32_at = [&](qsizetype i) {
                return qFromBigEndian<quint32>(
                    reinterpret_cast<const uchar *>(png.constData() + i));
            };
            QCOMPARE(be32_at(at - 4), 9u);
            const quint32 want = quint32(std::lround(72 * s / 0.0254));
            QCOMPARE(be32_at(at + 4), want);
            QCOMPARE(be32_at(at + 8), want);
            QCOMPARE(int(png[at + 12]), 1); // per metre
            QVERIFY(std::abs(be32_at(at + 4) * 0.0254 - 72 * s) < 0.02);
        }
    }

    // Whatever a program asks, it gets the PNG of the last picture put, whole:
    // also at once after a put, while the encoder still works on earlier ones.
    void clipboard_offers_the_last_picture() {
        QThreadPool encoder;
        encoder.setMaxThreadCount(1);
        QImage pictures[2];
        const QString symbol = codemap::composite_items()[1];
        QVERIFY(SymbolRenderer().render({worked_frame, worked_frame, font, symbol, 36, 2},
                                        pictures[0]));
        QVERIFY(
            SymbolRenderer().render({worked_weld, worked_frame, font, symbol, 36, 2}, pictures[1]));
        int made = 0;
        for (int i = 0; i < 20; ++i) {
            const QImage &picture = pictures[i % 2];
            copy_picture_to_clipboard(
                picture, [&made] { return QByteArray::number(++made); }, encoder);
            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
            QCOMPARE(data->formats(), QStringList({png_mime_type, svg_mime_type}));
            if (i % 3 == 2)
                continue; // never asked for: the next put drops it
            QImage read = QImage::fromData(data->data(png_mime_type), "PNG");
            read.setDevicePixelRatio(picture.devicePixelRatio());
            QCOMPARE(read.convertToFormat(picture.format()), picture);
            QCOMPARE(data->data(png_mime_type), data->data(png_mime_type));
        }
        // The drawing is made when asked for, once.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(made, 0);
        QCOMPARE(data->data(svg_mime_type), QByteArray("1"));
        QCOMPARE(data->data(svg_mime_type), QByteArray("1"));
        QCOMPARE(made, 1);
        QVERIFY(!data->hasImage() && !data->hasText());
    }

    void svg_draws_as_the_png_data() {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("bottom");
        QTest::addColumn<QString>("composite");
        QTest::addColumn<int>("paste");
        QTest::addColumn<float>("scale");
        const QString symbol = codemap::composite_items()[1];
        QTest::newRow("frame, composite symbol, 12")
            << worked_frame << worked_frame << symbol << 12 << 1.0f;
        QTest::newRow("frame, composite symbol, 12, scale 2")
            << worked_frame << worked_frame << symbol << 12 << 2.0f;
        QTest::newRow("frame, composite symbol, 36")
            << worked_frame << QString() << symbol << 36 << 1.0f;
        QTest::newRow("frame, composite symbol, 36, scale 2")
            << worked_frame << worked_frame << symbol << 36 << 2.0f;
        QTest::newRow("weld, simple, 12") << worked_weld << QString() << QString() << 12 << 1.0f;
        QTest::newRow("weld, simple, 36, scale 2")
            << worked_weld << worked_frame << QString() << 36 << 2.0f;
    }

    // The drawing needs no font: rsvg-convert draws it as the PNG from its
    // paths alone, and it is the picture's size in logical units.
    void svg_draws_as_the_png() {
        QFETCH(QString, top);
        QFETCH(QString, bottom);
        QFETCH(QString, composite);
        QFETCH(int, paste);
        QFETCH(float, scale);
        const RenderInput in{top, bottom, font, composite, paste, scale};
        QImage png;
        QVERIFY(SymbolRenderer().render(in, png));
        const SymbolScene scene = layout_symbol_scene(in);
        const QByteArray svg = picture_svg(scene, scale);

        const auto found = elements(svg);
        QVERIFY2(!found.contains(QStringLiteral("error")), svg.left(400).constData());
        QVERIFY(!found.contains(QStringLiteral("text")) && !svg.contains("font"));
        const QXmlStreamAttributes root = found.value(QStringLiteral("svg"));
        // Logical units, which the paste size counts in points.
        const QSizeF logical(png.width() / qreal(scale), png.height() / qreal(scale));
        QCOMPARE(root.value(QStringLiteral("width")).toString(),
                 QStringLiteral("%1pt").arg(logical.width()));
        QCOMPARE(root.value(QStringLiteral("height")).toString(),
                 QStringLiteral("%1pt").arg(logical.height()));
        QCOMPARE(root.value(QStringLiteral("viewBox")).toString(),
                 QStringLiteral("0 0 %1 %2").arg(logical.width()).arg(logical.height()));
        QStringList groups;
        for (const QXmlStreamAttributes &g : found.values(QStringLiteral("g")))
            groups << g.value(QStringLiteral("id")).toString();
        groups.sort();
        QStringList want{QStringLiteral("top-line")};
        if (!bottom.isEmpty())
            want << QStringLiteral("bottom-line");
        if (!composite.isEmpty())
            want << QStringLiteral("composite-symbol") << QStringLiteral("frame-lines");
        want.sort();
        QCOMPARE(groups, want);
        QCOMPARE(found.count(QStringLiteral("line")), scene.lines.size());

        const QImage drawn = rsvg(svg, png.size());
        QCOMPARE(drawn.size(), png.size());
        // Strokes of the small sizes are half a device pixel wide at scale 1,
        // where two rasterisers' coverage of one edge differs by a good part
        // of the pixel: there the pixels with ink are compared, at scale 2 the
        // ink itself. A glyph out of place or drawn differently fails both.
        const QList<int> rules = rule_rows(png, drawn);
        const double any_ink = ink_iou(png, drawn, 1, rules),
                     weighed = ink_iou(png, drawn, 0, rules);
        qInfo("ink IoU: pixels with ink %.3f, ink weighed %.3f", any_ink, weighed);
        QVERIFY2(any_ink >= 0.9, qPrintable(QString::number(any_ink)));
        if (scale >= 2)
            QVERIFY2(weighed >= 0.9, qPrintable(QString::number(weighed)));
    }

    void svg_frame_lines_join_the_rules_data() {
        QTest::addColumn<int>("paste");
        QTest::addColumn<float>("scale");
        for (int paste : {10, 20, 36})
            for (float scale : {1.0f, 2.0f})
                QTest::addRow("size %d, scale %g", paste, double(scale)) << paste << scale;
    }

    // The composite frame's upper line continues the Top line's upper rule,
    // its lower line the Bottom line's lower rule: drawn by rsvg-convert at
    // 20 times, each line covers the rows of its rule to half a row (the
    // rasteriser's edges are no finer), as the PNG puts both on the same
    // pixel rows.
    void svg_frame_lines_join_the_rules() {
        QFETCH(int, paste);
        QFETCH(float, scale);
        const RenderInput in{worked_frame, worked_frame, font, codemap::composite_items()[1],
                             paste,        scale};
        const SymbolScene scene = layout_symbol_scene(in);
        const QByteArray svg = picture_svg(scene, scale);
        const auto without = [&](QStringList groups) {
            QString out = QString::fromUtf8(svg);
            for (const QString &g : groups)
                out.remove(QRegularExpression(QStringLiteral("<g id=\"%1\".*?</g>\n").arg(g),
                                              QRegularExpression::DotMatchesEverythingOption));
            return out.toUtf8();
        };
        constexpr int zoom = 20;
        const QSize size(int(std::lround(scene.layout.width / double(scale) * zoom)),
                         int(std::lround(scene.layout.height / double(scale) * zoom)));
        const QImage lines = rsvg(without({"top-line", "bottom-line", "composite-symbol"}), size);
        const QImage text = rsvg(without({"frame-lines", "composite-symbol"}), size);
        QVERIFY(!lines.isNull() && !text.isNull());
        // Each row's ink (0 .. 1): the lines' drawing in one column between
        // the left side and the Top line, the text's along the Top line's
        // frame (the median column: a stroke crossing a rule is no rule).
        const int column = int((2.5 + scene.layout.W1) / 2 * zoom);
        const int text_left = int((scene.layout.W1 + 1.5) * zoom);
        const int text_right = int((scene.layout.W1 + scene.layout.Wt - 1.5) * zoom);
        QList<double> line_ink, rule_ink;
        for (int y = 0; y < size.height(); ++y) {
            line_ink << ink(lines.pixel(column, y)) / 255.0;
            QList<int> along;
            for (int x = text_left; x < text_right; ++x)
                along << ink(text.pixel(x, y));
            std::nth_element(along.begin(), along.begin() + along.size() / 2, along.end());
            rule_ink << along[along.size() / 2] / 255.0;
        }
        // The bands of ink, their edges to a fraction of a row: a partly
        // inked first or last row covers that part of it.
        const auto bands = [](const QList<double> &rows) {
            QList<QPair<double, double>> out;
            for (int y = 0; y < rows.size(); ++y) {
                if (rows[y] < 0.02)
                    continue;
                const int first = y;
                while (y + 1 < rows.size() && rows[y + 1] >= 0.02)
                    ++y;
                out.append({first + 1 - rows[first], y + rows[y]});
            }
            return out;
        };
        const auto line_bands = bands(line_ink), rule_bands = bands(rule_ink);
        QCOMPARE(line_bands.size(), 2);
        QVERIFY(rule_bands.size() >= 2);
        for (const auto &[line, rule] : {std::pair(line_bands.first(), rule_bands.first()),
                                         std::pair(line_bands.last(), rule_bands.last())}) {
            const QString rows = QStringLiteral("line %1 .. %2, rule %3 .. %4 (rows at 20 times)")
                                     .arg(line.first)
                                     .arg(line.second)
                                     .arg(rule.first)
                                     .arg(rule.second);
            QVERIFY2(std::abs(line.first - rule.first) < 0.5 &&
                         std::abs(line.second - rule.second) < 0.5,
                     qPrintable(rows));
        }
    }

    // Along a frame of framed letters the rules of neighbouring glyphs
    // overlap. Drawn by rsvg-convert, each rule's ink per pixel column, summed
    // over its rows, is the same along the frame: overlaps are not darker.
    void svg_rules_keep_even_ink_data() {
        QTest::addColumn<int>("paste");
        QTest::addColumn<float>("scale");
        for (int paste : {10, 20, 36})
            for (float scale : {1.0f, 2.0f})
                QTest::addRow("size %d, scale %g", paste, double(scale)) << paste << scale;
    }
    void svg_rules_keep_even_ink() {
        QFETCH(int, paste);
        QFETCH(float, scale);
        QString letters = QChar(codemap::frame_left_end);
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            letters += QChar(codemap::framed_datum_letter(c));
        letters += QChar(codemap::frame_right_end);
        const RenderInput in{letters, QString(), font, QString(), paste, scale};
        SymbolRenderer renderer;
        QImage png;
        QVERIFY(renderer.render(in, png));
        const QImage drawn = rsvg(picture_svg(renderer.scene(in), scale), png.size());
        QVERIFY(!drawn.isNull());

        const auto ink_at = [&](int x, int y) { return ink(drawn.pixel(x, y)); };
        // Columns with ink, and the rows of the rules: the first and the last
        // rows with ink along most of the frame, and the rows next to them.
        int x0 = drawn.width(), x1 = -1;
        QList<int> long_rows;
        for (int y = 0; y < drawn.height(); ++y) {
            int inked = 0;
            for (int x = 0; x < drawn.width(); ++x)
                if (ink_at(x, y) > 0) {
                    ++inked;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                }
            if (inked > drawn.width() / 2)
                long_rows << y;
        }
        QVERIFY(long_rows.size() >= 2);
        // Margin to leave at the frame's ends, where its sides meet the rules.
        const int margin = std::max(3, int(std::ceil(double(scale) * paste / 4.0)));
        for (const bool upper : {true, false}) {
            // The rule: the run of long rows at the frame's edge, and one row
            // more on each side; the row inside the frame next to them tells
            // where a stroke meets the rule.
            int first = upper ? long_rows.first() : long_rows.last(), last = first;
            while (upper && long_rows.contains(last + 1))
                ++last;
            while (!upper && long_rows.contains(first - 1))
                --first;
            --first, ++last;
            const int inside = upper ? last + 1 : first - 1;
            const int edge = upper ? first + 1 : last - 1;
            // The inside row holds the rule's own soft edge all along; more
            // than that is a stroke.
            QList<int> beside;
            for (int x = x0 + margin; x <= x1 - margin; ++x)
                beside << ink_at(x, inside);
            std::sort(beside.begin(), beside.end());
            const int soft_edge = beside[beside.size() / 2];
            QList<int> sums;
            for (int x = x0 + margin; x <= x1 - margin; ++x) {
                if (ink_at(x, inside) > soft_edge + 8)
                    continue;
                int sum = 0;
                for (int y = std::max(0, first); y <= std::min(drawn.height() - 1, last); ++y)
                    sum += ink_at(x, y);
                sums << sum;
            }
            QVERIFY(sums.size() > drawn.width() / 4);
            QList<int> sorted = sums;
            std::sort(sorted.begin(), sorted.end());
            const double median = sorted[sorted.size() / 2];
            const double spread = (sorted.last() - sorted.first()) / median;
            QVERIFY2(spread <= 0.10,
                     qPrintable(QStringLiteral("rule at row %1: ink %2 to %3, median %4")
                                    .arg(edge)
                                    .arg(sorted.first())
                                    .arg(sorted.last())
                                    .arg(median)));
        }
    }

    // The drawing fills a line's outlines by the non-zero rule, the painter
    // each glyph by the even-odd rule: for every glyph of the font the two
    // give the same shape (every hole winds against its outline).
    void every_glyph_fills_alike_by_either_rule() {
        const QRawFont face = QRawFont::fromFont(font);
        QRawFont sized = face;
        sized.setPixelSize(96);
        for (const codemap::Glyph &g : codemap::glyphs()) {
            if (!g.outline)
                continue;
            const QList<quint32> index = sized.glyphIndexesForString(QString(QChar(g.code)));
            QVERIFY2(index.value(0) != 0, qPrintable(g.meaning));
            QPainterPath path = sized.pathForGlyph(index.value(0)).translated(40, 120);
            QImage shapes[2];
            for (int n = 0; n < 2; ++n) {
                path.setFillRule(n == 0 ? Qt::OddEvenFill : Qt::WindingFill);
                shapes[n] = QImage(240, 200, QImage::Format_Grayscale8);
                shapes[n].fill(Qt::white);
                QPainter p(&shapes[n]);
                p.fillPath(path, Qt::black);
            }
            QVERIFY2(shapes[0] == shapes[1], qPrintable(g.meaning));
        }
    }

    void html_of_the_line_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<QByteArray>("span");
        QTest::newRow("symbols at 36 points")
            << u({0xEB, 0xFB, 0xEC}) << QStringLiteral("Sorvik") << 36
            << QByteArray(
                   "<span lang=\"zxx\" "
                   "style=\"font-family:'Sorvik';font-size:36pt\">&#xEB;&#xFB;&#xEC;</span>");
        QTest::newRow("no size chosen, markup characters")
            << QStringLiteral("a<b>&\"c' d") << QStringLiteral("Sorvik") << 0
            << QByteArray("<span lang=\"zxx\" "
                          "style=\"font-family:'Sorvik'\">a&lt;b&gt;&amp;&quot;c' d</span>");
        QTest::newRow("outside the BMP, control character")
            << (QString::fromUcs4(U"\U0001D11E") + QChar(0x7F)) << QStringLiteral("Sorvik") << 8
            << QByteArray("<span lang=\"zxx\" "
                          "style=\"font-family:'Sorvik';font-size:8pt\">&#x1D11E;&#x7F;</span>");
        QTest::newRow("a family that would end the style")
            << QStringLiteral("x") << QStringLiteral("So'r\"v;ik") << 10
            << QByteArray(
                   "<span lang=\"zxx\" style=\"font-family:'Sorvik';font-size:10pt\">x</span>");
    }

    void html_of_the_line() {
        QFETCH(QString, line);
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(QByteArray, span);
        const QByteArray html = line_html(line, family, points);
        QVERIFY2(html.contains(span), html.constData());
        QVERIFY(html.contains("charset=\"utf-8\""));
        for (const char c : html)
            QVERIFY(uchar(c) >= 0x20 && uchar(c) < 0x7f);
    }
};

QTEST_MAIN(TestPictureFormats)
#include "test_picture_formats.moc"
