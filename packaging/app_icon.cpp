// Draws the program's icon from its own font: a feature control frame
// (position, diameter, datum A) on a paper-coloured tile, written as an SVG
// of plain paths and as a PNG.
// Usage: sorvik-app-icon FONT.ttf ICON.svg ICON.png SIZE
#include "frame.h"
#include "picture_svg.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr double canvas = 256; // the icon's own units; the SVG scales freely
constexpr double corner = 36;
const QColor paper(0xfa, 0xf8, 0xf2);
const QColor rim(0x5a, 0x6b, 0x7d);
const QColor ink(0x1d, 0x2b, 0x3a);
constexpr double weight = 3; // extra stroke, so the rules hold at small sizes

// The frame in the symbol font, as an outline centred on the tile.
QPainterPath frame_outline(const QString &family) {
    FrameSelection sel;
    sel.symbol = 0x00FB; // position
    sel.dia = true;
    sel.datums[0].letter = u'A';
    QFont font(family);
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, compose_frame(sel));
    // Neighbouring glyphs overlap where their rules join: fill the union.
    path.setFillRule(Qt::WindingFill);
    const QRectF box = path.boundingRect();
    const double scale = (canvas - 2 * 26) / box.width();
    QTransform t;
    t.translate(canvas / 2, canvas / 2);
    t.scale(scale, scale);
    t.translate(-box.center().x(), -box.center().y());
    return t.map(path);
}

bool write_svg(const QString &file, const QPainterPath &frame) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream s(&out);
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
         "viewBox=\"0 0 256 256\">\n"
      << "<title>Sorvik Wizard</title>\n"
      << "<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"" << svg_number(corner)
      << "\" fill=\"" << paper.name() << "\" stroke=\"" << rim.name() << "\" stroke-width=\"8\"/>\n"
      << "<path fill=\"" << ink.name() << "\" fill-rule=\"nonzero\" stroke=\"" << ink.name()
      << "\" stroke-width=\"" << svg_number(weight) << "\" stroke-linejoin=\"round\" d=\""
      << svg_path_data(frame) << "\"/>\n"
      << "</svg>\n";
    return s.status() == QTextStream::Ok && out.error() == QFileDevice::NoError;
}

bool write_png(const QString &file, const QPainterPath &frame, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / canvas, size / canvas);
    p.setPen(QPen(rim, 8));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), corner, corner);
    p.setPen(QPen(ink, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    p.drawPath(frame);
    p.end();
    return image.save(file, "PNG");
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s FONT.ttf ICON.svg ICON.png SIZE\n", argv[0]);
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "%s: cannot load the font %s\n", argv[0], argv[1]);
        return 1;
    }
    const QPainterPath frame = frame_outline(families.front());
    if (frame.isEmpty() || !write_svg(QString::fromLocal8Bit(argv[2]), frame) ||
        !write_png(QString::fromLocal8Bit(argv[3]), frame, QString::fromLatin1(argv[4]).toInt())) {
        std::fprintf(stderr, "%s: cannot write the icon\n", argv[0]);
        return 1;
    }
    return 0;
}
