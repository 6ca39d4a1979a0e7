/*
 * Turns a frame model into the framed-font strings of a feature control frame, and builds that
 * model from the builder's selections. The entry table gives each tolerance-cell entry its
 * text-form word, pipe text, standards, value kind and name, and is indexed by `Entry`. `framed()`
 * maps each typed character to the glyph that draws it. `compose_cell` and `compose_datum` use it
 * to build compartments, which `compose()` joins with dividers and end pieces, one line per
 * segment. `from_callout` goes the other way, turning an upper and an optional lower selection
 * into one or two segments.
 */
#include "tolerance_frame.h"

#include "characteristics.h"
#include "codemap.h"

#include <algorithm>

namespace frame_model {
namespace {

using T = Takes;

// The entries in printed order. ASME's words are its circled letters; ISO's
// are the capitals its figures print.
constexpr EntryInfo entry_table[] = {
    {Entry::combined_zone, "CZ", u"CZ", iso, T::nothing, "combined zone"},
    {Entry::separate_zones, "SZ", u"SZ", iso, T::nothing, "separate zones"},
    {Entry::simultaneous, "SIM", u"SIM", iso, T::nothing, "simultaneous requirement"},
    {Entry::unequal_zone, "UZ", u"UZ", iso, T::signed_value, "specified offset zone"},
    {Entry::offset_zone, "OZ", u"OZ", iso, T::nothing, "unspecified offset zone"},
    {Entry::united_feature, "UF", u"UF", iso, T::nothing, "united feature"},
    {Entry::minor_diameter, "LD", u"LD", iso, T::nothing, "minor diameter"},
    {Entry::major_diameter, "MD", u"MD", iso, T::nothing, "major diameter"},
    {Entry::pitch_diameter, "PD", u"PD", iso, T::nothing, "pitch diameter"},
    {Entry::any_cross_section, "ACS", u"ACS", iso, T::nothing, "any cross-section"},
    {Entry::any_longitudinal_section, "ALS", u"ALS", iso, T::nothing, "any longitudinal section"},
    {Entry::line_element, "LE", u"LE", iso, T::nothing, "line element"},
    {Entry::unequally_disposed, "U", u"\u24CA", asme, T::value, "unequally disposed"},
    {Entry::maximum_material, "M", u"\u24C2", both, T::nothing, "maximum material condition"},
    {Entry::least_material, "L", u"\u24C1", both, T::nothing, "least material condition"},
    {Entry::regardless_of_size, "S", u"\u24C8", asme, T::nothing, "regardless of feature size"},
    {Entry::projected_zone, "P", u"\u24C5", both, T::height, "projected tolerance zone"},
    {Entry::free_state, "F", u"\u24BB", both, T::nothing, "free state"},
    {Entry::tangent_plane, "T", u"\u24C9", both, T::nothing, "tangent plane"},
    {Entry::statistical, "ST", u"\u27E8ST\u27E9", asme, T::nothing, "statistical tolerance"},
    {Entry::dynamic_profile, "DYN", u"\u25B3", asme, T::nothing, "dynamic profile"},
    {Entry::continuous_feature, "CF", u"CF", both, T::nothing, "continuous feature"},
    {Entry::independency, "I", u"\u24BE", asme, T::nothing, "independency"},
    {Entry::envelope, "E", u"\u24BA", iso, T::nothing, "envelope requirement"},
};
// Rows must sit in `Entry`'s order because `info()` indexes the table by the enum's value; this
// check only confirms that the row count reaches the last enumerator.
static_assert(std::size(entry_table) == std::size_t(Entry::envelope) + 1);

// Fixed code points that `framed()` and the compose functions emit directly for these signs,
// without looking them up in a symbol family.
constexpr char16_t framed_minus = 0x00FA;
constexpr char16_t framed_plus = 0x03CD;
constexpr char16_t framed_square = 0x0405;
constexpr char16_t framed_open_bracket = 0x0401;
constexpr char16_t framed_close_bracket = 0x0402;
constexpr char16_t framed_translation = 0x03CA;
constexpr char16_t framed_statistical = 0x201E;
constexpr char16_t between_arrow = 0xE00D;
constexpr char16_t all_over_sign = 0xE00C;
constexpr char16_t all_around_sign = 0x2030;

// A character of a cell as the framed glyph that draws it.
char16_t framed(char16_t c) {
    // Digits and the decimal point go through the tolerance digit map. Capitals and the lowercase
    // u–z, as used inside degree-of-freedom brackets like "[u,v]", go to the framed datum letters.
    if ((c >= u'0' && c <= u'9') || c == u'.')
        return codemap::tolerance_char(c);
    if ((c >= u'A' && c <= u'Z') || (c >= u'u' && c <= u'z'))
        return codemap::framed_datum_letter(c);
    switch (c) {
    case u'-':
        return framed_minus;
    case u'+':
        return framed_plus;
    case u'\u2300':
        return codemap::framed_diameter;
    case u'\u25A1':
        return framed_square;
    case u'[':
        return framed_open_bracket;
    case u']':
        return framed_close_bracket;
    case u'\u25B7':
        return framed_translation;
    default:
        break;
    }
    // The three families are searched in this order and the first match wins. A character found in
    // none of them passes through unchanged at the end.
    for (symbols::Family f :
         {symbols::Family::framed_modifiers, symbols::Family::framed_number_signs,
          symbols::Family::other_framed_signs})
        if (const symbols::Symbol *s = symbols::by_unicode(f, c))
            return s->code;
    return c;
}

QString framed(std::u16string_view text) {
    QString out;
    for (char16_t c : text)
        out += QChar(framed(c));
    return out;
}
QString framed(const QString &text) {
    // Views the QString's UTF-16 buffer in place. The view lives only for the call, so nothing
    // outlives `text`.
    return framed(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                      std::size_t(text.size())));
}

// True for word entries such as "CZ" or "ACS". Circled signs like Ⓜ start outside A–Z, so they
// attach to the value with no gap.
bool is_letters(std::u16string_view pipe) {
    return !pipe.empty() && pipe[0] >= u'A' && pipe[0] <= u'Z';
}

// Builds a cell as an optional S, the diameter sign, the value, "/" with an optional square and
// the unit length, then each entry in stored order. For example, `diameter`, ".005", MMC gives
// ⌀.005Ⓜ in framed glyphs.
QString compose_cell(const ToleranceCell &cell) {
    QString out;
    if (cell.shape == ZoneShape::spherical_diameter)
        out += framed(u"S");
    if (cell.shape != ZoneShape::none)
        out += QChar(codemap::framed_diameter);
    out += framed(cell.value);
    if (!cell.unit_length.isEmpty()) {
        out += framed(u"/");
        if (cell.unit_area)
            out += QChar(framed_square);
        out += framed(cell.unit_length);
    }
    for (const CellEntry &e : cell.entries) {
        const EntryInfo &i = info(e.entry);
        // Statistical uses its single framed glyph rather than framing the three characters of its
        // "⟨ST⟩" pipe text.
        if (e.entry == Entry::statistical) {
            out += QChar(framed_statistical);
            continue;
        }
        // A framed space keeps a word entry from running into the value. For example, "0.1" with
        // CZ composes as "0.1 CZ".
        if (is_letters(i.pipe))
            out += framed(u" ");
        out += framed(i.pipe);
        out += framed(e.value);
        // The second value follows after a framed dash, as in Ⓟ25-10 for a projected height of 25
        // with an offset of 10.
        if (!e.second.isEmpty())
            out += framed(u"-") + framed(e.second);
    }
    return out;
}

// Letters of a common datum are joined by framed dashes ("A-B"). Each letter carries its own
// circled condition, translation sign and bracketed text.
QString compose_datum(const DatumCell &cell) {
    QString out;
    for (const DatumLetter &d : cell.letters) {
        if (!out.isEmpty())
            out += framed(u"-");
        out += framed(d.letter);
        if (d.condition == DatumCondition::maximum)
            out += framed(u"\u24C2");
        else if (d.condition == DatumCondition::least)
            out += framed(u"\u24C1");
        else if (d.condition == DatumCondition::regardless)
            out += framed(u"\u24C8");
        if (d.translation)
            out += QChar(framed_translation);
        if (!d.brackets.isEmpty())
            out += framed(u"[") + framed(d.brackets) + framed(u"]");
    }
    return out;
}

// Linear search over the characteristics. It returns null when no characteristic has this kind,
// and callers then omit the characteristic cell or composite symbol.
const codemap::Characteristic *by_kind(symbols::Kind kind) {
    for (const codemap::Characteristic &c : codemap::characteristics())
        if (c.kind == kind)
            return &c;
    return nullptr;
}

// Only the listed modifier kinds map to their own entries. Every other kind, including
// `maximum_material` itself, falls through to `maximum_material`.
Entry entry_of(symbols::Kind modifier) {
    switch (modifier) {
    case symbols::Kind::least_material:
        return Entry::least_material;
    case symbols::Kind::regardless_of_size:
        return Entry::regardless_of_size;
    case symbols::Kind::tangent_plane:
        return Entry::tangent_plane;
    case symbols::Kind::free_state:
        return Entry::free_state;
    case symbols::Kind::projected_zone:
        return Entry::projected_zone;
    case symbols::Kind::unequally_disposed:
        return Entry::unequally_disposed;
    default:
        return Entry::maximum_material;
    }
}

// Selections can only produce a plain diameter zone, never a spherical one. The material condition
// becomes a single entry with empty value fields.
Segment from_selection(const FrameSelection &sel) {
    Segment s;
    if (const codemap::Characteristic *c = codemap::characteristic(sel.symbol))
        s.characteristic = c->kind;
    s.tolerance.shape = sel.dia ? ZoneShape::diameter : ZoneShape::none;
    s.tolerance.value = sel.tolerance.trimmed();
    if (const codemap::Modifier *m = codemap::modifier(sel.condition))
        s.tolerance.entries.push_back({entry_of(m->kind), {}, {}});
    for (const FrameSelection::Datum &d : sel.datums) {
        // A zero letter marks an unused datum slot and is skipped. Each filled slot becomes its
        // own cell holding exactly one letter, so selections never form common datums.
        if (d.letter == 0)
            continue;
        DatumLetter letter;
        letter.letter = d.letter;
        // A datum modifier other than MMC, LMC or RFS leaves the condition at `none`.
        if (const codemap::Modifier *m = codemap::modifier(d.modifier)) {
            if (m->kind == symbols::Kind::maximum_material)
                letter.condition = DatumCondition::maximum;
            else if (m->kind == symbols::Kind::least_material)
                letter.condition = DatumCondition::least;
            else if (m->kind == symbols::Kind::regardless_of_size)
                letter.condition = DatumCondition::regardless;
        }
        s.datums.push_back({{letter}});
    }
    return s;
}

// A segment is empty when it has no characteristic, no datums, and a tolerance cell equal to a
// default one, with no value, shape, unit or entries.
bool empty(const Segment &s) {
    return s.characteristic == symbols::Kind::none && s.tolerance == ToleranceCell{} &&
           s.datums.empty();
}

} // namespace

