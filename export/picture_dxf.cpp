#include "picture_dxf.h"

#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Glyph outlines are flattened this many times larger than a logical unit:
// Qt flattens to half a unit, so a contour keeps within 1/128 of a logical
// unit of its curves, far below a pen's width at any letter height.
constexpr qreal flattening_scale = 64;

// A group code and its value, a line each.
class DxfOut {
public:
    explicit DxfOut(QByteArray &out) : out_(out) {}
    void code(int group) {
        char text[16];
        char *end = std::to_chars(text, text + sizeof text - 1, group).ptr;
        *end++ = '\n';
        out_.append(text, end - text);
    }
    void text(int group, QByteArrayView value) {
        code(group);
        out_.append(value);
        out_ += '\n';
    }
    void integer(int group, qint64 value) {
        code(group);
        char text[32];
        char *end = std::to_chars(text, text + sizeof text - 1, value).ptr;
        *end++ = '\n';
        out_.append(text, end - text);
    }
    // A coordinate to a millionth of the drawing's unit, without trailing zeros.
    void number(int group, double value) {
        code(group);
        qint64 m = std::llround(value * 1e6);
        char text[40];
        char *end = text;
        if (m < 0) {
            *end++ = '-';
            m = -m;
        }
        end = std::to_chars(end, end + 20, m / 1000000).ptr;
        if (int frac = int(m % 1000000); frac != 0) {
            *end++ = '.';
            char digits[6];
            for (int i = 5; i >= 0; --i, frac /= 10)
                digits[i] = char('0' + frac % 10);
            int count = 6;
            while (digits[count - 1] == '0')
                --count;
            std::copy(digits, digits + count, end);
            end += count;
        }
        *end++ = '\n';
        out_.append(text, end - text);
    }
    void handle(int group, quint32 h) {
        code(group);
        char text[16];
        char *end = std::to_chars(text, text + sizeof text - 1, h, 16).ptr;
        std::transform(text, end, text, [](char c) { return c >= 'a' ? char(c - 32) : c; });
        *end++ = '\n';
        out_.append(text, end - text);
    }
    void point(int group, QPointF p) {
        number(group, p.x());
        number(group + 10, p.y());
    }
    void point3(int group, QPointF p) {
        point(group, p);
        number(group + 20, 0);
    }

private:
    QByteArray &out_;
};

// The lineweights a CAD program offers, in hundredths of a millimetre.
constexpr int lineweights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                               53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

int nearest_lineweight(double mm) {
    const double hundredths = mm * 100;
    int best = lineweights[0];
    for (int w : lineweights)
        if (std::abs(w - hundredths) < std::abs(best - hundredths))
            best = w;
    return best;
}

constexpr double mm_per_inch = 25.4;

// Handles of the objects every drawing has, below those a drawing counts out.
enum Handle : quint32 {
    block_record_table = 1,
    layer_table,
    style_table,
    linetype_table,
    view_table,
    ucs_table,
    appid_table,
    dimstyle_table,
    vport_table,
    model_space_record,
    paper_space_record,
    callout_record,
    layer_zero,
    callout_layer,
    style_standard,
    linetype_by_block,
    linetype_by_layer,
    linetype_continuous,
    appid_acad,
    dimstyle_standard,
    vport_active,
    model_space_begin,
    model_space_end,
    paper_space_begin,
    paper_space_end,
    callout_begin,
    callout_end,
    insert,
    root_dictionary,
    group_dictionary,
    first_counted,
};

void table(DxfOut &d, const char *name, quint32 handle, int count) {
    d.text(0, "TABLE");
    d.text(2, name);
    d.handle(5, handle);
    d.handle(330, 0);
    d.text(100, "AcDbSymbolTable");
    d.integer(70, count);
}

void record(DxfOut &d, const char *type, const char *subclass, quint32 handle, quint32 owner,
            QByteArrayView name) {
    d.text(0, type);
    d.handle(qstrcmp(type, "DIMSTYLE") == 0 ? 105 : 5, handle);
    d.handle(330, owner);
    d.text(100, "AcDbSymbolTableRecord");
    d.text(100, subclass);
    d.text(2, name);
    d.integer(70, 0);
}

void linetype(DxfOut &d, quint32 handle, QByteArrayView name, QByteArrayView description) {
    record(d, "LTYPE", "AcDbLinetypeTableRecord", handle, linetype_table, name);
    d.text(3, description);
    d.integer(72, 65);
    d.integer(73, 0);
    d.number(40, 0);
}

