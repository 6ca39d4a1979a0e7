// The Sorvik font as desktop programs draw it on Linux: fontconfig decides the
// hinting for the family, FreeType loads every glyph with the flags cairo
// derives from that decision, and each glyph is blended over the ones before
// it as cairo blends them. Under each desktop hint style the frame rules and
// the weld reference line of a whole composed line lie on the same pixel rows;
// where the font's own instructions run they are crisp and even as well.
#include "design_grid.h"
#include "font_lines.h"
#include "symbol_string.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

using namespace design;

enum Kind { frame, weld_text_below, weld_text_above };

// The pixel sizes checked: small text on screen up to a heading.
constexpr int sizes[] = {10, 12, 14, 20, 28};

// What fontconfig decided for the family, as cairo turns it into load flags.
struct Hinting {
    bool hinting = true;
    int style = FC_HINT_SLIGHT;
    bool autohint = false;
    QString file;

    FT_Int32 load_flags() const {
        FT_Int32 flags = FT_LOAD_DEFAULT;
        if (!hinting || style == FC_HINT_NONE)
            flags |= FT_LOAD_NO_HINTING;
        else if (style == FC_HINT_SLIGHT)
            flags |= FT_LOAD_TARGET_LIGHT;
        else
            flags |= FT_LOAD_TARGET_NORMAL;
        if (autohint)
            flags |= FT_LOAD_FORCE_AUTOHINT;
        return flags;
    }
};

// A fontconfig configuration that knows only the Sorvik font and sets the
// desktop's hint style the way a desktop's fonts.conf does, then reads the
// family's own rule when one ships beside the font.
Hinting match_sorvik(const QString &dir, const QString &font_dir, const char *style,
                     const QString &rule) {
    const QString conf =
        dir + QLatin1String("/fonts-") + QLatin1String(style) + QLatin1String(".conf");
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>%1</dir>\n"
                                 "<cachedir>%2/cache</cachedir>\n"
                                 "<match target=\"pattern\">"
                                 "<edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>"
                                 "<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>"
                                 "<edit name=\"hintstyle\" mode=\"assign\"><const>%3</const></edit>"
                                 "</match>\n")
                      .arg(font_dir, dir, QLatin1String(style));
    if (!rule.isEmpty())
        xml += QStringLiteral("<include ignore_missing=\"no\">%1</include>\n").arg(rule);
    xml += QLatin1String("</fontconfig>\n");
    f.write(xml.toUtf8());
    f.close();

    Hinting out;
    FcConfig *config = FcConfigCreate();
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(qPrintable(conf)),
                              FcTrue) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return out;
    }
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("Sorvik"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern *match = FcFontMatch(config, pattern, &result)) {
        FcBool b;
        int i;
        FcChar8 *file;
        if (FcPatternGetBool(match, FC_HINTING, 0, &b) == FcResultMatch)
            out.hinting = b;
        if (FcPatternGetInteger(match, FC_HINT_STYLE, 0, &i) == FcResultMatch)
            out.style = i;
        if (FcPatternGetBool(match, FC_AUTOHINT, 0, &b) == FcResultMatch)
            out.autohint = b;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            out.file = QString::fromUtf8(reinterpret_cast<const char *>(file));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return out;
}

// A line of text in coverage values (0 = paper, 255 = ink), glyphs placed at
// whole-pixel pen positions as cairo does with hinted metrics. Each glyph is
// blended over the line so far, so where the overhangs of neighbours overlap
// a partly covered pixel darkens, as on a desktop. Beside it, the most ink
// any one glyph gives each pixel: where each glyph puts its rule.
struct Line {
    QImage image, peak;
    double baseline = 0;
    double px = 0;
    bool ok = false;

    static int at(const QImage &from, int x, int y) {
        if (x < 0 || y < 0 || x >= from.width() || y >= from.height())
            return 0;
        return from.constScanLine(y)[x];
    }
    int ink(int x, int y) const { return at(image, x, y); }
    int peak_ink(int x, int y) const { return at(peak, x, y); }
    double row(double units) const { return baseline - units * px / upm; }
};

