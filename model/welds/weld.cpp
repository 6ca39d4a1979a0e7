#include "weld.h"

#include "codemap.h"
#include "symbol_table.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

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

// The glyph of `family` named `name`; zero when the table has none. The
// table's weld rows are indexed once by family and name (a batch composes
// thousands of welds).
char16_t glyph(symbols::Family family, std::string_view name) {
    static const std::map<std::pair<symbols::Family, std::string_view>, char16_t> by_name = [] {
        std::map<std::pair<symbols::Family, std::string_view>, char16_t> out;
        for (const symbols::Symbol &s : symbols::table())
            if (s.family >= symbols::Family::weld_places)
                out.emplace(std::pair{s.family, std::string_view(s.name)}, s.code);
        return out;
    }();
    const auto found = by_name.find({family, name});
    return found == by_name.end() ? 0 : found->second;
}

const char *finish_name(char16_t letter) {
    static constexpr std::pair<char16_t, const char *> names[] = {
        {u'C', "Finish C (chipping)"},  {u'G', "Finish G (grinding)"},
        {u'M', "Finish M (machining)"}, {u'R', "Finish R (rolling)"},
        {u'H', "Finish H (hammering)"}, {u'U', "Finish U (unspecified)"}};
    for (const auto &[l, name] : names)
        if (l == letter)
            return name;
    return "";
}

// Where each side's marks and texts go: the arrow side below the line and the
// other side above it; under System A the other side stands on the dashed
// line and the arrow side on the continuous line's free side.
struct Layout {
    symbols::Family arrow_marks, other_marks;
    bool arrow_text_above, other_text_above;
    char16_t place, piece;
};

Layout make_layout(DashedLine dashed) {
    using F = symbols::Family;
    switch (dashed) {
    case DashedLine::above:
        return {F::weld_marks_below,
                F::weld_marks_above_dashed,
                false,
                true,
                glyph(F::weld_places, "Weld symbol place, dashed line above"),
                glyph(F::weld_places, "Dashed line piece, above")};
    case DashedLine::below:
        return {F::weld_marks_above,
                F::weld_marks_below_dashed,
                true,
                false,
                glyph(F::weld_places, "Weld symbol place, dashed line below"),
                glyph(F::weld_places, "Dashed line piece, below")};
    case DashedLine::none:
        break;
    }
    return {F::weld_marks_below,
            F::weld_marks_above,
            false,
            true,
            glyph(F::weld_places, "Weld symbol place"),
            0};
}

const Layout &layout(DashedLine dashed) {
    static const Layout layouts[] = {make_layout(DashedLine::none), make_layout(DashedLine::above),
                                     make_layout(DashedLine::below)};
    return layouts[std::size_t(dashed)];
}

// A side's weld and the marks standing on it.
QString side_marks(const WeldSideSelection &side, symbols::Family family) {
    QString out;
    const auto mark = [&](std::string_view name) {
        if (const char16_t c = name.empty() ? 0 : glyph(family, name))
            out += QChar(c);
    };
    // A seam on a side has two lines through its circle, as both standards
    // draw it; the older glyph with one line stays for lines stored with it.
    if (side.kind == WeldKind::seam)
        mark("Seam weld, two lines");
    else if (const WeldKindName *k = weld_kind(side.kind))
        mark(k->name);
    mark(contour_names[std::size_t(side.contour)]);
    mark(finish_name(side.finish));
    return out;
}

