#include "codemap.h"
#include "glyph_cache.h"
#include "render_geometry.h"
#include "renderer.h"
#include "symbol_string.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>
#include <cmath>

namespace {

// A composite "symbol" without ink: the composite layout with nothing but its
// frame lines and text.
const QString blank_symbol = QString(QChar(0x2003));

// Dark enough to be ink: a 0.5 wide line covers at least a quarter of the pixel
// its middle runs through.
bool is_ink(QRgb c) {
    return qGray(c) < 224;
}

// Device pixel holding the logical point (x, y).
QPoint device_pixel(const QImage &image, qreal x, qreal y) {
    const qreal s = image.devicePixelRatio();
    return {int(std::floor(x * s)), int(std::floor(y * s))};
}

// How far a frame line may lie from its place, in logical units: the upper
// and lower lines lie on the rows of the rules they continue, and the Bottom
// line moves by up to a row to share the Top line's lower rule.
qreal line_reach(qreal s) {
    return 1 + 1 / s;
}

// Ink within line_reach of (x, y), straight above or below.
bool ink_near(const QImage &image, qreal x, qreal y) {
    const qreal s = image.devicePixelRatio();
    for (qreal dy = -line_reach(s); dy <= line_reach(s); dy += 1 / s)
        if (is_ink(image.pixel(
                device_pixel(image, x, std::clamp(y + dy, 0.0, image.height() / s - 0.01)))))
            return true;
    return false;
}

// Bounding box of the ink at or right of column `from`.
QRect ink_box(const QImage &image, int from = 0) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < image.width(); ++x)
            if (is_ink(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool all_white(const QImage &image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

// Ink of a pixel on white: 0 (white) .. 255 (black).
int ink(QRgb c) {
    return 255 - qGray(c);
}

// A glyph of a scene: its run and its place in the run.
struct GlyphAt {
    qsizetype run = -1, index = -1;
};

// The scene drawn from the glyphs' outlines at their exact places across (and
// on the renderer's quarter rows down, which choose the rules' rows), with the
// frame lines; `moved` is drawn one device pixel right of its place.
QImage outline_reference(const SymbolScene &scene, qreal s, GlyphAt moved = {}) {
    QImage image(scene.layout.width, scene.layout.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (qsizetype r = 0; r < scene.runs.size(); ++r) {
        const QGlyphRun &run = scene.runs[r];
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
            const QPointF at = run.positions()[i] * s;
            const QPointF origin(at.x() + (r == moved.run && i == moved.index ? 1 : 0),
                                 std::round(at.y() * glyph_subpixels) / glyph_subpixels);
            p.fillPath(device_outline(run.rawFont(), run.glyphIndexes()[i], float(s), origin),
                       Qt::black);
        }
    }
    p.setPen(Qt::NoPen);
    for (const QRect &r : scene.line_pixels)
        p.fillRect(r, Qt::black);
    p.end();
    image.setDevicePixelRatio(s);
    return image;
}

// Device pixels a glyph's outline covers, with a pixel of margin.
QRect glyph_cell(const QGlyphRun &run, qsizetype i, qreal s) {
    const QRectF box = run.rawFont()
                           .pathForGlyph(run.glyphIndexes()[i])
                           .boundingRect()
                           .translated(run.positions()[i]);
    return QRect(QPoint(int(std::floor(box.left() * s)) - 1, int(std::floor(box.top() * s)) - 1),
                 QPoint(int(std::ceil(box.right() * s)), int(std::ceil(box.bottom() * s))));
}

// How `picture` departs from `reference` inside `cell`: the summed difference
// of ink over the reference's ink (total, 0 when alike, 1 or more when the ink
// is gone or elsewhere; -1 when the reference has no ink there) and the largest
// difference of one pixel (most, 0 .. 255).
struct Departure {
    double total = -1;
    int most = 0;
};

Departure ink_departure(const QImage &picture, const QImage &reference, const QRect &cell) {
    const QRect r = cell & reference.rect();
    qint64 ink_sum = 0, differ = 0;
    int most = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int want = ink(reference.pixel(x, y));
            const int d = std::abs(ink(picture.pixel(x, y)) - want);
            ink_sum += want;
            differ += d;
            most = std::max(most, d);
        }
    return {ink_sum == 0 ? -1 : double(differ) / double(ink_sum), most};
}

// Ink may depart this much from the outline's: masks are drawn from
// quarter-pixel positions, up to an eighth of a pixel from the exact one.
bool close_to(const Departure &d) {
    return d.total <= 0.3 && d.most <= 112;
}

// A horizontal rule found in a picture, measured along the columns it spans.
struct Rule {
    int top = 0, bottom = 0; // rows [top, bottom) that at least 80 % of the columns ink
    int main_row_least = 0;  // least ink of its most inked row, over the columns
    double spread = 0;       // (most - least) / median of a column's ink over the rule's rows
};

// The rules of `picture` in the columns [from, to): runs of rows that at least
// 80 % of the columns ink, measured from `ends` columns in from either end of
// the main row's ink (where the strokes of arrows, tails and frame ends leave). A column's ink
// counts the row above and below the run too, where a grey rule spills; columns where a stroke
// meets the rule (ink two rows away) are left out.
QList<Rule> rules_in(const QImage &picture, int from, int to, int ends) {
    auto ink_at = [&](int x, int y) {
        return y >= 0 && y < picture.height() ? ink(picture.pixel(x, y)) : 0;
    };
    QList<Rule> rules;
    for (int y = 0; y < picture.height();) {
        auto covered = [&](int row) {
            int n = 0;
            for (int x = from; x < to; ++x)
                n += ink_at(x, row) >= 128;
            return n >= 0.8 * (to - from);
        };
        if (!covered(y)) {
            ++y;
            continue;
        }
        Rule rule{y, y};
        while (rule.bottom < picture.height() && covered(rule.bottom))
            ++rule.bottom;
        y = rule.bottom;
        QList<int> sums;
        int main_row = rule.top, main_ink = -1;
        for (int r = rule.top; r < rule.bottom; ++r) {
            int row_ink = 0;
            for (int x = from; x < to; ++x)
                row_ink += ink_at(x, r);
            if (row_ink > main_ink)
                main_row = r, main_ink = row_ink;
        }
        int first = from, last = to - 1;
        while (first < last && ink_at(first, main_row) < 128)
            ++first;
        while (last > first && ink_at(last, main_row) < 128)
            --last;
        rule.main_row_least = 255;
        for (int x = first + ends; x <= last - ends; ++x) {
            if (ink_at(x, rule.top - 2) > 8 || ink_at(x, rule.bottom + 1) > 8)
                continue;
            int sum = 0;
            for (int r = rule.top - 1; r <= rule.bottom; ++r)
                sum += ink_at(x, r);
            sums.append(sum);
            rule.main_row_least = std::min(rule.main_row_least, ink_at(x, main_row));
        }
        std::sort(sums.begin(), sums.end());
        rule.spread =
            sums.isEmpty() ? 1 : double(sums.last() - sums.first()) / sums[sums.size() / 2];
        rules.append(rule);
    }
    return rules;
}

QStringList symbol_list() {
    QStringList list = codemap::composite_items();
    list.removeAll(QString());
    return list;
}

} // namespace

class TestRenderer : public QObject {
    Q_OBJECT

    QFont font;
    SymbolRenderer renderer;

    RenderInput input(const QString &top, const QString &bottom, const QString &composite,
                      int paste, float scale) const {
        return {top, bottom, font, composite, paste, scale};
    }

private slots:
    void initTestCase();
    void measure_whole_size_data();
    void measure_whole_size();
    void measure_fractional_size_data();
    void measure_fractional_size();
    void layout_measures_data();
    void layout_measures();
    void blank_picture_data();
    void blank_picture();
    void frame_lines_data();
    void frame_lines();
    void composite_symbols_data();
    void composite_symbols();
    void text_placement_data();
    void text_placement();
    void redraw_in_place_data();
    void redraw_in_place();
    void glyph_cache_stays_bounded();
    void missing_characters_from_another_face();
    void a_failed_publish_keeps_the_last_picture();
    void too_large_data();
    void too_large();
    void glyphs_match_their_outlines_data();
    void glyphs_match_their_outlines();
    void rules_are_crisp_and_even_data();
    void rules_are_crisp_and_even();
    void hinting_of_the_font_changes_nothing();
};

void TestRenderer::initTestCase() {
    // The symbol font when it has been built; any fallback font otherwise, since
    // every expectation is taken from measures in the same font.
    const QString path = qEnvironmentVariable("SORVIK_BIN_DIR") + QStringLiteral("/sorvik.ttf");
    const int id = QFile::exists(path) ? QFontDatabase::addApplicationFont(path) : -1;
    if (id >= 0)
        font = QFont(QFontDatabase::applicationFontFamilies(id).value(0, QStringLiteral("Sorvik")));
    qInfo("measuring with %s%s", qPrintable(QFontInfo(font).family()),
          id >= 0 ? "" : " (no symbol font built)");
}

void TestRenderer::measure_whole_size_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("8") << 8;
    QTest::newRow("10") << 10;
    QTest::newRow("36") << 36;
}

