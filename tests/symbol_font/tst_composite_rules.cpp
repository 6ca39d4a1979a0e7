// The composite picture closes its frames: the Bottom line's top rule is the
// Top line's bottom rule (one middle rule, not two), and the frame lines around
// the composite symbol meet the outer rules of the two lines.
#include "bundled_font.h"
#include "codemap.h"
#include "renderer.h"
#include "symbol_string.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>

#include <QTest>
#include <cmath>

namespace {

// Below the worked frame: | .010 | A | B.
const QString bottom_frame =
    u({0xEB, 0xFB, 0xEC, 0xF9, 0xEE, 0xEF, 0xEE, 0xEC, 0xC0, 0xEC, 0xC1, 0xED});

const QString empty_frame = u({0xEB, 0x2013, 0x2013, 0x2013, 0x2013, 0xED});

// Ink of a pixel, 0 (white) to 255 (black).
int ink(const QImage &image, int x, int y) {
    return 255 - qGray(image.pixel(x, y));
}

// A run of rows that carries a rule across the given columns.
struct Run {
    int first, last;
};

// Rows where nearly every column in [x0, x1] is inked, grouped into runs of
// touching rows. Only rules run through every compartment of a frame.
QList<Run> rule_runs(const QImage &image, int x0, int x1) {
    QList<Run> runs;
    for (int y = 0; y < image.height(); ++y) {
        int inked = 0;
        for (int x = x0; x <= x1; ++x)
            inked += ink(image, x, y) >= 32 ? 1 : 0;
        if (inked < (x1 - x0 + 1) * 95 / 100)
            continue;
        if (!runs.isEmpty() && runs.last().last == y - 1)
            runs.last().last = y;
        else
            runs.append({y, y});
    }
    return runs;
}

// The first run of inked rows in column x met going from row `from` by `step`
// (none: first > last).
struct Span {
    int first, last;
};
Span first_inked_run(const QImage &image, int x, int from, int step) {
    int y = from;
    while (y >= 0 && y < image.height() && ink(image, x, y) < 32)
        y += step;
    const int start = y;
    while (y >= 0 && y < image.height() && ink(image, x, y) >= 32)
        y += step;
    const int end = y - step;
    if (start < 0 || start >= image.height())
        return {1, 0};
    return {std::min(start, end), std::max(start, end)};
}

// Ink-weighted mean row of the rows [y0, y1] over the columns [x0, x1].
double ink_centre(const QImage &image, int x0, int x1, int y0, int y1) {
    double sum = 0, weighted = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            sum += ink(image, x, y);
            weighted += ink(image, x, y) * (y + 0.5);
        }
    return sum > 0 ? weighted / sum : -1;
}

QString describe(const QList<Run> &runs) {
    QStringList out;
    for (const Run &r : runs)
        out.append(QStringLiteral("%1..%2").arg(r.first).arg(r.last));
    return out.join(u", ");
}

} // namespace

class CompositeRules : public QObject {
    Q_OBJECT

    QFont font;

private slots:
    void initTestCase() {
        const QString path = qEnvironmentVariable("SORVIK_BIN_DIR") + u'/' + embeddable_font_file;
        QVERIFY(QFontDatabase::addApplicationFont(path) >= 0);
        font = symbol_font(14);
        QCOMPARE(QFontInfo(font).family(), symbol_font_family);
    }

    void frame_closes_data() {
        QTest::addColumn<int>("paste");
        QTest::addColumn<float>("scale");
        for (int paste : {10, 20, 36})
            for (float scale : {1.0f, 2.0f})
                QTest::addRow("size %d scale %g", paste, double(scale)) << paste << scale;
    }
    void frame_closes() {
        QFETCH(int, paste);
        QFETCH(float, scale);
        const RenderInput in{worked_frame,           bottom_frame, font,
                             QString(QChar(0x2500)), paste,        scale};
        QImage image;
        QVERIFY(SymbolRenderer().render(in, image));
        const RenderLayout l = layout_symbol_image(in);
        const auto px = [&](double logical) { return int(std::floor(logical * scale)); };

        // Columns through every compartment of both lines, clear of the frame ends.
        const int x0 = px(l.W1 + 0.1 * l.Wb);
        const int x1 = px(l.W1 + 0.9 * l.Wb);
        const QList<Run> runs = rule_runs(image, x0, x1);
        const QString seen = describe(runs);
        QVERIFY2(runs.size() == 3, qPrintable(QStringLiteral("rules at rows ") + seen));
        const Run &top = runs[0], &middle = runs[1], &bottom = runs[2];
        // Two rules apart by a blank row show as four runs; nearer ones as one
        // run whose halves come from different lines (below).

        // Each line alone, as empty compartments (rules only): the Top line's
        // bottom rule and the Bottom line's top rule lie on the same rows, up
        // to the rounding of text to pixels.
        QImage top_only, bottom_only;
        QVERIFY(
            SymbolRenderer().render({empty_frame, {}, font, in.composite, paste, scale}, top_only));
        QVERIFY(SymbolRenderer().render({{}, empty_frame, font, in.composite, paste, scale},
                                        bottom_only));
        const int y0 = middle.first - 2, y1 = middle.last + 2;
        const double from_top = ink_centre(top_only, x0, x1, y0, y1);
        const double from_bottom = ink_centre(bottom_only, x0, x1, y0, y1);
        QVERIFY2(std::abs(from_top - from_bottom) <= 0.6,
                 qPrintable(QStringLiteral("Top line's bottom rule at row %1, Bottom line's top "
                                           "rule at row %2")
                                .arg(from_top)
                                .arg(from_bottom)));

        // The frame lines above and below the composite symbol, clear of it.
        const int frame_x = px(l.W1 - 1.5);
        const Span upper = first_inked_run(image, frame_x, 0, 1);
        const Span lower = first_inked_run(image, frame_x, image.height() - 1, -1);
        QVERIFY2(upper.first <= upper.last, "no upper frame line");
        QVERIFY2(lower.first <= lower.last, "no lower frame line");
        const auto apart = [](Span line, const Run &rule) {
            return std::max(line.first - rule.last, rule.first - line.last) - 1;
        };
        // Rows of white between a frame line and its rule: none.
        QVERIFY2(apart(upper, top) <= 0,
                 qPrintable(QStringLiteral("upper frame line at rows %1..%2, top rule %3..%4")
                                .arg(upper.first)
                                .arg(upper.last)
                                .arg(top.first)
                                .arg(top.last)));
        QVERIFY2(apart(lower, bottom) <= 0,
                 qPrintable(QStringLiteral("lower frame line at rows %1..%2, bottom rule %3..%4")
                                .arg(lower.first)
                                .arg(lower.last)
                                .arg(bottom.first)
                                .arg(bottom.last)));
    }
};

QTEST_MAIN(CompositeRules)
#include "tst_composite_rules.moc"
