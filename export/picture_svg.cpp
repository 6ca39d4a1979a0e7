/*
 * Writes SVG drawings of a SymbolScene, with every number rounded to thousandths and written
 * without trailing zeros. A glyph outline becomes relative path data, cached in the writer by face
 * and glyph number. Each glyph is then placed by one absolute move to its position followed by
 * that cached data. write emits the header and a white rectangle, then three glyph groups split by
 * the scene's top_runs and bottom_runs counts, then the frame lines. svg_number and svg_path_data
 * expose the same number and absolute path formatting to other callers.
 */
#include "picture_svg.h"

#include <QPainterPath>
#include <QRawFont>
#include <charconv>
#include <cmath>

namespace {

// A number given in thousandths, formatted in place: a drawing holds
// thousands of numbers.
// Writes at `at`, at most 24 characters; returns the end.
char *write_thousandths(char *at, qint64 m) {
    // Example: m = -1250 writes "-", then "1", then fraction 250 trimmed to "25", giving "-1.25".
    char *end = at;
    if (m < 0) {
        *end++ = '-';
        m = -m;
    }
    // The whole part of a qint64 has at most 19 digits, so the 20 characters given to to_chars
    // always suffice.
    end = std::to_chars(end, end + 20, m / 1000).ptr;
    // Trailing zeros of the fraction are dropped: 1500 gives "1.5", 2000 gives just "2".
    if (int frac = int(m % 1000); frac != 0) {
        *end++ = '.';
        const char digits[3] = {char('0' + frac / 100), char('0' + frac / 10 % 10),
                                char('0' + frac % 10)};
        int count = 3;
        // Ends because frac is nonzero, so at least one of the three digits is not '0'.
        while (digits[count - 1] == '0')
            --count;
        for (int i = 0; i < count; ++i)
            *end++ = digits[i];
    }
    return end;
}

void put_thousandths(QByteArray &out, qint64 m) {
    char text[32];
    out.append(text, write_thousandths(text, m) - text);
}

// llround rounds halves away from zero: 0.0005 becomes 1, written "0.001".
qint64 thousandths(qreal v) {
    return std::llround(v * 1000);
}

void put_number(QByteArray &out, qreal v) {
    put_thousandths(out, thousandths(v));
}

void put_point(QByteArray &out, qreal x, qreal y) {
    put_number(out, x);
    out += ' ';
    put_number(out, y);
}

void put_path_data(QByteArray &out, const QPainterPath &path) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Each move after the first closes the subpath before it; the last subpath is closed after
        // the loop.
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

// Relative path data, numbers after a command letter: a space between
// numbers, none before a minus sign.
void put_relative(QByteArray &out, char command, std::initializer_list<qint64> numbers) {
    out += command;
    bool first = true;
    for (qint64 n : numbers) {
        // Numbers {5, -3} after 'l' give "l5-3": the minus sign alone separates them.
        if (!first && n >= 0)
            out += ' ';
        put_thousandths(out, n);
        first = false;
    }
}

} // namespace

PictureSvgWriter::FaceOutlines &PictureSvgWriter::faceOutlines(const QRawFont &font) {
    const FaceKey key{font.familyName(), font.styleName(), font.pixelSize()};
    // The hash holds faces by family, style and pixel size; once 16 are held, all are dropped
    // before a new one is added. A returned reference is used only until the next call, which may
    // clear the hash.
    if (const auto kept = outlines_.find(key); kept != outlines_.end())
        return *kept;
    constexpr qsizetype faces_kept = 16;
    if (outlines_.size() >= faces_kept)
        outlines_.clear();
    return outlines_[key];
}