void TestRenderer::measure_whole_size() {
    QFETCH(int, size);
    QFont sized(font);
    sized.setPixelSize(size);
    const QFontMetricsF metrics(sized);
    const QString text = QStringLiteral("X") + symbol_list().join(QString());
    const QSizeF measured = measure_text(font, float(size), text);
    QCOMPARE(measured.width(), float(metrics.horizontalAdvance(text)));
    QCOMPARE(measured.height(), float(metrics.height()));
    QCOMPARE(measure_text(font, float(size), QString()), QSizeF(0, 0));
}

void TestRenderer::measure_fractional_size_data() {
    QTest::addColumn<int>("paste");
    QTest::newRow("8") << 8;
    QTest::newRow("12") << 12;
    QTest::newRow("36") << 36;
}

// The composite size P × 1.9 is not a whole number; its measures must lie
// strictly between those of the neighbouring whole sizes.
void TestRenderer::measure_fractional_size() {
    QFETCH(int, paste);
    const float size = composite_size(paste);
    const QString text = QString(20, QChar(u'X')) + symbol_list().join(QString());
    const QSizeF below = measure_text(font, std::floor(size), text);
    const QSizeF above = measure_text(font, std::ceil(size), text);
    const QSizeF measured = measure_text(font, size, text);
    QVERIFY2(below.width() < measured.width() && measured.width() < above.width(),
             qPrintable(QStringLiteral("%1 < %2 < %3")
                            .arg(below.width())
                            .arg(measured.width())
                            .arg(above.width())));
    QVERIFY(below.height() <= measured.height() && measured.height() <= above.height());
    QCOMPARE(measure_text(font, size, QString()), QSizeF(0, 0));
}