void block_record(DxfOut &d, quint32 handle, QByteArrayView name, int units) {
    record(d, "BLOCK_RECORD", "AcDbBlockTableRecord", handle, block_record_table, name);
    d.handle(340, 0);
    d.integer(70, units);
    d.integer(280, 1);
    d.integer(281, 0);
}

// A block's BLOCK and ENDBLK around `entities`.
void block(DxfOut &d, QByteArray &out, quint32 begin, quint32 end, quint32 owner,
           QByteArrayView name, QByteArrayView layer, bool paper, QByteArrayView entities) {
    d.text(0, "BLOCK");
    d.handle(5, begin);
    d.handle(330, owner);
    d.text(100, "AcDbEntity");
    if (paper)
        d.integer(67, 1);
    d.text(8, layer);
    d.text(100, "AcDbBlockBegin");
    d.text(2, name);
    d.integer(70, 0);
    d.point3(10, {});
    d.text(3, name);
    d.text(1, "");
    out.append(entities);
    d.text(0, "ENDBLK");
    d.handle(5, end);
    d.handle(330, owner);
    d.text(100, "AcDbEntity");
    if (paper)
        d.integer(67, 1);
    d.text(8, layer);
    d.text(100, "AcDbBlockEnd");
}

// An entity's common data; a lineweight below 0 is the layer's.
void entity(DxfOut &d, const char *type, quint32 handle, QByteArrayView layer, const char *subclass,
            int lineweight = -1) {
    d.text(0, type);
    d.handle(5, handle);
    d.handle(330, callout_record);
    d.text(100, "AcDbEntity");
    d.text(8, layer);
    if (lineweight >= 0)
        d.integer(370, lineweight);
    d.text(100, subclass);
}

} // namespace

double default_letter_height(DrawingUnit unit) {
    return unit == DrawingUnit::mm ? 3.5 : 0.12;
}

QString drawing_unit_name(DrawingUnit unit) {
    return unit == DrawingUnit::mm ? QStringLiteral("mm") : QStringLiteral("in");
}

bool letter_height_allowed(double height, DrawingUnit unit) {
    const double mm = unit == DrawingUnit::mm ? height : height * mm_per_inch;
    return std::isfinite(mm) && mm >= limits::min_letter_height_mm &&
           mm <= limits::max_letter_height_mm;
}

QString dxf_layer_name(const QString &kind) {
    QString name;
    for (QChar c : kind.trimmed())
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'-' ? c.toUpper()
                                                                                      : QChar(u'_');
    return name.isEmpty() ? QStringLiteral("CALLOUT") : name;
}

PictureDxfWriter::FaceContours &PictureDxfWriter::faceContours(const QRawFont &font) {
    const FaceKey key{font.familyName(), font.styleName(), font.pixelSize()};
    if (const auto kept = contours_.find(key); kept != contours_.end())
        return *kept;
    constexpr qsizetype faces_kept = 16;
    if (contours_.size() >= faces_kept)
        contours_.clear();
    return contours_[key];
}

QByteArray picture_dxf(const SymbolScene &scene, const DxfOptions &options) {
    return PictureDxfWriter().write(scene, options);
}

PictureDxfWriter::Contours PictureDxfWriter::contours(const QRawFont &font, quint32 glyph) {
    QPainterPath path =
        font.pathForGlyph(glyph) * QTransform::fromScale(flattening_scale, flattening_scale);
    // The symbol font's glyphs are made with their overlapping strokes
    // merged; another face's (a character the symbol font lacks) may overlap
    // itself, which the non-zero rule fills once and a hatch would leave
    // empty: merged here.
    if (font.familyName() != QLatin1String("Sorvik")) {
        path.setFillRule(Qt::WindingFill);
        path = path.simplified();
    }
    Contours c;
    for (QPolygonF polygon : path.toSubpathPolygons()) {
        if (polygon.size() > 1 && polygon.constFirst() == polygon.constLast())
            polygon.removeLast();
        if (polygon.size() < 3)
            continue;
        for (QPointF &p : polygon)
            p /= flattening_scale;
        c.bounds |= polygon.boundingRect();
        c.polygons.append(std::move(polygon));
    }
    return c;
}