Line render_line(FT_Library lib, const Hinting &h, const QString &text, int px) {
    Line line;
    line.px = px;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, qPrintable(h.file), 0, &face))
        return line;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
    line.baseline = 2 * px;
    line.image = QImage(int(text.size()) * 2 * px + 4 * px, 4 * px, QImage::Format_Grayscale8);
    line.image.fill(0);
    line.peak = line.image;
    int pen = 2 * px;
    bool ok = true;
    for (QChar c : text) {
        if (FT_Load_Char(face, c.unicode(), h.load_flags()) ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) {
            ok = false;
            break;
        }
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap &bm = g->bitmap;
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) {
                const int ix = pen + g->bitmap_left + int(x);
                const int iy = int(line.baseline) - g->bitmap_top + int(y);
                if (ix < 0 || iy < 0 || ix >= line.image.width() || iy >= line.image.height())
                    continue;
                uchar &dst = line.image.scanLine(iy)[ix];
                const int src = bm.buffer[y * unsigned(bm.pitch) + x];
                dst = uchar(src + (255 - src) * dst / 255);
                uchar &peak = line.peak.scanLine(iy)[ix];
                peak = uchar(std::max(int(peak), src));
            }
        pen += int(std::lround(double(g->advance.x) / 64));
    }
    FT_Done_Face(face);
    line.ok = ok;
    return line;
}