void TestRenderer::layout_measures_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<QString>("composite");
    QTest::addColumn<int>("paste");
    QTest::addColumn<float>("s");
    const QString line = QStringLiteral("\u00EB\u2013XY\u00ED");
    const QString g = QStringLiteral("\u253C");
    QTest::newRow("composite s=1") << line << QStringLiteral("XX") << g << 12 << 1.0f;
    QTest::newRow("composite s=2 no size") << line << QStringLiteral("XX") << g << 0 << 2.0f;
    QTest::newRow("composite empty lines") << QString() << QString() << g << 36 << 2.0f;
    QTest::newRow("simple s=1") << line << QStringLiteral("XX") << QString() << 12 << 1.0f;
    QTest::newRow("simple s=2 top only") << line << QString() << QStringLiteral(" ") << 8 << 2.0f;
    QTest::newRow("simple empty top") << QString() << line << QString() << 12 << 2.0f;
}

// The picture's size follows from the right strings measured at the right sizes.
void TestRenderer::layout_measures() {
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    QFETCH(QString, composite);
    QFETCH(int, paste);
    QFETCH(float, s);
    const RenderInput in = input(top, bottom, composite, paste, s);
    const RenderLayout l = layout_symbol_image(in);
    const float St = text_size(paste);
    const float Wt = float(measure_text(font, St, top).width());
    const float Wb = float(measure_text(font, St, bottom).width());
    QCOMPARE(l.Wt, Wt);
    QCOMPARE(l.Wb, Wb);

    ImageExtent e;
    if (composite.trimmed().isEmpty()) {
        QVERIFY(!l.composite);
        const float T = float(measure_text(font, St, top.isEmpty() ? bottom : top).height());
        QCOMPARE(l.T, T);
        e = simple_image_extent(Wt, Wb, T, !bottom.isEmpty(), s);
    } else {
        QVERIFY(l.composite);
        const QSizeF probe = measure_text(font, composite_size(paste), composite + u'\u00DC');
        const QString line_probe = u'\u00EB' + composite + u'\u2013';
        const float T = float(measure_text(font, St, line_probe).height());
        QCOMPARE(l.W1, float(probe.width()));
        QCOMPARE(l.H1, float(probe.height()));
        QCOMPARE(l.T, T);
        e = composite_image_extent(l.W1, l.H1, Wt, Wb, s);
    }
    QVERIFY(l.T > 0);
    QCOMPARE(l.W, e.W);
    QCOMPARE(l.H, e.H);

    QImage image;
    QVERIFY(renderer.render(in, image));
    QCOMPARE(image.size(), QSize(int(round_half_even(e.W)), int(round_half_even(e.H))));
    QCOMPARE(image.size(), QSize(l.width, l.height));
    QCOMPARE(image.devicePixelRatio(), qreal(s));
    QCOMPARE(image.format(), QImage::Format_Grayscale8);
    QVERIFY(ink_box(image).isValid());
}