PictureSvgWriter::GlyphOutline PictureSvgWriter::outline(const QRawFont &font, quint32 glyph) {
    // The outline in thousandths of a unit from the glyph's origin; every
    // point after the first relative to the one before, so the same data
    // serves wherever the glyph stands.
    const QPainterPath path = font.pathForGlyph(glyph);
    GlyphOutline o;
    // x, y is the current point in thousandths, which each relative number is measured from.
    qint64 x = 0, y = 0, start_x = 0, start_y = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const qint64 ex = thousandths(e.x), ey = thousandths(e.y);
        if (e.isMoveTo()) {
            if (i == 0) {
                // The first move is kept absolute in o.x, o.y so putGlyphs can add the glyph's
                // position. For a path M(1,2) L(3,2), o.x = 1000, o.y = 2000 and rest is "l2000
                // 0z".
                o.x = ex, o.y = ey;
                o.empty = false;
            } else {
                o.rest += 'z';
                // After 'z' the SVG current point returns to the subpath's start, so the relative
                // move is measured from there.
                x = start_x, y = start_y;
                put_relative(o.rest, 'm', {ex - x, ey - y});
            }
            start_x = ex, start_y = ey;
        } else if (e.isLineTo()) {
            put_relative(o.rest, 'l', {ex - x, ey - y});
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            const qint64 c2x = thousandths(c2.x), c2y = thousandths(c2.y);
            const qint64 tx = thousandths(to.x), ty = thousandths(to.y);
            // All three points of 'c' are relative to the point before the curve; only then does
            // the current point move to the curve's end.
            put_relative(o.rest, 'c', {ex - x, ey - y, c2x - x, c2y - y, tx - x, ty - y});
            x = tx, y = ty;
            i += 2;
            continue;
        } else {
            continue;
        }
        x = ex, y = ey;
    }
    if (!o.empty)
        o.rest += 'z';
    return o;
}

// One group of filled glyph outlines; nothing when the runs have no outline.
// All glyphs of a line form one path, filled by the non-zero rule that
// TrueType outlines are drawn by: where neighbouring glyphs overlap (the rules
// of a frame run on) the ink is painted once, never darker.
void PictureSvgWriter::putGlyphs(QByteArray &out, const char *id, const QList<QGlyphRun> &runs) {
    // mark lets the opening tags be removed again when no glyph adds any path data.
    const qsizetype mark = out.size();
    out += "<g id=\"";
    out += id;
    out += "\" fill=\"#000\">\n<path d=\"";
    const qsizetype start = out.size();
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        FaceOutlines &outlines = faceOutlines(font);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            auto kept = outlines.find(glyphs[i]);
            if (kept == outlines.end())
                kept = outlines.insert(glyphs[i], outline(font, glyphs[i]));
            const GlyphOutline &o = *kept;
            if (o.empty)
                continue;
            // 64 characters hold 'M', a space and two numbers of at most 24 characters each.
            char move[64] = {'M'};
            char *end = write_thousandths(move + 1, thousandths(positions[i].x()) + o.x);
            *end++ = ' ';
            end = write_thousandths(end, thousandths(positions[i].y()) + o.y);
            out.append(move, end - move);
            out.append(o.rest);
        }
    }
    if (out.size() == start)
        out.truncate(mark);
    else
        out += "\"/>\n</g>\n";
}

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
    return PictureSvgWriter().write(scene, scale);
}

QByteArray PictureSvgWriter::write(const SymbolScene &scene, float scale) {
    // Pixels divided by scale: a layout width of 300 at scale 2 gives 150, written as width
    // "150pt".
    const qreal width = scene.layout.width / qreal(scale);
    const qreal height = scene.layout.height / qreal(scale);
    QByteArray size;
    put_number(size, width);
    size += ' ';
    put_number(size, height);
    // w and h are the two numbers already formatted in size, which also serves as the viewBox.
    const QByteArray w = size.left(size.indexOf(' '));
    const QByteArray h = size.mid(size.indexOf(' ') + 1);

    QByteArray out;
    // Reserving the previous drawing's size plus 1024 bytes saves regrowing across a batch of
    // similar drawings.
    out.reserve(last_size_ + 1024);
    // A logical unit is a point of the paste size.
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           w + "pt\" height=\"" + h + "pt\" viewBox=\"0 0 " + size + "\">\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#fff\"/>\n";

    // The runs are split in order: top_runs of the top line, bottom_runs of the bottom line, then
    // the rest. An empty slice writes no group.
    const qsizetype top = scene.top_runs, bottom = scene.bottom_runs;
    putGlyphs(out, "top-line", scene.runs.mid(0, top));
    putGlyphs(out, "bottom-line", scene.runs.mid(top, bottom));
    putGlyphs(out, "composite-symbol", scene.runs.mid(top + bottom));

    if (!scene.lines.isEmpty()) {
        out += "<g id=\"frame-lines\" stroke=\"#000\" stroke-linecap=\"butt\">\n";
        for (const FrameLine &line : scene.lines) {
            out += "<line x1=\"";
            put_number(out, line.at.x1());
            out += "\" y1=\"";
            put_number(out, line.at.y1());
            out += "\" x2=\"";
            put_number(out, line.at.x2());
            out += "\" y2=\"";
            put_number(out, line.at.y2());
            out += "\" stroke-width=\"";
            put_number(out, line.width);
            out += "\"/>\n";
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    last_size_ = out.size();
    return out;
}