QByteArray PictureDxfWriter::write(const SymbolScene &scene, const DxfOptions &options) {
    // Each glyph's contours where it stands, and what all of it covers.
    struct Placed {
        const Contours *contours;
        QPointF at;
    };
    std::vector<Placed> placed;
    QRectF covered;
    for (const QGlyphRun &run : scene.runs) {
        const QRawFont font = run.rawFont();
        FaceContours &face = faceContours(font);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            auto kept = face.find(glyphs[i]);
            if (kept == face.end())
                kept = face.insert(glyphs[i], contours(font, glyphs[i]));
            if (kept->polygons.isEmpty())
                continue;
            placed.push_back({&*kept, positions[i]});
            covered |= kept->bounds.translated(positions[i]);
        }
    }
    // A line's extent is its centre line's, as CAD programs count it.
    for (const FrameLine &line : scene.lines)
        covered |= QRectF(line.at.p1(), line.at.p2()).normalized();
    if (covered.isEmpty())
        return {};

    // A capital letter of the first font is the letter height: its H as
    // drawn, which the font's own cap height figure need not match.
    qreal cap = 0;
    if (!scene.runs.isEmpty()) {
        const QRawFont font = scene.runs.constFirst().rawFont();
        const QList<quint32> h = font.glyphIndexesForString(QStringLiteral("H"));
        if (h.size() == 1 && h[0] != 0)
            cap = font.pathForGlyph(h[0]).boundingRect().height();
        if (!(cap > 0))
            cap = font.capHeight();
    }
    if (!(cap > 0))
        cap = 0.7 * qreal(scene.layout.St > 0 ? scene.layout.St : 10);
    const double k = options.letter_height / cap;
    // y upwards, the lower left corner of what is drawn at the origin.
    const qreal left = covered.left(), bottom = covered.bottom();
    const auto at = [&](QPointF p) { return QPointF((p.x() - left) * k, (bottom - p.y()) * k); };
    const QByteArray layer = dxf_layer_name(options.layer).toLatin1();

    QByteArray entities;
    entities.reserve(qsizetype(placed.size()) * 4096 + 1024);
    DxfOut e(entities);
    quint32 next = first_counted;
    for (const Placed &glyph : placed) {
        const QList<QPolygonF> &polygons = glyph.contours->polygons;
        entity(e, "HATCH", next++, layer, "AcDbHatch");
        e.point3(10, {});
        e.number(210, 0);
        e.number(220, 0);
        e.number(230, 1);
        e.text(2, "SOLID");
        e.integer(70, 1); // solid fill
        e.integer(71, 0); // not associative: the outlines may be moved apart
        e.integer(91, polygons.size());
        for (const QPolygonF &polygon : polygons) {
            e.integer(92, 2); // a polyline
            e.integer(72, 0);
            e.integer(73, 1);
            e.integer(93, polygon.size());
            for (QPointF p : polygon)
                e.point(10, at(p + glyph.at));
            e.integer(97, 0);
        }
        e.integer(75, 0); // odd parity: the contours do not cross
        e.integer(76, 1);
        e.integer(98, 0);
        for (const QPolygonF &polygon : polygons) {
            entity(e, "LWPOLYLINE", next++, layer, "AcDbPolyline");
            e.integer(90, polygon.size());
            e.integer(70, 1); // closed
            for (QPointF p : polygon)
                e.point(10, at(p + glyph.at));
        }
    }
    const double mm_per_unit = options.unit == DrawingUnit::mm ? 1 : mm_per_inch;
    for (const FrameLine &line : scene.lines) {
        entity(e, "LINE", next++, layer, "AcDbLine",
               nearest_lineweight(line.width * k * mm_per_unit));
        e.point3(10, at(line.at.p1()));
        e.point3(11, at(line.at.p2()));
    }
    const QByteArray name =
        "SORVIK-" + QByteArray::number(quint64(qHash(QByteArrayView(entities), 0)), 16).toUpper();

    QByteArray out;
    out.reserve(entities.size() + 6144);
    DxfOut d(out);
    const int units = options.unit == DrawingUnit::mm ? 4 : 1;
    d.text(0, "SECTION");
    d.text(2, "HEADER");
    d.text(9, "$ACADVER");
    d.text(1, "AC1015");
    d.text(9, "$DWGCODEPAGE");
    d.text(3, "ANSI_1252");
    d.text(9, "$HANDSEED");
    d.handle(5, next);
    d.text(9, "$INSUNITS");
    d.integer(70, units);
    d.text(9, "$MEASUREMENT");
    d.integer(70, options.unit == DrawingUnit::mm ? 1 : 0);
    d.text(9, "$EXTMIN");
    d.point3(10, {});
    d.text(9, "$EXTMAX");
    d.point3(10, QPointF(covered.width() * k, covered.height() * k));
    d.text(0, "ENDSEC");
    d.text(0, "SECTION");
    d.text(2, "CLASSES");
    d.text(0, "ENDSEC");

    d.text(0, "SECTION");
    d.text(2, "TABLES");
    table(d, "VPORT", vport_table, 0);
    d.text(0, "ENDTAB");
    table(d, "LTYPE", linetype_table, 3);
    linetype(d, linetype_by_block, "ByBlock", "");
    linetype(d, linetype_by_layer, "ByLayer", "");
    linetype(d, linetype_continuous, "Continuous", "Solid line");
    d.text(0, "ENDTAB");
    table(d, "LAYER", layer_table, 2);
    for (const auto &[handle, layer_name] :
         {std::pair<quint32, QByteArrayView>{layer_zero, "0"}, {callout_layer, layer}}) {
        record(d, "LAYER", "AcDbLayerTableRecord", handle, layer_table, layer_name);
        d.integer(62, 7); // black on white, white on black
        d.text(6, "Continuous");
    }
    d.text(0, "ENDTAB");
    table(d, "STYLE", style_table, 1);
    record(d, "STYLE", "AcDbTextStyleTableRecord", style_standard, style_table, "Standard");
    d.number(40, 0);
    d.number(41, 1);
    d.number(50, 0);
    d.integer(71, 0);
    d.number(42, 2.5);
    d.text(3, "txt");
    d.text(4, "");
    d.text(0, "ENDTAB");
    table(d, "VIEW", view_table, 0);
    d.text(0, "ENDTAB");
    table(d, "UCS", ucs_table, 0);
    d.text(0, "ENDTAB");
    table(d, "APPID", appid_table, 1);
    record(d, "APPID", "AcDbRegAppTableRecord", appid_acad, appid_table, "ACAD");
    d.text(0, "ENDTAB");
    table(d, "DIMSTYLE", dimstyle_table, 1);
    d.text(100, "AcDbDimStyleTable");
    record(d, "DIMSTYLE", "AcDbDimStyleTableRecord", dimstyle_standard, dimstyle_table, "Standard");
    d.text(0, "ENDTAB");
    table(d, "BLOCK_RECORD", block_record_table, 3);
    block_record(d, model_space_record, "*Model_Space", 0);
    block_record(d, paper_space_record, "*Paper_Space", 0);
    block_record(d, callout_record, name, units);
    d.text(0, "ENDTAB");
    d.text(0, "ENDSEC");

    d.text(0, "SECTION");
    d.text(2, "BLOCKS");
    block(d, out, model_space_begin, model_space_end, model_space_record, "*Model_Space", "0",
          false, {});
    block(d, out, paper_space_begin, paper_space_end, paper_space_record, "*Paper_Space", "0", true,
          {});
    block(d, out, callout_begin, callout_end, callout_record, name, layer, false, entities);
    d.text(0, "ENDSEC");

    d.text(0, "SECTION");
    d.text(2, "ENTITIES");
    d.text(0, "INSERT");
    d.handle(5, insert);
    d.handle(330, model_space_record);
    d.text(100, "AcDbEntity");
    d.text(8, layer);
    d.text(100, "AcDbBlockReference");
    d.text(2, name);
    d.point3(10, {});
    d.text(0, "ENDSEC");

    d.text(0, "SECTION");
    d.text(2, "OBJECTS");
    d.text(0, "DICTIONARY");
    d.handle(5, root_dictionary);
    d.handle(330, 0);
    d.text(100, "AcDbDictionary");
    d.integer(281, 1);
    d.text(3, "ACAD_GROUP");
    d.handle(350, group_dictionary);
    d.text(0, "DICTIONARY");
    d.handle(5, group_dictionary);
    d.handle(330, root_dictionary);
    d.text(100, "AcDbDictionary");
    d.integer(281, 1);
    d.text(0, "ENDSEC");
    d.text(0, "EOF");
    return out;
}