bool is_tail(char16_t end) {
    const symbols::Symbol *s = end ? symbols::find(end) : nullptr;
    return s && (s->weld & symbols::weld_class::tail);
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

// Where a side's dimensions stand, as both standards print them: size and
// throat left of the side's symbol, length and pitch right of it, the root
// opening inside it and the groove angle (and a count) beyond it, away from
// the line. Positions count half cells from the symbol's left edge; the
// symbol spans eight.
enum class Row : std::uint8_t { beside, inside, beyond };
constexpr int symbol_halves = 8;

struct Placed {
    int half; // where the text starts
    Row row;
    bool above;  // above the line (the other side under System B)
    bool dashed; // the side's symbol stands on the dashed line
    QString text;
};

// Widths as the font draws them (symbol_font/sorvikfont/families/weld_placed.py):
// beside the line two cells a character, the narrow ones one, the wide three;
// inside and beyond the symbol, in smaller figures, one cell, the narrow ones
// half a cell.
bool narrow(QChar c) {
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u'(':
    case u')':
    case u'°':
        return true;
    default:
        return false;
    }
}
int halves(QChar c, Row row) {
    if (row != Row::beside)
        return narrow(c) ? 1 : 2;
    return narrow(c) ? 2 : c == u'm' || c == u'w' ? 6 : 4;
}
int width(const QString &text, Row row) {
    int w = 0;
    for (QChar c : text)
        w += halves(c, row);
    return w;
}

// The glyphs of the placed characters: for each row, side of the line, line
// (plain or dashed) and variant (half a step back or not), the glyph of each
// character, read once from the rows' names ("\"6\" beyond the symbol, below
// the line, half a step back").
using PlacedRow = std::array<char16_t, 256>;
constexpr int row_variant(Row row, bool above, bool dashed, bool back) {
    return ((int(row) * 2 + int(above)) * 2 + int(dashed)) * 2 + int(back);
}
const std::array<PlacedRow, 24> &placed_glyphs() {
    static const std::array<PlacedRow, 24> table = [] {
        std::array<PlacedRow, 24> out{};
        for (const symbols::Symbol &s : symbols::table()) {
            if (s.family != symbols::Family::weld_dimensions_placed || s.unicode.size() != 1 ||
                s.unicode[0] >= 256)
                continue;
            const std::string_view name(s.name);
            const std::size_t close = name.find("\" ", 1); // after the character's quotes
            if (close == std::string_view::npos)
                continue;
            const std::string_view rest = name.substr(close + 2);
            const Row row = rest.starts_with("beside")   ? Row::beside
                            : rest.starts_with("inside") ? Row::inside
                                                         : Row::beyond;
            const bool above = rest.find(", above ") != std::string_view::npos;
            const bool dashed = rest.find("a dashed line") != std::string_view::npos;
            const bool back = rest.ends_with("half a step back");
            out[std::size_t(row_variant(row, above, dashed, back))][s.unicode[0]] = s.code;
        }
        return out;
    }();
    return table;
}

// The glyph of one placed character; `back` for the variant drawn half a
// cell before its origin.
char16_t placed_glyph(QChar c, const Placed &p, bool back) {
    if (c.unicode() >= 256)
        return 0;
    return placed_glyphs()[std::size_t(row_variant(p.row, p.above, p.dashed, back))][c.unicode()];
}

// The length and pitch right of the symbol: "50-100", ISO's "3×50(100)"; a
// pitch alone (spots, plugs, studs) plain.
QString right_of_symbol(const WeldSideSelection &side) {
    if (!side.count.isEmpty() && !side.length.isEmpty())
        return side.count + u'×' + side.length +
               (side.pitch.isEmpty() ? QString() : u'(' + side.pitch + u')');
    if (!side.length.isEmpty() && !side.pitch.isEmpty())
        return side.length + u'-' + side.pitch;
    return side.length.isEmpty() ? side.pitch : side.length;
}

// Beyond the symbol: the groove (or countersink) angle, and a count of
// spots, plugs or studs in parentheses.
QString beyond_symbol(const WeldSideSelection &side) {
    QStringList parts;
    if (!side.angle.isEmpty())
        parts << side.angle + u'°';
    if (!side.count.isEmpty() && side.length.isEmpty())
        parts << u'(' + side.count + u')';
    return parts.join(u' ');
}

void place_side(const WeldSideSelection &side, bool above, bool dashed, std::vector<Placed> &out) {
    const auto add = [&](int half, Row row, const QString &text) {
        if (!text.isEmpty())
            out.push_back({half, row, above, dashed, text});
    };
    const SideDimensions d = side_dimensions(side);
    add(-width(d.left, Row::beside), Row::beside, d.left);
    add(symbol_halves, Row::beside, d.right);
    const auto centred = [&](Row row, const QString &text) {
        add((symbol_halves - width(text, row)) / 2, row, text);
    };
    centred(Row::inside, d.inside);
    centred(Row::beyond, d.beyond);
}