std::span<const EntryInfo> entries() {
    return entry_table;
}

const EntryInfo &info(Entry entry) {
    return entry_table[std::size_t(entry)];
}

bool ToleranceCell::has(Entry e) const {
    return find(e) != nullptr;
}

const CellEntry *ToleranceCell::find(Entry e) const {
    for (const CellEntry &c : entries)
        if (c.entry == e)
            return &c;
    return nullptr;
}

// In a composite frame every segment answers with the first segment's characteristic, whatever
// index is asked. Otherwise an index past the end gives `none`.
symbols::Kind characteristic(const Frame &frame, std::size_t segment) {
    if (frame.composite && !frame.segments.empty())
        return frame.segments.front().characteristic;
    return segment < frame.segments.size() ? frame.segments[segment].characteristic
                                           : symbols::Kind::none;
}

// The upper selection always yields the first segment, and a non-composite callout stops there.
Frame from_callout(const FrameCallout &callout) {
    Frame f;
    f.segments.push_back(from_selection(callout.upper));
    if (!callout.composite)
        return f;
    const Segment lower = from_selection(callout.lower);
    // With a composite symbol, the lower segment is kept even if empty, and the upper's
    // characteristic becomes the composite's. Without one, the lower stands as a separate stacked
    // frame and is dropped when empty.
    if (callout.composite_symbol != 0) {
        f.composite = true;
        f.segments.front().characteristic = codemap::characteristic(callout.composite_symbol)->kind;
        f.segments.push_back(lower);
    } else if (!empty(lower)) {
        f.segments.push_back(lower);
    }
    return f;
}