void TestRenderer::blank_picture_data() {
    QTest::addColumn<QString>("composite");
    QTest::addColumn<float>("s");
    QTest::addColumn<QSize>("size");
    QTest::newRow("no composite s=1") << QString() << 1.0f << QSize(4, 2);
    QTest::newRow("no composite s=2") << QString() << 2.0f << QSize(8, 4);
    QTest::newRow("space s=1") << QStringLiteral(" ") << 1.0f << QSize(4, 2);
    QTest::newRow("space s=2") << QStringLiteral(" ") << 2.0f << QSize(8, 4);
}

void TestRenderer::blank_picture() {
    QFETCH(QString, composite);
    QFETCH(float, s);
    QFETCH(QSize, size);
    QImage image;
    QVERIFY(renderer.render(input(QString(), QString(), composite, 12, s), image));
    QCOMPARE(image.size(), size);
    QVERIFY(all_white(image));
}

void TestRenderer::frame_lines_data() {
    QTest::addColumn<float>("s");
    QTest::addColumn<int>("paste");
    QTest::newRow("s=1") << 1.0f << 12;
    QTest::newRow("s=2") << 2.0f << 12;
    QTest::newRow("s=1 size 36") << 1.0f << 36;
    QTest::newRow("s=2 no size") << 2.0f << 0;
}

// With an inkless symbol and empty lines the picture holds the frame lines only:
// every pixel on a line's middle is dark, every pixel 1.5 units away is white.
void TestRenderer::frame_lines() {
    QFETCH(float, s);
    QFETCH(int, paste);
    const RenderInput in = input(QString(), QString(), blank_symbol, paste, s);
    const RenderLayout l = layout_symbol_image(in);
    QImage image;
    QVERIFY(renderer.render(in, image));

    const float yT = get_top_composite_line_y(image_margin, l.T);
    const float yB = get_bottom_composite_line_y(image_margin, l.T);
    const float xR = l.W1 + 1;
    const bool right = s > 1;
    auto ink_at = [&](qreal x, qreal y) {
        return image.valid(device_pixel(image, x, y)) &&
               is_ink(image.pixel(device_pixel(image, x, y)));
    };
    auto line_near = [&](qreal x, qreal y) { return ink_near(image, x, y); };
    for (qreal x = 2.75; x < xR - 0.25; x += 0.5) {
        QVERIFY2(line_near(x, yT), qPrintable(QStringLiteral("upper line at x = %1").arg(x)));
        QVERIFY2(line_near(x, yB), qPrintable(QStringLiteral("lower line at x = %1").arg(x)));
        const qreal clear = line_reach(s) + 0.5;
        if (x > 4 && x < xR - 1.5)
            QVERIFY(!ink_at(x, yT - clear) && !ink_at(x, yT + clear) && !ink_at(x, yB - clear) &&
                    !ink_at(x, yB + clear));
    }
    for (qreal y = yT + line_reach(s); y < yB - line_reach(s); y += 0.5) {
        QVERIFY2(ink_at(2.5, y), qPrintable(QStringLiteral("left line at y = %1").arg(y)));
        if (y > yT + 1.5 && y < yB - 1.5) {
            QCOMPARE(ink_at(xR, y), right);
            QVERIFY(!ink_at(1, y) && !ink_at(4, y) && !ink_at(xR - 1.5, y) && !ink_at(xR + 1.5, y));
        }
    }
    // The box's corner within a pixel of its place, and nothing beyond the box.
    const QPoint corner = device_pixel(image, 2.5, yT);
    QVERIFY((ink_box(image).topLeft() - corner).manhattanLength() <= 2);
    QVERIFY(!ink_box(image, device_pixel(image, xR + 1, 0).x()).isValid());
    QVERIFY(!ink_at(2.5, yT - 1.5) && !ink_at(2.5, yB + 1.5));
}

void TestRenderer::composite_symbols_data() {
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<float>("s");
    for (const QString &g : symbol_list())
        for (float s : {1.0f, 2.0f})
            QTest::addRow("U+%04X s=%g", g.at(0).unicode(), double(s)) << g << s;
}

