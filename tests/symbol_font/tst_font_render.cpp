// The Sorvik font as Qt draws it: frames join into closed boxes, weld glyphs
// into one reference line, free-standing symbols carry no rule, and a line
// edit shows a whole frame and welding symbol unclipped.
#include "codemap_manifest.h"
#include "design_grid.h"
#include "symbol_string.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <cmath>

namespace {

using namespace design;

// Hinting may move a rule by up to about a pixel and a half.
constexpr qreal slack = 1.6;
// Least darkness (0..255 per pixel) a column or row must gather in a band to count as inked.
constexpr int inked = 30;

QList<ManifestGlyph> manifest_glyphs(const QSet<QString> &families) {
    QList<ManifestGlyph> out;
    for (const ManifestGlyph &g : read_codemap_manifest(QStringLiteral(SORVIK_CODEMAP_JSON)))
        if (families.contains(g.family))
            out.append(g);
    return out;
}

// Text drawn black on white, with its origin and the scale of the design grid.
struct Rendering {
    QImage image;
    qreal x0 = 0;
    qreal baseline = 0;
    qreal px = 0;

    int dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return 0;
        return 255 - qGray(image.pixel(x, y));
    }
    // Pixel row of a height in font units.
    qreal row(qreal units) const { return baseline - units * px / upm; }
    // The rows of a band in font units, widened for hinting.
    std::pair<int, int> rows(Band band) const {
        return {int(std::floor(row(band.high) - slack)), int(std::ceil(row(band.low) + slack))};
    }
    int column_darkness(int x, std::pair<int, int> r) const {
        int sum = 0;
        for (int y = r.first; y <= r.second; ++y)
            sum += dark(x, y);
        return sum;
    }
    int row_darkness(int y, int x_from, int x_to) const {
        int sum = 0;
        for (int x = x_from; x <= x_to; ++x)
            sum += dark(x, y);
        return sum;
    }
    // First column in [from, to] where the band holds no ink, or -1.
    int gap_in_band(Band band, int from, int to) const {
        const auto r = rows(band);
        for (int x = from; x <= to; ++x)
            if (column_darkness(x, r) < inked)
                return x;
        return -1;
    }
    // Leftmost and rightmost inked columns.
    std::pair<int, int> ink_columns() const {
        int lo = image.width(), hi = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (dark(x, y) > inked) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                    break;
                }
        return {lo, hi};
    }
    std::pair<int, int> ink_rows() const {
        int lo = image.height(), hi = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (dark(x, y) > inked) {
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                    break;
                }
        return {lo, hi};
    }
};

QFont sorvik(int pixels) {
    QFont f(QStringLiteral("Sorvik"));
    f.setPixelSize(pixels);
    return f;
}

Rendering render(const QString &text, int pixels) {
    Rendering r;
    r.px = pixels;
    const QFont font = sorvik(pixels);
    const QFontMetricsF fm(font);
    r.x0 = 2 * pixels;
    r.baseline = std::ceil(fm.ascent()) + pixels;
    r.image = QImage(int(fm.horizontalAdvance(text) + 4 * pixels),
                     int(r.baseline + fm.descent() + pixels), QImage::Format_RGB32);
    r.image.fill(Qt::white);
    QPainter p(&r.image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(r.x0, r.baseline), text);
    return r;
}

qreal advance(const QString &text, int pixels) {
    return QFontMetricsF(sorvik(pixels)).horizontalAdvance(text);
}

// The frame's rules run unbroken from its left end to its right end, and both
// ends are closed by a vertical rule from the top rule to the bottom one.
void verify_closed_frame(const Rendering &r) {
    const auto [left, right] = r.ink_columns();
    QVERIFY2(left < right, "nothing drawn");
    for (Band band : {top_rule, bottom_rule}) {
        const int gap = r.gap_in_band(band, left + 1, right - 1);
        QVERIFY2(gap < 0, qPrintable(QStringLiteral("rule broken at x = %1 (frame %2..%3)")
                                         .arg(gap)
                                         .arg(left)
                                         .arg(right)));
    }
    const int end_width = std::max(2, int(std::ceil(64 * r.px / upm)) + 1);
    const int y_from = r.rows(top_rule).second;
    const int y_to = r.rows(bottom_rule).first;
    for (int y = y_from; y <= y_to; ++y) {
        QVERIFY2(r.row_darkness(y, left, left + end_width) >= inked,
                 qPrintable(QStringLiteral("left end open at row %1").arg(y)));
        QVERIFY2(r.row_darkness(y, right - end_width, right) >= inked,
                 qPrintable(QStringLiteral("right end open at row %1").arg(y)));
    }
}

const QSet<QString> framed_families{QStringLiteral("Framed characteristics"),
                                    QStringLiteral("Framed modifiers"),
                                    QStringLiteral("Framed digits"),
                                    QStringLiteral("Framed number signs"),
                                    QStringLiteral("Framed diameter and square"),
                                    QStringLiteral("Framed datum letters"),
                                    QStringLiteral("Framed brackets"),
                                    QStringLiteral("Other framed signs"),
                                    QStringLiteral("Empty compartment")};
const QSet<QString> weld_families{QStringLiteral("Weld types"), QStringLiteral("Weld text, above"),
                                  QStringLiteral("Weld text, below"), QStringLiteral("Weld space")};
const QSet<QString> free_families{QStringLiteral("Free-standing characteristics"),
                                  QStringLiteral("Free-standing modifiers"),
                                  QStringLiteral("Free-standing dimensioning signs"),
                                  QStringLiteral("Free-standing other shapes"),
                                  QStringLiteral("Units"),
                                  QStringLiteral("Surface texture")};

