// Renders the font specimen: every code point of the code map drawn large with
// its code point and meaning, then a composed frame and welding symbol.
//
// usage: font_glyph_sheet FONT.ttf MANIFEST.json OUT.png [FAMILY-SUBSTRING [PIXELS]]
// The optional arguments narrow the sheet to some families at a larger size,
// for close review.
#include "codemap_manifest.h"
#include "companion_text.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QTextOption>
#include <algorithm>
#include <cstdio>

namespace {

QList<ManifestGlyph> read_manifest(const QString &path, const QString &filter) {
    QList<ManifestGlyph> out;
    for (const ManifestGlyph &g : read_codemap_manifest(path))
        if (g.outline && g.family.contains(filter, Qt::CaseInsensitive))
            out.append(g);
    return out;
}

QString text_of(std::initializer_list<char16_t> codes) {
    QString s;
    for (char16_t c : codes)
        s.append(QChar(c));
    return s;
}

// Draws text in the symbol font with its origin at (x, baseline), marking the
// origin and the advance in light blue so overhangs can be judged.
void draw_glyphs(QPainter &p, const QFont &font, qreal x, qreal baseline, const QString &s,
                 bool guides) {
    if (guides) {
        const QFontMetricsF fm(font);
        p.setPen(QColor(160, 200, 255));
        const qreal top = baseline - fm.ascent();
        const qreal bottom = baseline + fm.descent();
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
        const qreal end = x + fm.horizontalAdvance(s);
        p.drawLine(QPointF(end, top), QPointF(end, bottom));
        p.drawLine(QPointF(x - 8, baseline), QPointF(end + 8, baseline));
    }
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(x, baseline), s);
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FONT.ttf MANIFEST.json OUT.png [FAMILY [PIXELS]]\n",
                     argv[0]);
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    if (id < 0) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    const QString filter = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const int pixels = argc > 5 ? QString::fromLocal8Bit(argv[5]).toInt() : 60;
    const QList<ManifestGlyph> entries = read_manifest(QString::fromLocal8Bit(argv[2]), filter);
    if (entries.isEmpty()) {
        std::fprintf(stderr, "no glyphs to show\n");
        return 1;
    }

    QFont symbol(QFontDatabase::applicationFontFamilies(id).value(0));
    symbol.setPixelSize(pixels);
    QFont label(QStringLiteral("DejaVu Sans"));
    label.setPixelSize(11);
    QFont heading = label;
    heading.setPixelSize(18);
    heading.setBold(true);

    const int columns = 12;
    const int cell_w = pixels * 11 / 4;
    const int cell_h = pixels * 3 / 2 + 44;
    const int rows = int((entries.size() + columns - 1) / columns);
    const int composed_h = 3 * (pixels * 2 + 40) + 80;
    const int width = columns * cell_w + 40;
    const int height = 60 + rows * cell_h + composed_h;

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.setFont(heading);
    p.drawText(QPointF(20, 36), QStringLiteral("Sorvik symbol font"));

    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ManifestGlyph &e = entries[i];
        const int x = 20 + int(i % columns) * cell_w;
        const int y = 60 + int(i / columns) * cell_h;
        p.setPen(QColor(225, 225, 225));
        p.drawRect(x, y, cell_w - 4, cell_h - 4);
        const QString s(QChar(e.code));
        const QFontMetricsF fm(symbol);
        const qreal adv = fm.horizontalAdvance(s);
        const qreal baseline = y + pixels * 1.05;
        const QRawFont raw = QRawFont::fromFont(symbol);
        const QList<quint32> index = raw.glyphIndexesForString(s);
        const QRectF ink = index.isEmpty() ? QRectF() : raw.pathForGlyph(index[0]).boundingRect();
        if (ink.height() > 0 && (ink.top() < -fm.ascent() || ink.bottom() > fm.descent())) {
            // The symbols beside a frame at letter height reach beyond the line
            // box: drawn smaller where needed, their ink centred in the cell.
            QFont small = symbol;
            const qreal box = fm.ascent() + fm.descent();
            const qreal k = std::min(1.0, box / ink.height());
            small.setPixelSize(std::max(1, int(pixels * k)));
            const QRectF in(ink.topLeft() * k, ink.size() * k);
            const qreal middle = baseline - fm.ascent() + box / 2;
            draw_glyphs(p, small, x + (cell_w - 4 - in.width()) / 2 - in.left(),
                        middle - (in.top() + in.bottom()) / 2, s, false);
        } else {
            draw_glyphs(p, symbol, x + (cell_w - 4 - adv) / 2, baseline, s, true);
        }
        p.setFont(label);
        p.setPen(QColor(40, 40, 40));
        const QRectF text_box(x + 4, y + cell_h - 44, cell_w - 12, 38);
        p.drawText(text_box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("U+%1  %2")
                       .arg(QString::number(int(e.code), 16).toUpper().rightJustified(4, u'0'),
                            e.meaning));
    }

    // A composed tolerance frame and a composed welding symbol, twice as large.
    QFont big = symbol;
    big.setPixelSize(pixels * 2);
    int y = 60 + rows * cell_h + 20;
    p.setFont(label);
    p.drawText(QPointF(20, y + 12),
               QStringLiteral("Composed frame, welding symbol and symbols beside a frame:"));
    const QString frame = text_of(
        {0xEB, 0xFB, 0xEC, 0xE0, 0xF9, 0xEE, 0xEE, 0xF3, 0xDE, 0xEC, 0xC0, 0xEC, 0xC1, 0xDE, 0xED});
    const QString weld =
        text_of({0x013F, 0x0227, 0x0225, 0x022A, 0x0123, 0x0228, 0x0223, 0x0229, 0x0102});
    draw_glyphs(p, big, 40, y + 30 + pixels * 2, frame, false);
    draw_glyphs(p, big, 40, y + 70 + pixels * 4, weld, false);
    QString companions;
    for (const char *callout :
         {"datum A", "target A1 dia 6", "basic 25.4", "surface removal Ra 0.8 lay ⊥"})
        companions +=
            compose_companion(*text_form::read_companion(QString::fromUtf8(callout)).companion) +
            QStringLiteral("  ");
    draw_glyphs(p, big, 40, y + 110 + pixels * 6, companions, false);
    p.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
