// Symbols as a drafter reads them at small sizes: a field-weld flag keeps clear
// of the weld text beside it, the seam weld's lines stay apart.
#include "bundled_font.h"
#include "design_grid.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>

namespace {

constexpr int pixels = 20;
using design::upm;
// The reference line, where flags and texts both carry their piece of line.
constexpr double line_low = design::weld_line.low, line_high = design::weld_line.high;

// Ends of a welding symbol that carry a field-weld flag, and on which side of
// them the weld text follows.
struct FlagEnd {
    char16_t code;
    bool left; // a left end: the text follows it; a right end: the text precedes it
};
constexpr FlagEnd flag_ends[] = {{0x0105, true},  {0x0107, true},  {0x0109, true},
                                 {0x010B, true},  {0x0104, false}, {0x0106, false},
                                 {0x0108, false}, {0x010A, false}};

QList<char16_t> weld_texts() {
    QList<char16_t> out;
    for (char16_t c = 0x0391; c <= 0x03AA; ++c)
        out.append(c);
    for (char16_t c = 0x03AF; c <= 0x03C0; ++c)
        out.append(c);
    for (char16_t c = 0x0200; c <= 0x0219; ++c)
        out.append(c);
    for (char16_t c = 0x021E; c <= 0x022F; ++c)
        out.append(c);
    return out;
}

// One glyph drawn alone at x (pixels) on a shared baseline.
QImage glyph_at(const QFont &font, char16_t code, qreal x, QSize size, qreal baseline) {
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(x, baseline), QString(QChar(code)));
    return image;
}

bool inked(const QImage &image, int x, int y) {
    return image.constScanLine(y)[x] < 255;
}

QString hex(char16_t code) {
    return QStringLiteral("U+%1").arg(int(code), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

class FontSymbols : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString path = qEnvironmentVariable("SORVIK_BIN_DIR") + u'/' + embeddable_font_file;
        QVERIFY(QFontDatabase::addApplicationFont(path) >= 0);
        QCOMPARE(QFontInfo(symbol_font(pixels)).family(), symbol_font_family);
    }

    // At 20 px no pixel away from the reference line takes ink from both the
    // flag and the text beside it.
    void flags_keep_clear_of_weld_text_data() {
        QTest::addColumn<char16_t>("flag");
        QTest::addColumn<bool>("left");
        for (const FlagEnd &f : flag_ends)
            QTest::newRow(qPrintable(hex(f.code))) << f.code << f.left;
    }
    void flags_keep_clear_of_weld_text() {
        QFETCH(char16_t, flag);
        QFETCH(bool, left);
        const QFont font = symbol_font(pixels);
        const QFontMetricsF fm(font);
        const qreal baseline = 2 * pixels;
        const QSize size(6 * pixels, 3 * pixels);
        const int line_top = int(std::floor(baseline - line_high * pixels / upm)) - 1;
        const int line_bottom = int(std::ceil(baseline - line_low * pixels / upm)) + 1;
        QStringList touching;
        for (char16_t text : weld_texts()) {
            const qreal x0 = 2 * pixels;
            const qreal flag_x = left ? x0 : x0 + fm.horizontalAdvance(QChar(text));
            const qreal text_x = left ? x0 + fm.horizontalAdvance(QChar(flag)) : x0;
            const QImage a = glyph_at(font, flag, flag_x, size, baseline);
            const QImage b = glyph_at(font, text, text_x, size, baseline);
            bool meets = false;
            for (int y = 0; y < size.height() && !meets; ++y) {
                if (y >= line_top && y <= line_bottom)
                    continue;
                for (int x = 0; x < size.width() && !meets; ++x)
                    meets = inked(a, x, y) && inked(b, x, y);
            }
            if (meets)
                touching.append(hex(text));
        }
        QVERIFY2(touching.isEmpty(), qPrintable(QStringLiteral("%1 of %2 texts touch: %3")
                                                    .arg(touching.size())
                                                    .arg(weld_texts().size())
                                                    .arg(touching.join(u' '))));
    }

    // The seam weld's two lines and the reference line between them stay three
    // lines at 20 px, seen in a column between the circle and the lines' ends.
    void seam_lines_stay_apart() {
        const QFont font = symbol_font(pixels);
        const QFontMetricsF fm(font);
        const char16_t seam = 0x0129;
        const qreal x0 = pixels, baseline = 2 * pixels;
        const QImage image = glyph_at(font, seam, x0, QSize(4 * pixels, 3 * pixels), baseline);
        const int column = int(x0 + fm.horizontalAdvance(QChar(seam)) / 2 + 480 * pixels / upm);
        int runs = 0;
        bool in_run = false;
        for (int y = 0; y < image.height(); ++y) {
            const int ink = 255 - image.constScanLine(y)[column];
            if (ink >= 96 && !in_run)
                ++runs;
            if (ink >= 96)
                in_run = true;
            else if (ink < 48)
                in_run = false;
        }
        QCOMPARE(runs, 3);
    }
};

QTEST_MAIN(FontSymbols)
#include "tst_font_symbols.moc"
