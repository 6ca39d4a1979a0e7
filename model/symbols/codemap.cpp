/*
 * Supplies the pick lists, palette rows and character conversions, each derived from the symbol
 * table on first use and kept in a function-local static. Each pick list is an empty item followed
 * by one-character strings. A conversion is a 256-entry array mapping a typed code unit to the
 * symbol font's glyph for chosen families. Tolerance text is converted into framed glyphs for
 * display, and typed_tolerance maps glyphs back to typed characters.
 */
#include "codemap.h"

#include "symbol_table.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace codemap {

namespace {

QString unit(char16_t c) {
    return QString(QChar(c));
}

// A list's items from the symbol table, after its empty item.
QStringList items(symbols::List which) {
    // The leading empty string is the list's empty item, so the glyphs start at index 1.
    QStringList list{QString()};
    for (char16_t c : symbols::list(which))
        list << unit(c);
    return list;
}

std::vector<PaletteRow> palette(std::initializer_list<symbols::List> rows) {
    std::vector<PaletteRow> page;
    for (symbols::List row : rows)
        page.push_back(symbols::list(row));
    return page;
}

std::vector<Glyph> build_glyphs() {
    std::vector<Glyph> all;
    for (const symbols::Symbol &s : symbols::table())
        all.push_back(
            {s.code, symbols::family_name(s.family), QString::fromUtf8(s.name), s.outline});
    // The glyph list is in code point order whatever order the table holds.
    std::sort(all.begin(), all.end(),
              [](const Glyph &a, const Glyph &b) { return a.code < b.code; });
    return all;
}

} // namespace

const std::vector<Glyph> &glyphs() {
    static const std::vector<Glyph> all = build_glyphs();
    return all;
}

QString meaning(char16_t code) {
    const symbols::Symbol *s = symbols::find(code);
    return s ? QString::fromUtf8(s->name) : QString();
}

const QStringList &symbol_items() {
    static const QStringList list = items(symbols::List::symbol);
    return list;
}

const QStringList &composite_items() {
    static const QStringList list = items(symbols::List::composite);
    return list;
}

const QStringList &condition_items() {
    static const QStringList list = items(symbols::List::condition);
    return list;
}

const QStringList &tolerance_items() {
    // The list shows each preset already converted to framed glyphs, after the usual empty item.
    // tolerance_presets() itself stays as typed text.
    static const QStringList list = [] {
        QStringList l{QString()};
        for (const QString &preset : tolerance_presets())
            l << convert_tolerance(preset);
        return l;
    }();
    return list;
}

const QStringList &tolerance_presets() {
    static const QStringList list{QStringLiteral(".001"), QStringLiteral(".002"),
                                  QStringLiteral(".004"), QStringLiteral(".005"),
                                  QStringLiteral(".010"), QStringLiteral(".015"),
                                  QStringLiteral(".020")};
    return list;
}

const QStringList &datum_items() {
    static const QStringList list = [] {
        QStringList l{QString()};
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            l << unit(c);
        return l;
    }();
    return list;
}

const QStringList &weld_front_items() {
    static const QStringList list = items(symbols::List::weld_front);
    return list;
}

const QStringList &weld_type_items() {
    static const QStringList list = items(symbols::List::weld_type);
    return list;
}

const QStringList &weld_end_items() {
    static const QStringList list = items(symbols::List::weld_end);
    return list;
}

const QStringList &font_size_items() {
    static const QStringList list{QString(),
                                  QStringLiteral("8"),
                                  QStringLiteral("9"),
                                  QStringLiteral("10"),
                                  QStringLiteral("11"),
                                  QStringLiteral("12"),
                                  QStringLiteral("14"),
                                  QStringLiteral("16"),
                                  QStringLiteral("18"),
                                  QStringLiteral("20"),
                                  QStringLiteral("24"),
                                  QStringLiteral("28"),
                                  QStringLiteral("36")};
    return list;
}

const std::vector<PaletteRow> &palette_symbols() {
    static const std::vector<PaletteRow> rows = palette(
        {symbols::List::symbols_row1, symbols::List::symbols_row2, symbols::List::symbols_row3,
         symbols::List::symbols_row4, symbols::List::symbols_row5});
    return rows;
}