// The value that `share` of the values lie below.
int quantile(QList<int> values, double share) {
    if (values.isEmpty())
        return 0;
    const auto at = values.begin() + qsizetype(share * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// The outer edge of a band's rule as the glyphs put it, column by column: scanning from a row clear
// above the band down (or from below it up), the first inked row and its ink.
// Columns where something else starts the scan (a symbol or letter reaching
// past the rule) are left out. Every other column must show the same edge: a
// rule that steps by a row shows two.
QString check_edge(const Line &line, Band band, bool upper) {
    // The light auto-hinter may stretch a glyph by more than half a pixel.
    const int clear_above = int(std::floor(line.row(band.high))) - 2;
    const int clear_below = int(std::ceil(line.row(band.low))) + 2;
    const int start = upper ? clear_above : clear_below;
    const int step = upper ? 1 : -1;
    struct Edge {
        int x, row, ink, pair;
    };
    QList<Edge> edges;
    for (int x = 0; x < line.image.width(); ++x) {
        if (line.peak_ink(x, start))
            continue;
        for (int y = start + step; y != (upper ? clear_below : clear_above); y += step)
            if (line.peak_ink(x, y)) {
                edges.append(
                    {x, y, line.peak_ink(x, y), line.peak_ink(x, y) + line.peak_ink(x, y + step)});
                break;
            }
    }
    if (edges.size() < 10)
        return QStringLiteral("only %1 columns show the rule").arg(edges.size());
    QHash<int, int> rows;
    int pair = 0;
    for (const Edge &e : edges) {
        ++rows[e.row];
        pair = std::max(pair, e.pair);
    }
    const int row = std::max_element(rows.begin(), rows.end()).key();
    QList<int> inks;
    for (const Edge &e : edges)
        if (e.row == row)
            inks.append(e.ink);
    const int ink = quantile(inks, 0.5);
    QStringList off;
    for (const Edge &e : edges) {
        // Where the rule ends, or a slanted stroke leaves it, its edge fades;
        // a step keeps the rule's full ink.
        if (e.pair < pair * 85 / 100 || e.ink < ink * 85 / 100)
            continue;
        if (e.row != row)
            off.append(QStringLiteral("%1 (row %2, ink %3)").arg(e.x).arg(e.row).arg(e.ink));
    }
    if (off.isEmpty())
        return {};
    return QStringLiteral("%1 of %2 columns leave row %3 (ink %4): x = %5")
        .arg(off.size())
        .arg(edges.size())
        .arg(row)
        .arg(ink)
        .arg(off.mid(0, 8).join(u", "));
}

// How a band's rule looks along the line: the rows it covers (those nearly
// every column inks), the ink of its main row, and the ink each column puts
// into those rows. Columns where a stroke crosses or leaves the rule (a
// divider, a symbol touching it) are left out, as are a few at either end.
struct Evenness {
    int first_row = 0, last_row = 0, main_row = 0;
    int columns = 0, span = 0;
    int main_least = 0;      // the main row's least ink in any column
    int least = 0, most = 0; // a column's ink summed over the rows
    int median = 0;
    double spread() const { return median ? double(most - least) / median : 1; }
    // The desktop's crisp, even rule: the main row nearly black everywhere,
    // so that overlapping glyphs cannot add ink, and every column within a
    // quarter of the typical one.
    bool crisp() const { return main_least >= 200; }
    bool even() const { return spread() <= 0.25; }
    QString figures() const {
        return QStringLiteral("rows %1-%2, main row %3, column ink %4-%5 (%6 %), %7 of %8 columns")
            .arg(first_row)
            .arg(last_row)
            .arg(main_least)
            .arg(least)
            .arg(most)
            .arg(std::lround(spread() * 100))
            .arg(columns)
            .arg(span);
    }
};

Evenness measure_band(const Line &line, Band band) {
    Evenness e;
    const int top = int(std::floor(line.row(band.high))) - 2;
    const int bottom = int(std::ceil(line.row(band.low))) + 2;
    int x0 = -1, x1 = -1;
    for (int x = 0; x < line.image.width(); ++x)
        for (int y = top; y <= bottom; ++y)
            if (line.ink(x, y) >= 48) {
                x0 = x0 < 0 ? x : x0;
                x1 = x;
                break;
            }
    constexpr int ends = 3;
    if (x1 - x0 < 4 * ends)
        return e;
    x0 += ends;
    x1 -= ends;
    e.span = x1 - x0 + 1;
    int best = -1;
    e.first_row = -1;
    for (int y = top; y <= bottom; ++y) {
        QList<int> row;
        for (int x = x0; x <= x1; ++x)
            row.append(line.ink(x, y));
        // A rule's row is inked nearly all along; lettering beside it is not.
        const int typical = quantile(row, 0.2);
        if (typical < 16)
            continue;
        if (e.first_row < 0)
            e.first_row = y;
        e.last_row = y;
        if (typical > best) {
            best = typical;
            e.main_row = y;
        }
    }
    if (e.first_row < 0)
        return e;
    // Ink two rows on beyond the rule's rows: a stroke, not a rule stepped by one row.
    const auto stroke = [&](int x, int from, int step) {
        return line.ink(x, from) >= 64 && line.ink(x, from + step) >= 64;
    };
    QList<int> sums;
    e.main_least = 255;
    for (int x = x0; x <= x1; ++x) {
        if (stroke(x, e.first_row - 1, -1) || stroke(x, e.last_row + 1, 1))
            continue;
        int sum = 0;
        for (int y = e.first_row; y <= e.last_row; ++y)
            sum += line.ink(x, y);
        sums.append(sum);
        e.main_least = std::min(e.main_least, line.ink(x, e.main_row));
    }
    e.columns = int(sums.size());
    if (sums.isEmpty())
        return e;
    e.least = *std::min_element(sums.begin(), sums.end());
    e.most = *std::max_element(sums.begin(), sums.end());
    e.median = quantile(sums, 0.5);
    return e;
}

} // namespace

class FontHinting : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString font_dir;
    QString rule;
    FT_Library lib = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        const QString bin = qEnvironmentVariable("SORVIK_BIN_DIR");
        font_dir = dir.path() + QLatin1String("/fonts");
        QVERIFY(QDir().mkpath(font_dir));
        QVERIFY(QFile::copy(bin + QLatin1String("/sorvik.ttf"),
                            font_dir + QLatin1String("/sorvik.ttf")));
        if (QFile::exists(bin + QLatin1String("/65-sorvik.conf")))
            rule = bin + QLatin1String("/65-sorvik.conf");
        QVERIFY(FT_Init_FreeType(&lib) == 0);
    }
    void cleanupTestCase() { FT_Done_FreeType(lib); }

    // With the family's fontconfig rule installed, as "Install Font" and the
    // package install it, and with the font alone for the worked frame and the welds, under
    // each hint style that moves outlines (unhinted, every glyph is scaled
    // alike): the frames and welds on other scripts' code points too.
    void rules_lie_on_one_row_data() {
        QTest::addColumn<QByteArray>("style");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("with_rule");
        const struct {
            const char *name;
            QString text;
            int kind;
        } texts[] = {{"worked frame", worked_frame, frame},
                     {"worked weld", worked_weld, weld_text_below},
                     {"letters frame", letters_frame(), frame},
                     {"other frame", other_frame, frame},
                     {"other weld", other_weld, weld_text_above}};
        for (const char *style : {"hintslight", "hintmedium", "hintfull"})
            for (int px : sizes)
                for (const auto &t : texts) {
                    QTest::addRow("%s %d px %s", style, px, t.name)
                        << QByteArray(style) << px << t.text << t.kind << true;
                    // The font alone is what a program that sets its own hint
                    // style gets (GTK, from the desktop's settings): under slight
                    // the light auto-hinter, not the font's instructions.
                    if (t.text == worked_frame || t.kind != frame)
                        QTest::addRow("%s %d px %s, font alone", style, px, t.name)
                            << QByteArray(style) << px << t.text << t.kind << false;
                }
    }
    void rules_lie_on_one_row() {
        QFETCH(QByteArray, style);
        QFETCH(int, pixels);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, with_rule);
        QVERIFY2(!rule.isEmpty(), "65-sorvik.conf is not beside the font");
        const Hinting h =
            match_sorvik(dir.path(), font_dir, style.constData(), with_rule ? rule : QString());
        QVERIFY2(h.file.endsWith(QLatin1String("/sorvik.ttf")), qPrintable(h.file));
        const Line line = render_line(lib, h, text, pixels);
        QVERIFY(line.ok);
        // A weld line's edge is read on the side away from its texts.
        const QList<std::pair<Band, bool>> edges =
            kind == frame ? QList<std::pair<Band, bool>>{{top_rule, true}, {bottom_rule, false}}
                          : QList<std::pair<Band, bool>>{{weld_line, kind == weld_text_below}};
        for (const auto &[band, upper] : edges) {
            const QString fault = check_edge(line, band, upper);
            if (!fault.isEmpty())
                line.image.save(QStringLiteral("/tmp/fault-%1-%2.png").arg(pixels).arg(upper));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // Where FreeType's TrueType interpreter runs the font's instructions (medium
    // and full hinting, and slight with the family's rule, which asks for them)
    // every rule and the reference line is crisp and even along the line. The
    // other cases are measured for the record: no hinting, and slight with the
    // font alone (the light auto-hinter, which ignores the instructions).
    void rules_are_crisp_and_even_data() {
        QTest::addColumn<QByteArray>("style");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("with_rule");
        QTest::addColumn<bool>("instructed");
        const struct {
            const char *name;
            QString text;
        } texts[] = {{"worked frame", worked_frame},
                     {"letters frame", letters_frame()},
                     {"worked weld", worked_weld}};
        for (const char *style : {"hintnone", "hintslight", "hintmedium", "hintfull"})
            for (bool with_rule : {true, false})
                for (int px : sizes)
                    for (const auto &t : texts) {
                        const bool slight = qstrcmp(style, "hintslight") == 0;
                        const bool instructed =
                            qstrcmp(style, "hintnone") != 0 && (with_rule || !slight);
                        QTest::addRow("%s %d px %s%s", style, px, t.name,
                                      with_rule ? "" : ", font alone")
                            << QByteArray(style) << px << t.text << with_rule << instructed;
                    }
    }
    void rules_are_crisp_and_even() {
        QFETCH(QByteArray, style);
        QFETCH(int, pixels);
        QFETCH(QString, text);
        QFETCH(bool, with_rule);
        QFETCH(bool, instructed);
        const Hinting h =
            match_sorvik(dir.path(), font_dir, style.constData(), with_rule ? rule : QString());
        QVERIFY2(h.file.endsWith(QLatin1String("/sorvik.ttf")), qPrintable(h.file));
        const Line line = render_line(lib, h, text, pixels);
        QVERIFY(line.ok);
        const QList<std::pair<const char *, Band>> bands =
            text == worked_weld
                ? QList<std::pair<const char *, Band>>{{"reference line", weld_line}}
                : QList<std::pair<const char *, Band>>{{"top rule", top_rule},
                                                       {"bottom rule", bottom_rule}};
        for (const auto &[name, band] : bands) {
            const Evenness e = measure_band(line, band);
            qInfo("%s: %s", name, qPrintable(e.figures()));
            if (!instructed)
                continue;
            QVERIFY2(e.columns > e.span / 2, "the rule is not found along the line");
            if (!e.crisp() || !e.even())
                line.image.save(QStringLiteral("/tmp/uneven-%1-%2.png").arg(pixels).arg(name));
            QVERIFY2(e.crisp() && e.even(),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), e.figures())));
        }
    }
};

QTEST_GUILESS_MAIN(FontHinting)
#include "tst_font_hinting.moc"