int floor_half(int half) { // the cell a half cell lies in, rounding down
    return half >= 0 ? half / 2 : -((-half + 1) / 2);
}

// Both sides' welds and what stands across the joint, over a walk along the
// line in steps of one cell: each character is put down where it starts,
// the marks where the symbol ends.
QString compose_sides(const WeldSelection &sel) {
    using F = symbols::Family;
    const Layout at = layout(sel.dashed_line);
    const bool system_a = sel.dashed_line != DashedLine::none;
    std::vector<Placed> placed;
    place_side(sel.other_side, at.other_text_above, system_a, placed);
    place_side(sel.arrow_side, at.arrow_text_above, false, placed);

    QString marks;
    marks += side_marks(sel.arrow_side, at.arrow_marks);
    marks += side_marks(sel.other_side, at.other_marks);
    // Melt-through, backing and an insert stand opposite the weld: on the
    // arrow side when only the other side is welded.
    const bool opposite_is_arrow =
        sel.arrow_side.kind == WeldKind::none && sel.other_side.kind != WeldKind::none;
    const F opposite = opposite_is_arrow ? at.arrow_marks : at.other_marks;
    const auto mark = [&](F family, const char *name) {
        if (const char16_t c = glyph(family, name))
            marks += QChar(c);
    };
    if (sel.melt_through)
        mark(opposite, "Melt-through");
    if (sel.backing != Backing::none)
        mark(opposite, backing_names[std::size_t(sel.backing)]);
    if (sel.consumable_insert)
        mark(opposite, "Consumable insert");
    if (sel.spacer)
        mark(F::weld_marks_above, "Spacer"); // centred on the line

    // Each character at the cell it starts in, in the order walked.
    struct Put {
        int cell;
        char16_t glyph;
    };
    std::vector<Put> puts;
    // The dashed line runs half a symbol further on either side.
    int first = system_a ? -2 : 0, last = symbol_halves / 2 + (system_a ? 2 : 0);
    for (const Placed &p : placed) {
        int half = p.half;
        for (QChar c : p.text) {
            const int cell = floor_half(half + 1); // the cell at or after it
            if (const char16_t g = placed_glyph(c, p, half % 2 != 0))
                puts.push_back({cell, g});
            half += halves(c, p.row);
        }
        first = std::min(first, floor_half(p.half));
        last = std::max(last, floor_half(half + 1));
    }
    std::stable_sort(puts.begin(), puts.end(),
                     [](const Put &a, const Put &b) { return a.cell < b.cell; });

    // Steps of one, two or four cells (the place itself), each as long as
    // the next character or the symbol's end allows: fewer glyphs to draw.
    const char16_t one =
        at.piece ? at.piece : glyph(F::weld_dimensions_placed, "Step along the line");
    const char16_t two =
        at.piece ? 0 : glyph(F::weld_dimensions_placed, "Two steps along the line");
    QString out;
    auto next = puts.begin();
    for (int cell = first;;) {
        for (; next != puts.end() && next->cell == cell; ++next)
            out += QChar(next->glyph);
        if (cell == symbol_halves / 2)
            out += marks;
        if (cell >= last)
            break;
        int stop = last; // the next cell where something is put down
        if (next != puts.end())
            stop = std::min(stop, next->cell);
        if (cell < symbol_halves / 2)
            stop = std::min(stop, symbol_halves / 2);
        const int room = stop - cell;
        if (room >= 4 && at.place) {
            out += QChar(at.place);
            cell += 4;
        } else if (room >= 2 && two) {
            out += QChar(two);
            cell += 2;
        } else {
            out += QChar(one);
            cell += 1;
        }
    }
    return out;
}

} // namespace

SideDimensions side_dimensions(const WeldSideSelection &side) {
    QString left;
    if (side.prefix)
        left += QChar(side.prefix);
    left += side.size;
    if (!side.throat.isEmpty())
        left += u'(' + side.throat + u')';
    return {left, side.root, beyond_symbol(side), right_of_symbol(side)};
}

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