// Every composite symbol gets the same frame lines; only its glyph, drawn at its
// place, differs. Frame pixels are checked where the glyph's box cannot reach.
void TestRenderer::composite_symbols() {
    QFETCH(QString, symbol);
    QFETCH(float, s);
    const int paste = 12;
    const RenderInput in = input(QString(), QString(), symbol, paste, s);
    const RenderLayout l = layout_symbol_image(in);
    QImage image;
    QVERIFY(renderer.render(in, image));

    const QRectF glyph(
        QPointF(get_left_composite_offset(l.W1), get_top_composite_offset(image_margin, l.H1)),
        measure_text(font, composite_size(paste), symbol));
    const QRectF reach = glyph.adjusted(-1, -1, 1, 1);
    const float yT = get_top_composite_line_y(image_margin, l.T);
    const float yB = get_bottom_composite_line_y(image_margin, l.T);
    const float xR = l.W1 + 1;
    auto near = [](qreal a, qreal b) { return std::abs(a - b) <= 0.75; };
    // All ink is on a frame line or in the glyph's box, and the glyph has ink of its own.
    int glyph_ink = 0;
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px) {
            if (!is_ink(image.pixel(px, py)))
                continue;
            const qreal x = (px + 0.5) / s, y = (py + 0.5) / s;
            const bool on_line =
                near(y, yT) || near(y, yB) || near(x, 2.5) || (s > 1 && near(x, xR));
            QVERIFY2(on_line || reach.contains(x, y),
                     qPrintable(QStringLiteral("stray ink at %1, %2").arg(x).arg(y)));
            glyph_ink += !on_line;
        }
    }
    QVERIFY(glyph_ink > 0);

    auto ink_at = [&](qreal x, qreal y) { return is_ink(image.pixel(device_pixel(image, x, y))); };
    int checked = 0;
    for (qreal y = yT + line_reach(s); y < yB - line_reach(s); y += 0.5) {
        QVERIFY(ink_at(2.5, y));
        if (y > yT + 1.5 && y < yB - 1.5 && !reach.contains(xR, y)) {
            QCOMPARE(ink_at(xR, y), s > 1);
            ++checked;
        }
    }
    for (qreal x = 2.75; x < xR - 0.25; x += 0.5) {
        if (!reach.contains(x, yT))
            QVERIFY(ink_near(image, x, yT));
        if (!reach.contains(x, yB))
            QVERIFY(ink_near(image, x, yB));
    }
    QVERIFY2(checked > 0 || reach.right() >= xR, "right side left unchecked");
}

void TestRenderer::text_placement_data() {
    QTest::addColumn<QString>("composite");
    QTest::addColumn<float>("s");
    QTest::newRow("simple s=1") << QString() << 1.0f;
    QTest::newRow("simple s=2") << QString() << 2.0f;
    QTest::newRow("composite s=1") << blank_symbol << 1.0f;
    QTest::newRow("composite s=2") << blank_symbol << 2.0f;
}

// A line's text sits with its box's top-left corner at its place: the Bottom
// line 0.845 T below the Top line, both right of the composite probe in the
// composite layout. The same text drawn as either line shows where it went.
void TestRenderer::text_placement() {
    QFETCH(QString, composite);
    QFETCH(float, s);
    const QString text = QStringLiteral("XX");
    const RenderInput as_top = input(text, QString(), composite, 12, s);
    const RenderInput as_bottom = input(QString(), text, composite, 12, s);
    const RenderLayout l = layout_symbol_image(as_top);
    QImage top_image, bottom_image, simple_image;
    QVERIFY(renderer.render(as_top, top_image));
    QVERIFY(renderer.render(as_bottom, bottom_image));
    QVERIFY(renderer.render(input(text, QString(), QString(), 12, s), simple_image));

    // Right of the frame's right side, only text has ink.
    const int from = l.composite ? int(std::ceil((l.W1 + 1.5f) * s)) : 0;
    const QRect top_ink = ink_box(top_image, from);
    const QRect bottom_ink = ink_box(bottom_image, from);
    const QRect simple_ink = ink_box(simple_image);
    QVERIFY(top_ink.isValid() && bottom_ink.isValid());

    const qreal drop = (get_bottom_line_y(image_margin, l.T) - image_margin) * s;
    // Within a pixel of its place and a row it may move to share the Top
    // line's lower rule.
    QVERIFY2(std::abs(bottom_ink.top() - top_ink.top() - drop) <= 2,
             qPrintable(QStringLiteral("%1 -> %2, expected %3 lower")
                            .arg(top_ink.top())
                            .arg(bottom_ink.top())
                            .arg(drop)));
    QCOMPARE(bottom_ink.left(), top_ink.left());
    QCOMPARE(bottom_ink.right(), top_ink.right());

    // The simple layout puts the text at (0, m), the composite layout at (W1, m).
    const qreal shift = l.composite ? qreal(l.W1) * s : 0;
    QVERIFY(std::abs(top_ink.right() - simple_ink.right() - shift) <= 1);
    QVERIFY(std::abs(top_ink.top() - simple_ink.top()) <= 1);
    QVERIFY(simple_ink.top() >= int(image_margin * s) - 1);
}

