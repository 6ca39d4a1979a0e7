// The yardstick of the command line's speed: a Qt GUI program on the
// offscreen platform that does a render's essential work and nothing else. It
// loads the symbol font from the file's bytes and writes one glyph's outline
// as an SVG path to standard output.
// Usage: render_minimal FONT_FILE
#include <QFile>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <cstdio>

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile file(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QRawFont font(file.readAll(), 36);
    const QList<quint32> glyphs = font.glyphIndexesForString(QStringLiteral("\u00FB"));
    if (!font.isValid() || glyphs.isEmpty())
        return 2;
    const QPainterPath path = font.pathForGlyph(glyphs.first());
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"";
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        svg += e.isMoveTo() ? 'M' : e.isLineTo() ? 'L' : 'C';
        svg += QByteArray::number(e.x, 'f', 3) + ' ' + QByteArray::number(e.y, 'f', 3) + ' ';
    }
    svg += "\"/></svg>\n";
    return fwrite(svg.constData(), 1, size_t(svg.size()), stdout) == size_t(svg.size()) ? 0 : 2;
}
