#include "companion.h"

#include "codemap.h"
#include "symbol_table.h"

#include <algorithm>

namespace {

using symbols::Family;

constexpr char16_t filled_leader = 0xE300;
constexpr char16_t open_leader = 0xE301;
constexpr char16_t framed_comma = 0xE001;
// The datum target and the surface texture symbol at the drawing's letter
// height, which the words and the Extras page compose; the smaller pieces
// above stay in the font for lines stored with them.
constexpr char16_t target_left = 0x0250;
constexpr char16_t target_right = 0xE801;
constexpr char16_t target_column = 0xE802;
constexpr char16_t diameter_half_column = 0xE803;
constexpr char16_t target_point_cross = 0x0252;
constexpr char16_t movable_target_left = 0x0251;
constexpr char16_t size_leader = 0xE806;
constexpr char16_t target_blank = 0xE807;
constexpr char16_t surface_any = 0x0253; // then the all-around one, and so on per process
constexpr char16_t bar_half_column = 0xE856;
constexpr char16_t surface_blank = 0xE857;
// The target's circle holds three cells of text in each half.
constexpr qsizetype circle_cells = 3;

QString repeated(char16_t c, qsizetype n) {
    return n > 0 ? QString(n, QChar(c)) : QString();
}

// A character of `family`'s small text, or nothing when the font lacks it.
QString small(Family family, QChar c) {
    const symbols::Symbol *s = symbols::by_unicode(family, c.unicode());
    return s ? QString(QChar(s->code)) : QString();
}

// A row of small text, starting `first` half columns in.
struct TextRow {
    Family family;
    QString text;
    qsizetype first = 0;
};

// Rows of small text set over half columns: each character inks the cell of
// two half columns starting at its place; `columns` are the half columns.
QString cells(std::initializer_list<TextRow> rows, const QString &columns) {
    QString out;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        for (const TextRow &row : rows) {
            const qsizetype k = i - row.first;
            if (k >= 0 && k % 2 == 0 && k / 2 < row.text.size())
                out += small(row.family, row.text[k / 2]);
        }
        out += columns[i];
    }
    return out;
}

QString framed_chars(const QString &text) {
    QString out;
    for (QChar c : text) {
        if (c == u',')
            out += QChar(framed_comma);
        else if (c.isLetter() && c.toUpper() >= u'A' && c.toUpper() <= u'Z')
            out += QChar(codemap::framed_datum_letter(c.toUpper().unicode()));
        else if (const symbols::Symbol *s = symbols::by_unicode(Family::framed_digits, c.unicode()))
            out += QChar(s->code);
        else if (const symbols::Symbol *n =
                     symbols::by_unicode(Family::framed_number_signs, c.unicode()))
            out += QChar(n->code);
    }
    return out;
}

QString compose(const DatumFeature &d) {
    if (d.letters.isEmpty())
        return {};
    return QString(QChar(d.open ? open_leader : filled_leader)) + QChar(codemap::frame_left_end) +
           framed_chars(d.letters) + QChar(codemap::frame_right_end);
}

QString target_size(const DatumTarget &t) {
    QString size = t.size;
    size.replace(u'x', u'×').replace(u'X', u'×').replace(u'*', u'×');
    return t.dia ? u'⌀' + size : size;
}

QString compose(const DatumTarget &t) {
    const QString size = target_size(t);
    const QString label = t.letters + t.number;
    // A size longer than the circle holds stands outside it on a leader, as the
    // standards draw it; a long label widens the circle, as nothing else can hold it.
    const bool outside = size.size() > circle_cells;
    const QString upper = outside ? QString() : size;
    const qsizetype n = std::max({circle_cells, upper.size(), label.size()});
    // Three half columns of bare diameter on either side keep the text inside the circle's
    // ends; a wider text widens the circle by straight pieces between them.
    const QString columns = repeated(diameter_half_column, 3) +
                            repeated(target_column, 2 * n - 2 * circle_cells) +
                            repeated(diameter_half_column, 3);
    // Centred in each half: a text of k cells starts n - k half columns in.
    QString out = (t.point ? QString(QChar(target_point_cross)) : QString()) +
                  QChar(t.movable ? movable_target_left : target_left) +
                  cells({{Family::target_text_upper, upper, n - upper.size()},
                         {Family::target_text_lower, label, n - label.size()}},
                        columns) +
                  QChar(target_right);
    if (outside)
        out += QChar(size_leader) +
               cells({{Family::target_text_upper, size}}, repeated(target_blank, 2 * size.size()));
    return out;
}

QString compose(const BasicDimension &b) {
    const QString body =
        (b.dia ? QString(QChar(codemap::framed_diameter)) : QString()) + framed_chars(b.value);
    if (body.isEmpty())
        return {};
    return QChar(codemap::frame_left_end) + body + QChar(codemap::frame_right_end);
}

QString requirement_text(const SurfaceRequirement &r) {
    QString s;
    if (r.limit == SurfaceRequirement::Limit::upper)
        s += QStringLiteral("U ");
    else if (r.limit == SurfaceRequirement::Limit::lower)
        s += QStringLiteral("L ");
    if (!r.parameter.isEmpty())
        s += r.parameter + u' ';
    if (r.bound == SurfaceRequirement::Bound::max)
        s += QStringLiteral("max ");
    else if (r.bound == SurfaceRequirement::Bound::min)
        s += QStringLiteral("min ");
    return s + r.value;
}

QString compose(const SurfaceTexture &t) {
    const QString first =
        t.requirements.size() > 0 ? requirement_text(t.requirements[0]) : QString();
    const QString second =
        t.requirements.size() > 1 ? requirement_text(t.requirements[1]) : QString();
    const qsizetype n = std::max({first.size(), second.size(), t.method.size()});

    // The machining allowance stands left of the symbol, level with the second row.
    QString out = cells({{Family::surface_text_second, t.allowance}},
                        repeated(surface_blank, 2 * t.allowance.size()));
    out += QChar(surface_any + 2 * int(t.process) + (t.all_around ? 1 : 0));
    // The lay sign stands at the foot of the long leg; it has no advance.
    if (!t.lay.isEmpty())
        out += small(Family::surface_texture_lettered, t.lay[0]);
    if (n > 0)
        out += cells({{Family::surface_text_above, t.method},
                      {Family::surface_text_first, first},
                      {Family::surface_text_second, second}},
                     repeated(bar_half_column, 2 * n + 1));
    return out;
}

} // namespace

QString compose_companion(const Companion &companion) {
    return std::visit([](const auto &c) { return compose(c); }, companion);
}