// A picture of the same size is drawn over the kept one; nothing of the
// previous picture survives.
void TestRenderer::redraw_in_place_data() {
    QTest::addColumn<QString>("symbol");
    QTest::newRow("simple") << QString();
    QTest::newRow("composite") << symbol_list()[0];
}

// A picture of the same size is drawn over the kept one; nothing of the
// previous picture survives, also where it was changed after its render.
void TestRenderer::redraw_in_place() {
    QFETCH(QString, symbol);
    // The same glyphs in another order: a picture of the same size.
    const QString a = QStringLiteral("X\u00EB\u2013Y"), b = QStringLiteral("\u00EBY\u2013X");
    const RenderInput first = input(a, b, symbol, 12, 2);
    const RenderInput second = input(b, a, symbol, 12, 2);
    QImage image;
    QVERIFY(renderer.render(first, image));
    const QImage first_picture = image.copy();
    const uchar *buffer = image.constBits();
    QVERIFY(renderer.render(second, image));
    QImage fresh;
    QVERIFY(renderer.render(second, fresh));
    QCOMPARE(image.size(), first_picture.size());
    QCOMPARE(image.constBits(), buffer);
    QCOMPARE(image, fresh);
    QVERIFY(image != first_picture);

    // While another holder (the clipboard) shares the picture, it keeps its copy.
    const QImage held = image;
    QVERIFY(renderer.render(first, image));
    QCOMPARE(held, fresh);
    QCOMPARE(image, first_picture);

    // Ink put into the picture by others goes too.
    image.setPixel(image.width() - 1, image.height() - 1, qRgb(0, 0, 0));
    QPainter(&image).fillRect(QRect(0, 0, 3, 3), Qt::black);
    QVERIFY(renderer.render(second, image));
    QCOMPARE(image, fresh);
}

// Glyphs at ever new sizes fill the glyph cache to its bound and no further;
// a picture drawn after masks were dropped is the same as before.
void TestRenderer::glyph_cache_stays_bounded() {
    const RenderInput in = input(worked_frame, worked_frame, symbol_list()[0], 36, 2);
    QImage before;
    QVERIFY(renderer.render(in, before));
    std::size_t most = 0;
    for (int i = 1; i <= 80 && most < glyph_cache_bytes / 2; ++i) {
        QImage image;
        QVERIFY(renderer.render(
            input(worked_frame, worked_frame, symbol_list()[0], 36, 2.0f + float(i) / 64), image));
        most = std::max(most, renderer.glyphCacheBytes());
        QVERIFY(renderer.glyphCacheBytes() <= glyph_cache_bytes);
    }
    QVERIFY2(most >= glyph_cache_bytes / 2, "the cache never filled");
    renderer.clearGlyphCache();
    QCOMPARE(renderer.glyphCacheBytes(), std::size_t(0));
    QImage after;
    QVERIFY(renderer.render(in, after));
    QCOMPARE(after, before);
}

// Publishes take turns between two images; one that cannot be drawn leaves
// the picture of the last publish, not the one before it.
void TestRenderer::a_failed_publish_keeps_the_last_picture() {
    const QString composite = symbol_list()[0];
    QVERIFY(renderer.renderNext(input(worked_frame, QString(), composite, 12, 1)));
    const QImage first = renderer.picture().copy();
    QVERIFY(renderer.renderNext(input(worked_frame, worked_frame, composite, 12, 1)));
    const QImage second = renderer.picture().copy();
    QVERIFY(second != first);
    QVERIFY(
        !renderer.renderNext(input(QString(10000, QChar(0x00E4)), QString(), composite, 36, 1)));
    QCOMPARE(renderer.picture(), second);
    QVERIFY(renderer.renderNext(input(worked_frame, QString(), composite, 12, 1)));
    QCOMPARE(renderer.picture(), first);
}

void TestRenderer::too_large_data() {
    QTest::addColumn<QString>("composite");
    QTest::addColumn<float>("s");
    QTest::newRow("composite") << QStringLiteral("\u2500") << 2.0f;
    QTest::newRow("simple") << QString() << 2.0f;
    QTest::newRow("simple s=1") << QString() << 1.0f;
}