QString label(const ManifestGlyph &g) {
    return QStringLiteral("U+%1 %2").arg(
        QString::number(int(g.code), 16).toUpper().rightJustified(4, u'0'), g.meaning);
}

} // namespace

class FontRender : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString dir = qEnvironmentVariable("SORVIK_BIN_DIR");
        for (const char *name : {"sorvik.ttf", "sorvikn.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(dir + u'/' + QLatin1String(name));
            QVERIFY2(id >= 0, name);
            QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{u"Sorvik"_qs});
        }
        QVERIFY(QFontInfo(sorvik(20)).family() == u"Sorvik"_qs);
    }

    void worked_frame_is_one_closed_box_data() {
        QTest::addColumn<int>("pixels");
        for (int px : {10, 20, 36})
            QTest::addRow("%d px", px) << px;
    }
    void worked_frame_is_one_closed_box() {
        QFETCH(int, pixels);
        verify_closed_frame(render(worked_frame, pixels));
    }

    void every_framed_glyph_joins_the_box_data() {
        QTest::addColumn<QString>("text");
        const auto glyphs = manifest_glyphs(framed_families);
        QVERIFY(!glyphs.isEmpty());
        for (const auto &g : glyphs)
            QTest::newRow(qPrintable(label(g))) << u({0xEB, g.code, 0xEC, g.code, 0xED});
    }
    void every_framed_glyph_joins_the_box() {
        QFETCH(QString, text);
        verify_closed_frame(render(text, 20));
    }

    void worked_weld_has_one_reference_line_data() {
        QTest::addColumn<int>("pixels");
        for (int px : {10, 20, 36})
            QTest::addRow("%d px", px) << px;
    }
    void worked_weld_has_one_reference_line() {
        QFETCH(int, pixels);
        const Rendering r = render(worked_weld, pixels);
        // From the arrow's junction to the tail's, past every glyph in between.
        const int from = int(std::ceil(r.x0 + advance(worked_weld.left(1), pixels)));
        const int to = int(r.x0 + advance(worked_weld.chopped(1), pixels));
        const int gap = r.gap_in_band(weld_line, from, to);
        QVERIFY2(gap < 0, qPrintable(QStringLiteral("line broken at x = %1").arg(gap)));
    }

    // From the smallest list size to the largest paste size.
    void every_weld_glyph_continues_the_line_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");
        const auto glyphs = manifest_glyphs(weld_families);
        QVERIFY(!glyphs.isEmpty());
        for (int px : {10, 20, 36, 72})
            for (const auto &g : glyphs)
                QTest::addRow("%s, %d px", qPrintable(label(g)), px)
                    << u({0x0390, g.code, g.code, 0x0390}) << px;
    }
    void every_weld_glyph_continues_the_line() {
        QFETCH(QString, text);
        QFETCH(int, pixels);
        const Rendering r = render(text, pixels);
        const auto [left, right] = r.ink_columns();
        const int gap = r.gap_in_band(weld_line, left + 1, right - 1);
        QVERIFY2(gap < 0, qPrintable(QStringLiteral("line broken at x = %1").arg(gap)));
    }

    void free_standing_glyphs_carry_no_rule_data() {
        QTest::addColumn<QString>("text");
        const auto glyphs = manifest_glyphs(free_families);
        QVERIFY(!glyphs.isEmpty());
        for (const auto &g : glyphs)
            QTest::newRow(qPrintable(label(g))) << QString(QChar(g.code));
    }
    void free_standing_glyphs_carry_no_rule() {
        QFETCH(QString, text);
        const int px = 36;
        const Rendering r = render(text, px);
        const auto [left, right] = r.ink_columns();
        QVERIFY(left <= right);
        // Rules would reach past the advance and fill the bands.
        QVERIFY(left >= int(r.x0) - 1);
        QVERIFY(right <= int(std::ceil(r.x0 + advance(text, px))) + 1);
        // A rule would run across the whole glyph; a descender or a tall sign
        // only crosses a band here and there.
        const qreal width = advance(text, px);
        for (Band band : {top_rule, bottom_rule}) {
            const auto [y_from, y_to] = r.rows(band);
            for (int y = y_from; y <= y_to; ++y) {
                int run = 0;
                for (int x = left; x <= right; ++x)
                    run += r.dark(x, y) > inked ? 1 : 0;
                QVERIFY2(run < width / 2,
                         qPrintable(QStringLiteral("a rule-like run in row %1").arg(y)));
            }
        }
    }

    // A line edit at 20 px shows the whole height of a frame and a welding
    // symbol: the same inked rows as the text drawn with room to spare.
    void line_edit_does_not_clip() {
        const QString text = worked_frame + u' ' + worked_weld;
        const Rendering free_text = render(text, 20);
        const auto [top, bottom] = free_text.ink_rows();

        QLineEdit edit;
        edit.setFrame(false);
        edit.setFont(sorvik(20));
        edit.setText(text);
        edit.resize(int(advance(text, 20)) + 40, edit.sizeHint().height());
        edit.setCursorPosition(0);
        Rendering shown;
        shown.image = edit.grab().toImage();
        const auto [edit_top, edit_bottom] = shown.ink_rows();
        QVERIFY(edit_top > 0);
        QVERIFY(edit_bottom < shown.image.height() - 1);
        QCOMPARE(edit_bottom - edit_top, bottom - top);
    }
};

QTEST_MAIN(FontRender)
#include "tst_font_render.moc"
