#include "picture_svg.h"

#include <QPainterPath>
#include <QRawFont>
#include <charconv>
#include <cmath>

namespace {

void put_number(QByteArray &out, qreal v) {
    // Formatted in place: a drawing holds thousands of numbers.
    qint64 m = std::llround(v * 1000);
    char text[32];
    char *end = text;
    if (m < 0) {
        *end++ = '-';
        m = -m;
    }
    end = std::to_chars(end, text + sizeof text, m / 1000).ptr;
    if (int frac = int(m % 1000); frac != 0) {
        *end++ = '.';
        const char digits[3] = {char('0' + frac / 100), char('0' + frac / 10 % 10),
                                char('0' + frac % 10)};
        int count = 3;
        while (digits[count - 1] == '0')
            --count;
        for (int i = 0; i < count; ++i)
            *end++ = digits[i];
    }
    out.append(text, end - text);
}

void put_point(QByteArray &out, qreal x, qreal y) {
    put_number(out, x);
    out += ' ';
    put_number(out, y);
}

void put_path_data(QByteArray &out, const QPainterPath &path) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (i > 0)
                out += 'Z';
            out += 'M';
        } else if (e.isLineTo()) {
            out += 'L';
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            out += 'C';
            put_point(out, e.x, e.y);
            out += ' ';
            put_point(out, c2.x, c2.y);
            out += ' ';
            put_point(out, end.x, end.y);
            i += 2;
            continue;
        } else {
            continue;
        }
        put_point(out, e.x, e.y);
    }
    if (path.elementCount() > 0)
        out += 'Z';
}

// One group of filled glyph outlines; nothing when the runs have no outline.
// Each glyph is a path of its own: neighbouring glyphs overlap (the rules of a
// frame run on), and one path would make the overlaps holes under the even-odd rule.
void put_glyphs(QByteArray &out, const char *id, const QList<QGlyphRun> &runs) {
    QByteArray paths;
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QPainterPath outline = font.pathForGlyph(glyphs[i]).translated(positions[i]);
            if (outline.isEmpty())
                continue;
            // The raster picture fills each outline by its own rule.
            paths += outline.fillRule() == Qt::WindingFill ? "<path d=\""
                                                           : "<path fill-rule=\"evenodd\" d=\"";
            put_path_data(paths, outline);
            paths += "\"/>\n";
        }
    }
    if (paths.isEmpty())
        return;
    out += QByteArray("<g id=\"") + id + "\" fill=\"#000\">\n" + paths + "</g>\n";
}

} // namespace

QByteArray svg_number(qreal v) {
    QByteArray out;
    put_number(out, v);
    return out;
}

QByteArray svg_path_data(const QPainterPath &path) {
    QByteArray out;
    put_path_data(out, path);
    return out;
}

QByteArray picture_svg(const SymbolScene &scene, float scale) {
    const qreal width = scene.layout.width / qreal(scale);
    const qreal height = scene.layout.height / qreal(scale);
    QByteArray size;
    put_number(size, width);
    size += ' ';
    put_number(size, height);
    const QByteArray w = size.left(size.indexOf(' '));
    const QByteArray h = size.mid(size.indexOf(' ') + 1);

    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                     w + "\" height=\"" + h + "\" viewBox=\"0 0 " + size + "\">\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#fff\"/>\n";

    const qsizetype top = scene.top_runs, bottom = scene.bottom_runs;
    put_glyphs(out, "top-line", scene.runs.mid(0, top));
    put_glyphs(out, "bottom-line", scene.runs.mid(top, bottom));
    put_glyphs(out, "composite-symbol", scene.runs.mid(top + bottom));

    if (!scene.lines.isEmpty()) {
        out += "<g id=\"frame-lines\" stroke=\"#000\" stroke-width=\"";
        put_number(out, frame_line_width);
        out += "\" stroke-linecap=\"butt\">\n";
        for (const QLineF &line : scene.lines) {
            out += "<line x1=\"";
            put_number(out, line.x1());
            out += "\" y1=\"";
            put_number(out, line.y1());
            out += "\" x2=\"";
            put_number(out, line.x2());
            out += "\" y2=\"";
            put_number(out, line.y2());
            out += "\"/>\n";
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}
