#include "weld.h"

#include "codemap.h"
#include "symbol_table.h"

#include <iterator>

namespace {

constexpr WeldKindName kind_names[] = {
    {WeldKind::fillet, "fillet", "Fillet weld"},
    {WeldKind::square, "square", "Square-groove weld"},
    {WeldKind::v_groove, "V", "V-groove weld"},
    {WeldKind::bevel, "bevel", "Bevel-groove weld"},
    {WeldKind::u_groove, "U", "U-groove weld"},
    {WeldKind::j_groove, "J", "J-groove weld"},
    {WeldKind::flare_v, "flare-V", "Flare-V groove weld"},
    {WeldKind::flare_bevel, "flare-bevel", "Flare-bevel groove weld"},
    {WeldKind::scarf, "scarf", "Scarf-groove weld"},
    {WeldKind::plug, "plug", "Plug or slot weld"},
    {WeldKind::spot, "spot", "Spot or projection weld"},
    {WeldKind::seam, "seam", "Seam weld"},
    {WeldKind::stud, "stud", "Stud weld"},
    {WeldKind::surfacing, "surfacing", "Surfacing weld"},
    {WeldKind::edge, "edge", "Edge weld"},
    {WeldKind::edge_flange, "edge-flange", "Edge-flange weld"},
    {WeldKind::corner_flange, "corner-flange", "Corner-flange weld"},
    {WeldKind::back, "back", "Back or backing weld"},
};

// The names of the marks that stand on a weld, as the symbol table has them.
constexpr const char *contour_names[] = {"", "Flush contour", "Convex contour", "Concave contour",
                                         "Toes blended smoothly"};
constexpr const char *backing_names[] = {"", "Backing", "Permanent backing (M)",
                                         "Removable backing (MR)"};

// The glyph of `family` named `name`; zero when the table has none.
char16_t glyph(symbols::Family family, QStringView name) {
    for (const symbols::Symbol &s : symbols::table())
        if (s.family == family && QString::fromUtf8(s.name) == name)
            return s.code;
    return 0;
}

QString finish_name(char16_t letter) {
    static const char *const names[][2] = {{"C", "chipping"},  {"G", "grinding"},
                                           {"M", "machining"}, {"R", "rolling"},
                                           {"H", "hammering"}, {"U", "unspecified"}};
    for (const auto &n : names)
        if (QChar(letter) == QLatin1Char(n[0][0]))
            return QStringLiteral("Finish %1 (%2)").arg(QLatin1String(n[0]), QLatin1String(n[1]));
    return {};
}

// Where each side's marks and texts go: the arrow side below the line and the
// other side above it; under System A the other side stands on the dashed
// line and the arrow side on the continuous line's free side.
struct Layout {
    symbols::Family arrow_marks, other_marks;
    bool arrow_text_above, other_text_above;
    char16_t place, piece;
};

Layout layout(DashedLine dashed) {
    using F = symbols::Family;
    switch (dashed) {
    case DashedLine::above:
        return {F::weld_marks_below,
                F::weld_marks_above_dashed,
                false,
                true,
                glyph(F::weld_places, u"Weld symbol place, dashed line above"),
                glyph(F::weld_places, u"Dashed line piece, above")};
    case DashedLine::below:
        return {F::weld_marks_above,
                F::weld_marks_below_dashed,
                true,
                false,
                glyph(F::weld_places, u"Weld symbol place, dashed line below"),
                glyph(F::weld_places, u"Dashed line piece, below")};
    case DashedLine::none:
        break;
    }
    return {F::weld_marks_below,
            F::weld_marks_above,
            false,
            true,
            glyph(F::weld_places, u"Weld symbol place"),
            0};
}

// A side's weld and the marks standing on it.
QString side_marks(const WeldSideSelection &side, symbols::Family family) {
    QString out;
    const auto mark = [&](const QString &name) {
        if (const char16_t c = name.isEmpty() ? 0 : glyph(family, name))
            out += QChar(c);
    };
    if (const WeldKindName *k = weld_kind(side.kind))
        mark(QString::fromLatin1(k->name));
    mark(QString::fromLatin1(contour_names[std::size_t(side.contour)]));
    mark(finish_name(side.finish));
    return out;
}

bool is_tail(char16_t end) {
    const symbols::Symbol *s = end ? symbols::find(end) : nullptr;
    return s && (s->weld & symbols::weld_class::tail);
}

QString joined(std::initializer_list<QString> parts) {
    QStringList kept;
    for (const QString &p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(u' ');
}

} // namespace

std::span<const WeldKindName> weld_kinds() {
    return kind_names;
}

const WeldKindName *weld_kind(WeldKind kind) {
    for (const WeldKindName &k : kind_names)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

bool WeldSelection::hasSides() const {
    return !arrow_side.empty() || !other_side.empty() || melt_through || backing != Backing::none ||
           spacer || consumable_insert || dashed_line != DashedLine::none;
}

QString leading_dimensions(const WeldSideSelection &side) {
    QString out;
    if (side.prefix)
        out += QChar(side.prefix);
    out += side.size;
    if (!side.throat.isEmpty())
        out += u'(' + side.throat + u')';
    return out;
}

QString trailing_dimensions(const WeldSideSelection &side) {
    const QString angle = side.angle.isEmpty() ? QString() : side.angle + u'°';
    // A count alone (spots, plugs, studs) is printed in parentheses.
    QString length = side.length;
    if (!side.count.isEmpty())
        length = length.isEmpty() ? u'(' + side.count + u')' : side.count + u'×' + length;
    if (!side.pitch.isEmpty())
        length += side.count.isEmpty() ? u'-' + side.pitch : u'(' + side.pitch + u')';
    return joined({side.root, angle, length});
}

QString convert_weld_text(const QString &text, bool above) {
    const auto side = above ? codemap::WeldSide::Above : codemap::WeldSide::Below;
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (const auto glyph = codemap::weld_char(c.unicode(), side))
            out += QChar(*glyph);
    return out;
}

QString convert_dimensions(const QString &text, bool above) {
    const auto side = above ? codemap::WeldSide::Above : codemap::WeldSide::Below;
    QString out;
    for (QChar c : text)
        if (const auto glyph = codemap::dimension_char(c.unicode(), side))
            out += QChar(*glyph);
    return out;
}

QString convert_tail_text(const QString &text) {
    QString out;
    // Words are parted by the font's plain space, which draws no line.
    for (QChar c : text.simplified())
        if (c == u' ')
            out += c;
        else if (const auto glyph = codemap::tail_char(c.unicode()))
            out += QChar(*glyph);
    return out;
}

namespace {

// The weld symbol's place with both sides' welds over it, their dimensions
// before and after, and what stands across the joint.
QString compose_sides(const WeldSelection &sel) {
    using F = symbols::Family;
    const Layout at = layout(sel.dashed_line);
    QString out;
    out += convert_dimensions(leading_dimensions(sel.other_side), at.other_text_above);
    out += convert_dimensions(leading_dimensions(sel.arrow_side), at.arrow_text_above);
    // The dashed line runs a symbol's width further on either side.
    const QString pieces = at.piece ? QString(2, QChar(at.piece)) : QString();
    out += pieces;
    out += QChar(at.place);
    out += side_marks(sel.arrow_side, at.arrow_marks);
    out += side_marks(sel.other_side, at.other_marks);
    // Melt-through, backing and an insert stand opposite the weld: on the
    // arrow side when only the other side is welded.
    const bool opposite_is_arrow =
        sel.arrow_side.kind == WeldKind::none && sel.other_side.kind != WeldKind::none;
    const F opposite = opposite_is_arrow ? at.arrow_marks : at.other_marks;
    const auto mark = [&](F family, const char *name) {
        if (const char16_t c = glyph(family, QString::fromUtf8(name)))
            out += QChar(c);
    };
    if (sel.melt_through)
        mark(opposite, "Melt-through");
    if (sel.backing != Backing::none)
        mark(opposite, backing_names[std::size_t(sel.backing)]);
    if (sel.consumable_insert)
        mark(opposite, "Consumable insert");
    if (sel.spacer)
        mark(F::weld_marks_above, "Spacer"); // centred on the line
    out += pieces;
    out += convert_dimensions(trailing_dimensions(sel.other_side), at.other_text_above);
    out += convert_dimensions(trailing_dimensions(sel.arrow_side), at.arrow_text_above);
    return out;
}

} // namespace

QString compose_weld(const WeldSelection &sel) {
    QString out;
    const auto piece = [&out](char16_t c) {
        if (c != 0)
            out += QChar(c);
    };
    // The tail text stands outside the tail's fork: before a tail on the left.
    const QString tail = convert_tail_text(sel.tail_text);
    const bool tail_left = is_tail(sel.front) && !is_tail(sel.end);
    if (tail_left)
        out += tail;
    piece(sel.front);
    out += convert_weld_text(sel.before_above, true);
    out += convert_weld_text(sel.before_below, false);
    piece(sel.type);
    if (sel.hasSides())
        out += compose_sides(sel);
    out += convert_weld_text(sel.after_above, true);
    out += convert_weld_text(sel.after_below, false);
    piece(sel.end);
    if (!tail_left)
        out += tail;
    return out;
}
