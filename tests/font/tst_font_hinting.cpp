// The Sorvik font as desktop programs draw it on Linux: fontconfig decides the
// hinting for the family, FreeType loads every glyph with the flags cairo
// derives from that decision. Under each desktop hint style the frame rules and
// the weld reference line of a whole composed line lie on the same pixel rows.
#include "design_grid.h"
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

// Framed glyphs on code points the auto-hinter counts as other scripts
// (superscripts, Greek, Cyrillic) and weld text above the line.
const QString other_frame = u({0xEB, 0xB2, 0xEC, 0xBA, 0xB3, 0x03C7, 0x03C9, 0x03CA, 0x03CD, 0xEC,
                               0x0401, 0xC2, 0x0402, 0x0403, 0x0405, 0x0404, 0xED});
const QString other_weld =
    u({0x0101, 0x0391, 0x03B8, 0x0390, 0x0112, 0x03A3, 0x03B0, 0x03B1, 0x0102});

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
// whole-pixel pen positions as cairo does with hinted metrics.
struct Line {
    QImage image;
    double baseline = 0;
    double px = 0;
    bool ok = false;

    int ink(int x, int y) const {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return 0;
        return image.constScanLine(y)[x];
    }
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
                dst = std::max(dst, bm.buffer[y * unsigned(bm.pitch) + x]);
            }
        pen += int(std::lround(double(g->advance.x) / 64));
    }
    FT_Done_Face(face);
    line.ok = ok;
    return line;
}

// The outer edge of a band's rule, column by column: scanning from a row clear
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
        if (line.ink(x, start))
            continue;
        for (int y = start + step; y != (upper ? clear_below : clear_above); y += step)
            if (line.ink(x, y)) {
                edges.append({x, y, line.ink(x, y), line.ink(x, y) + line.ink(x, y + step)});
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
    int ink = 0;
    for (const Edge &e : edges)
        if (e.row == row)
            ink = std::max(ink, e.ink);
    QStringList off;
    for (const Edge &e : edges) {
        // Where the rule ends, or a slanted stroke leaves it, its edge fades;
        // a step keeps the rule's full ink.
        if (e.pair < pair * 85 / 100)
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
    // package install it, and with the font alone for the worked frame: its
    // outlines are hinted alike by every FreeType mode.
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
                     {"other frame", other_frame, frame},
                     {"other weld", other_weld, weld_text_above}};
        for (const char *style : {"hintnone", "hintslight", "hintmedium", "hintfull"})
            for (int px : {10, 12, 14, 20})
                for (const auto &t : texts) {
                    QTest::addRow("%s %d px %s", style, px, t.name)
                        << QByteArray(style) << px << t.text << t.kind << true;
                    if (t.text == worked_frame)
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
};

QTEST_GUILESS_MAIN(FontHinting)
#include "tst_font_hinting.moc"