// A line far wider than a picture can be: no picture, and the kept one stays.
void TestRenderer::too_large() {
    QFETCH(QString, composite);
    QFETCH(float, s);
    const QString wide = QString(10000, QChar(u'\u2013'));
    QImage image;
    QVERIFY(!renderer.render(input(wide, QString(), composite, 36, s), image));
    QVERIFY(image.isNull());

    QVERIFY(renderer.render(input(QStringLiteral("X"), QString(), composite, 12, s), image));
    const QImage before = image.copy();
    const qint64 key = image.cacheKey();
    QVERIFY(!renderer.render(input(QStringLiteral("X"), wide, composite, 36, s), image));
    QCOMPARE(image.cacheKey(), key);
    QCOMPARE(image, before);
    QCOMPARE(image.devicePixelRatio(), qreal(s));
}

void TestRenderer::glyphs_match_their_outlines_data() {
    QTest::addColumn<QString>("composite");
    QTest::addColumn<int>("paste");
    QTest::addColumn<float>("s");
    const QString first = symbol_list().constFirst();
    // Every paste size the Settings page offers, and none (text at 10).
    for (const QString &size : codemap::font_size_items())
        for (float s : {1.0f, 2.0f})
            QTest::addRow("frame %s s=%g", size.isEmpty() ? "none" : qPrintable(size), double(s))
                << first << size.toInt() << s;
    for (const QString &g : symbol_list())
        for (float s : {1.0f, 2.0f})
            QTest::addRow("U+%04X 36 s=%g", g.at(0).unicode(), double(s)) << g << 36 << s;
}

// Each glyph's ink matches its outline filled at its exact place. Masks are
// drawn from quarter-pixel positions, so some departure is expected; a glyph
// that is missing or a pixel off departs far more, as the reference moved by
// one pixel shows.
void TestRenderer::glyphs_match_their_outlines() {
    QFETCH(QString, composite);
    QFETCH(int, paste);
    QFETCH(float, s);
    const RenderInput in = input(worked_frame, worked_frame, composite, paste, s);
    const SymbolScene scene = layout_symbol_scene(in);
    QImage picture;
    QVERIFY(renderer.render(in, picture));
    const QImage reference = outline_reference(scene, s);
    QCOMPARE(scene.runs.size(), 3);
    int inked = 0;
    Departure worst{0, 0};
    for (qsizetype r = 0; r < scene.runs.size(); ++r) {
        const QGlyphRun &run = scene.runs[r];
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
            const QRect cell = glyph_cell(run, i, s);
            const Departure d = ink_departure(picture, reference, cell);
            if (d.total < 0)
                continue;
            ++inked;
            worst = {std::max(worst.total, d.total), std::max(worst.most, d.most)};
            QVERIFY2(close_to(d), qPrintable(QStringLiteral("glyph %1 at %2, %3 departs by %4, "
                                                            "a pixel by %5")
                                                 .arg(run.glyphIndexes()[i])
                                                 .arg(run.positions()[i].x())
                                                 .arg(run.positions()[i].y())
                                                 .arg(d.total)
                                                 .arg(d.most)));
        }
    }
    QVERIFY(inked >= 2 * worked_frame.size());
    qInfo("worst departure %.3f, a pixel %d", worst.total, worst.most);

    // The check sees a glyph one pixel off: a frame glyph of the Top line and
    // the symbol. Below 10 px a frame glyph is mostly its rules, which its
    // neighbours' rules continue.
    QList<GlyphAt> moved_glyphs = {GlyphAt{2, 0}};
    if (text_size(paste) >= 10)
        moved_glyphs.append(GlyphAt{0, 3});
    for (const GlyphAt g : moved_glyphs) {
        const QImage moved = outline_reference(scene, s, g);
        QVERIFY(
            !close_to(ink_departure(moved, reference, glyph_cell(scene.runs[g.run], g.index, s))));
    }
}