const std::vector<PaletteRow> &palette_symbols2() {
    static const std::vector<PaletteRow> rows =
        palette({symbols::List::symbols2_row1, symbols::List::symbols2_row2,
                 symbols::List::symbols2_row3, symbols::List::symbols2_row4});
    return rows;
}

namespace {

// The conversions below are views of the table, made once: a code unit to
// its glyph, or zero where the table has none.
using Conversion = std::array<char16_t, 256>;

Conversion conversion(std::initializer_list<symbols::Family> families,
                      std::optional<symbols::List> only = std::nullopt) {
    // Zero-initialised, so any code unit the chosen symbols do not name maps to zero, the value
    // callers test as none.
    Conversion to{};
    for (const symbols::Symbol &s : symbols::table()) {
        const bool family = std::find(families.begin(), families.end(), s.family) != families.end();
        // Without only, every symbol of the families counts; with it, the symbol also needs a
        // place in that list.
        const bool listed =
            !only || std::any_of(s.places.begin(), s.places.end(),
                                 [&](const symbols::Place &p) { return p.list == *only; });
        if (family && listed)
            for (char16_t c : s.unicode)
                if (c < to.size())
                    to[c] = s.code;
    }
    return to;
}

} // namespace

char16_t tolerance_char(char16_t c) {
    using symbols::Family;
    static const Conversion framed = conversion(
        {Family::framed_digits, Family::framed_number_signs}, symbols::List::tolerance_field);
    // A code unit at or above 256, or one that maps to zero, is returned unchanged.
    return c < framed.size() && framed[c] ? framed[c] : c;
}

QString convert_tolerance(const QString &text) {
    QString out = text;
    for (QChar &ch : out)
        ch = QChar(tolerance_char(ch.unicode()));
    return out;
}

QString typed_tolerance(const QString &field) {
    QString out = field;
    // Any code unit that is a symbol with a place in the tolerance field becomes that symbol's
    // first Unicode character; others stay.
    for (QChar &ch : out)
        if (const symbols::Symbol *s = symbols::find(ch.unicode()))
            if (std::any_of(s->places.begin(), s->places.end(), [](const symbols::Place &p) {
                    return p.list == symbols::List::tolerance_field;
                }))
                ch = QChar(s->unicode.front());
    return out;
}

char16_t framed_datum_letter(char16_t c) {
    static const Conversion framed = conversion({symbols::Family::framed_datum_letters});
    // Unlike tolerance_char there is no plain fallback: a character with no framed datum glyph,
    // including any at or above 256, gives zero.
    return c < framed.size() ? framed[c] : 0;
}

std::optional<char16_t> weld_char(char16_t c, WeldSide side) {
    using symbols::Family;
    // Each side has its own glyph set. weld_space is in both, so a space converts on either side.
    static const Conversion above = conversion({Family::weld_text_above, Family::weld_space});
    static const Conversion below = conversion({Family::weld_text_below, Family::weld_space});
    const Conversion &to = side == WeldSide::Above ? above : below;
    // nullopt rather than the character tells the caller there is no glyph on that side.
    if (c < to.size() && to[c])
        return to[c];
    return std::nullopt;
}

std::optional<char16_t> dimension_char(char16_t c, WeldSide side) {
    using symbols::Family;
    // Accepts what weld_char accepts on that side plus the dimension families' characters. Where
    // two symbols name one character, the later in the table decides.
    static const Conversion above =
        conversion({Family::weld_text_above, Family::weld_dimensions_above, Family::weld_space});
    static const Conversion below =
        conversion({Family::weld_text_below, Family::weld_dimensions_below, Family::weld_space});
    const Conversion &to = side == WeldSide::Above ? above : below;
    if (c < to.size() && to[c])
        return to[c];
    return std::nullopt;
}

std::optional<char16_t> tail_char(char16_t c) {
    // Tail text has a single set, with no above or below side.
    static const Conversion to = conversion({symbols::Family::weld_tail_text});
    if (c < to.size() && to[c])
        return to[c];
    return std::nullopt;
}

} // namespace codemap
