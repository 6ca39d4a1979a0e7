// Draws the About window's picture from the symbol font: the characteristic
// symbols in an outer ring, tolerance frames and welding symbols in an inner
// ring, on a transparent 800 × 800 canvas.
//
// usage: sorvik-about-picture FONT.ttf OUT.png
#include "codemap.h"
#include "frame.h"
#include "weld.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

namespace {

constexpr int side = 800;
constexpr QPointF centre(side / 2.0, side / 2.0);

QChar item(const QStringList &items, int i) {
    return items.at(1 + i % (items.size() - 1)).front();
}

// Draws `text` centred on the circle of `radius` at `degrees` (0 at the top,
// clockwise), its baseline along the circle's tangent.
void on_ring(QPainter &p, const QFont &font, const QString &text, qreal radius, qreal degrees,
             const QColor &colour) {
    const QFontMetricsF fm(font);
    p.save();
    p.translate(centre);
    p.rotate(degrees);
    p.translate(0, -radius);
    p.setFont(font);
    p.setPen(colour);
    const qreal w = fm.horizontalAdvance(text);
    p.drawText(QPointF(-w / 2, (fm.ascent() - fm.descent()) / 2), text);
    p.restore();
}

QString frame(int k) {
    FrameSelection sel;
    sel.symbol = item(codemap::symbol_items(), k).unicode();
    sel.dia = k % 2 == 0;
    sel.tolerance = QStringLiteral("0.%1").arg(k + 1);
    sel.condition = item(codemap::condition_items(), k).unicode();
    sel.datums[0].letter = char16_t(u'A' + k);
    sel.datums[1].letter = char16_t(u'B' + k);
    return compose_frame(sel);
}

QString weld(int k) {
    WeldSelection sel;
    sel.front = item(codemap::weld_front_items(), k).unicode();
    sel.type = item(codemap::weld_type_items(), 2 * k).unicode();
    sel.end = item(codemap::weld_end_items(), k).unicode();
    sel.before_above = QString::number(k + 4);
    return compose_weld(sel);
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: sorvik-about-picture FONT.ttf OUT.png\n", stderr);
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    if (id < 0) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setHintingPreference(QFont::PreferNoHinting);

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Two thin guide circles around the inner ring.
    p.setPen(QPen(QColor(60, 90, 150, 150), 3));
    for (qreal r : {165.0, 275.0})
        p.drawEllipse(centre, r, r);

    // Outer ring: every characteristic symbol, hues from blue to violet.
    const int symbols = int(codemap::symbol_items().size()) - 1;
    font.setPixelSize(64);
    for (int i = 0; i < symbols; ++i) {
        const QColor c = QColor::fromHsv(200 + 70 * i / symbols, 170, 235, 235);
        on_ring(p, font, codemap::symbol_items().at(i + 1), 335, 360.0 * i / symbols, c);
    }

    // Inner ring: three frames and three welding symbols, taking turns.
    for (int k = 0; k < 6; ++k) {
        const bool is_frame = k % 2 == 0;
        font.setPixelSize(is_frame ? 32 : 64);
        on_ring(p, font, is_frame ? frame(k / 2) : weld(k / 2), 220, 60.0 * k,
                is_frame ? QColor(90, 160, 255, 235) : QColor(60, 210, 190, 235));
    }

    // Centre: the position symbol, large.
    QString position;
    for (const QString &s : codemap::symbol_items())
        if (s.size() == 1 && codemap::meaning(s.front().unicode()) == u"position")
            position = s;
    font.setPixelSize(170);
    on_ring(p, font, position, 0, 0, QColor(120, 140, 230, 220));
    p.end();

    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