// A character the font lacks is measured and drawn in the face a text widget
// would use for it, between the font's own glyphs.
void TestRenderer::missing_characters_from_another_face() {
    const QString missing = QStringLiteral("\u2603"); // a snowman: in DejaVu Sans, not in ours
    if (QRawFont::fromFont(font).supportsCharacter(missing.at(0)))
        QSKIP("the font has the character");
    const QString line = QStringLiteral("X") + missing + QStringLiteral("X");
    const RenderInput in = input(line, QString(), QString(), 20, 2);
    const SymbolScene scene = layout_symbol_scene(in);
    QCOMPARE(scene.runs.size(), 3);
    QVERIFY(scene.runs[1].rawFont().familyName() != scene.runs[0].rawFont().familyName());
    QVERIFY(scene.runs[1].glyphIndexes().constFirst() != 0);
    const float width = float(measure_text(font, 20, line).width());
    QVERIFY(width > float(measure_text(font, 20, QStringLiteral("XX")).width()));
    QCOMPARE(scene.layout.Wt, width);

    QImage picture;
    QVERIFY(renderer.render(in, picture));
    const QImage reference = outline_reference(scene, 2);
    const Departure d = ink_departure(picture, reference, glyph_cell(scene.runs[1], 0, 2));
    QVERIFY(d.total > 0);
    QVERIFY(close_to(d));
}

void TestRenderer::rules_are_crisp_and_even_data() {
    QTest::addColumn<int>("paste");
    QTest::addColumn<float>("s");
    for (int paste : {10, 20, 36})
        for (float s : {1.0f, 2.0f})
            QTest::addRow("%d s=%g", paste, double(s)) << paste << s;
}

// Frame rules and the weld reference line are drawn lines: each on whole rows,
// its main row near black in every column, and a column's ink the same all
// along it, also where the overhangs of neighbouring glyphs overlap. The
// composite frame's lines continue the rules without a gap.
void TestRenderer::rules_are_crisp_and_even() {
    QFETCH(int, paste);
    QFETCH(float, s);
    if (rule_bands(QRawFont::fromFont(font)).isEmpty())
        QSKIP("the symbol font is not built");
    QString letters;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        letters += QChar(codemap::framed_datum_letter(c));
    // Two welding symbols on one reference line: the first without its tail,
    // the second without its arrow.
    const QString weld =
        worked_weld.chopped(1) + QString(8, QChar(codemap::weld_space)) + worked_weld.mid(1);
    const RenderInput frames = input(letters, worked_frame, symbol_list()[0], paste, s);
    const RenderInput welds = input(weld, QString(), QString(), paste, s);
    QImage frame_picture, weld_picture;
    QVERIFY(renderer.render(frames, frame_picture));
    QVERIFY(renderer.render(welds, weld_picture));

    // Right of the composite frame, where both lines have text.
    const RenderLayout l = layout_symbol_image(frames);
    const int from = int(std::ceil((l.W1 + 1) * s));
    const int to = int((l.W1 + std::min(l.Wt, l.Wb)) * s);
    const int ends = int(3 * s);
    const QList<Rule> frame_rules = rules_in(frame_picture, from, to, ends);
    const QList<Rule> weld_rules = rules_in(weld_picture, 0, weld_picture.width(), ends);
    QVERIFY2(frame_rules.size() >= 3,
             qPrintable(QStringLiteral("%1 frame rules").arg(frame_rules.size())));
    QCOMPARE(weld_rules.size(), 1);
    for (const Rule &r : frame_rules + weld_rules) {
        const QString where = QStringLiteral("rows %1..%2: main row %3, spread %4")
                                  .arg(r.top)
                                  .arg(r.bottom - 1)
                                  .arg(r.main_row_least)
                                  .arg(r.spread);
        QVERIFY2(r.main_row_least >= 200 && r.spread <= 0.1, qPrintable(where));
    }

    // The box's upper and lower lines lie on the outer rules' rows, unbroken
    // from the box's left side to the Top line.
    const int left = device_pixel(frame_picture, 2.5, 0).x();
    for (const Rule &r : {frame_rules.constFirst(), frame_rules.constLast()})
        for (int x = left; x < from; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                QVERIFY2(ink(frame_picture.pixel(x, y)) >= 200,
                         qPrintable(QStringLiteral("frame line at %1, %2").arg(x).arg(y)));
}

// The font given is the Top line's, whatever hinting its widget asks for; the
// picture is the same under each.
void TestRenderer::hinting_of_the_font_changes_nothing() {
    QImage pictures[3];
    const QFont::HintingPreference hinting[3] = {QFont::PreferNoHinting, QFont::PreferFullHinting,
                                                 QFont::PreferVerticalHinting};
    for (int i = 0; i < 3; ++i) {
        QFont hinted(font);
        hinted.setHintingPreference(hinting[i]);
        SymbolRenderer own;
        QVERIFY(
            own.render({worked_frame, worked_frame, hinted, symbol_list()[0], 11, 1}, pictures[i]));
    }
    QCOMPARE(pictures[1], pictures[0]);
    QCOMPARE(pictures[2], pictures[0]);
}

QTEST_MAIN(TestRenderer)
#include "test_renderer.moc"