// One line is produced per segment, even an empty one, so `lines[n]` always matches `segments[n]`.
Lines compose(const Frame &frame) {
    Lines out;
    for (std::size_t n = 0; n < frame.segments.size(); ++n) {
        const Segment &s = frame.segments[n];
        std::vector<QString> cells;
        // Composite lines leave the characteristic out; it is given once through
        // `composite_symbol` below.
        if (!frame.composite)
            if (const codemap::Characteristic *c = by_kind(s.characteristic))
                cells.push_back(QString(QChar(c->framed)));
        const QString tolerance = compose_cell(s.tolerance);
        if (!tolerance.isEmpty())
            cells.push_back(tolerance);
        for (const DatumCell &d : s.datums)
            cells.push_back(compose_datum(d));
        QString line;
        for (const QString &c : cells)
            line += (line.isEmpty() ? QString() : QString(QChar(codemap::compartment_divider))) + c;
        // End pieces are added only around a non-empty line, so an empty segment yields an empty
        // string.
        if (!line.isEmpty())
            line = QChar(codemap::frame_left_end) + line + QChar(codemap::frame_right_end);
        out.lines.push_back(line);
    }
    if (frame.composite && !frame.segments.empty())
        if (const codemap::Characteristic *c = by_kind(frame.segments.front().characteristic))
            out.composite_symbol = c->composite;
    // A count of 4 gives "4X" above the frame.
    if (frame.beside.count > 0)
        out.above = QStringLiteral("%1X").arg(frame.beside.count);
    // The between note is written only when its first letter is set; `between_to` is not checked.
    if (!frame.beside.between_from.isEmpty())
        out.below = frame.beside.between_from + QChar(between_arrow) + frame.beside.between_to;
    // When both flags are set, all-over takes precedence and all-around is not shown.
    if (frame.beside.all_over)
        out.before = QChar(all_over_sign);
    else if (frame.beside.all_around)
        out.before = QChar(all_around_sign);
    return out;
}

} // namespace frame_model
