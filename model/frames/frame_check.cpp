/*
 * Checks a feature control frame against table-driven drafting rules and returns the findings
 * sorted by severity. The input is either the builder's selections or the frame model. Both are
 * first reduced to one Line per segment, holding the characteristic, the zone sign, the tolerance
 * as text and as a number, modifiers as bit sets and the datum letters. The model path also keeps
 * pointers to its frame and segment, so the entry rules can look at what the builder cannot hold.
 * Each segment then runs through the line rules and the entry rules. In a composite frame, each
 * lower segment is also paired with the one above it for the composite rules.
 */
#include "frame_check.h"

#include "characteristics.h"
#include "rule_table.h"
#include "symbol_table.h"

#include <array>
#include <cmath>
#include <optional>

namespace check {
namespace {

using namespace rule_table;

using symbols::Kind;

// The rules' view of a glyph: its characteristic, from the symbol table.
Kind kind_of(char16_t code) {
    // A glyph missing from the table, or one that is not a characteristic, reads as Kind::none,
    // which keeps every rule that tests the characteristic quiet, value.missing included.
    const symbols::Symbol *s = symbols::find(code);
    return s && symbols::is_characteristic(s->kind) ? s->kind : Kind::none;
}

// The circled modifiers, as bits in the table's order M L S T F P U.
enum Modifier : unsigned { M = 1, L = 2, S = 4, T = 8, F = 16, P = 32, U = 64 };

unsigned modifier_of(char16_t code) {
    const codemap::Modifier *m = codemap::modifier(code);
    // The bit is the modifier kind's offset from Kind::maximum_material, so maximum material gives
    // 1 (M) and each later kind one bit higher; a glyph that is not a modifier gives 0.
    return m ? 1u << (int(m->kind) - int(Kind::maximum_material)) : 0;
}

// One segment of a frame, as the rules look at it.
struct Line {
    Kind kind = Kind::none;
    bool dia = false;
    QString value;                // the tolerance as typed: digits and "."
    std::optional<double> number; // the value, when it reads as a number
    unsigned condition = 0;       // modifier after the tolerance
    QString letters;              // datum letters present, in compartment order
    // One set of modifier bits per datum slot; read_line fills them by the letter's position among
    // the letters present, read_segment by datum compartment.
    std::array<unsigned, 3> datum_modifiers{};
    bool datum_gap = false; // a datum after an empty compartment
    bool lower = false;     // the lower segment of a composite frame
    bool empty = true;      // nothing chosen in the line itself (a shared symbol aside)
    // A segment of the frame model, with what the builder's frames cannot hold.
    const frame_model::Frame *frame = nullptr;
    const frame_model::Segment *segment = nullptr;
    bool unit_looser = false; // a per-unit value over the total of a segment above
};

// A builder line never gets a frame or segment, so every rule that looks into the model stays
// quiet for it.
Line read_line(const FrameSelection &sel, char16_t composite_symbol, bool lower) {
    Line l;
    // A lower line of a composite usually has no symbol of its own and takes the shared one; its
    // own symbol wins when present.
    l.kind = kind_of(sel.symbol ? sel.symbol : composite_symbol);
    l.dia = sel.dia;
    l.value = sel.tolerance.trimmed();
    QString number = l.value;
    // A decimal comma reads as a point, so "0,05" gives 0.05; text that does not read, or reads as
    // infinite or NaN, leaves number empty while value keeps the text.
    number.replace(u',', u'.');
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (ok && std::isfinite(v))
        l.number = v;
    l.condition = modifier_of(sel.condition);
    bool seen_gap = false;
    // Letters are packed without gaps: A, none, B gives letters "AB" and datum_gap true, with B's
    // modifier in slot 1.
    for (int n = 0; n < 3; ++n) {
        const FrameSelection::Datum &d = sel.datums[n];
        if (d.letter == 0) {
            seen_gap = true;
            continue;
        }
        l.datum_gap = l.datum_gap || seen_gap;
        l.letters += QChar(d.letter);
        l.datum_modifiers[l.letters.size() - 1] = modifier_of(d.modifier);
    }
    l.lower = lower;
    // The shared composite symbol is left out here, so a lower line with nothing of its own stays
    // empty and is not checked.
    l.empty = sel.symbol == 0 && !sel.dia && l.value.isEmpty() && sel.condition == 0 &&
              l.letters.isEmpty();
    return l;
}

bool any_of(Kind k, std::initializer_list<Kind> kinds) {
    for (Kind x : kinds)
        if (x == k)
            return true;
    return false;
}
bool form(Kind k) {
    return any_of(k, {Kind::flatness, Kind::straightness, Kind::circularity, Kind::cylindricity});
}
bool orientation(Kind k) {
    return any_of(k, {Kind::perpendicularity, Kind::parallelism, Kind::angularity});
}
bool profile(Kind k) {
    return any_of(k, {Kind::line_profile, Kind::surface_profile});
}
bool runout(Kind k) {
    return any_of(k, {Kind::circular_runout, Kind::total_runout});
}
bool median_only(Kind k) { // characteristics that control a surface, never a derived median
    return any_of(k,
                  {Kind::circularity, Kind::cylindricity, Kind::concentricity, Kind::symmetry}) ||
           profile(k) || runout(k);
}
unsigned datum_modifiers(const Line &l) {
    return l.datum_modifiers[0] | l.datum_modifiers[1] | l.datum_modifiers[2];
}
bool repeated_letter(const Line &l) {
    // Each letter is searched for again only after its own position, so "ABA" finds the second A.
    for (qsizetype i = 0; i < l.letters.size(); ++i)
        if (l.letters.indexOf(l.letters[i], i + 1) >= 0)
            return true;
    return false;
}
bool zero(const Line &l) {
    // A value that does not read as a number is never zero, so condition.zero stays quiet for it.
    return l.number && *l.number == 0.0;
}
// These two tell inch style from millimetre style for standard.number-style; a comma counts like a
// point.
bool leading_zero(const QString &value) {
    return value.startsWith(u"0.") || value.startsWith(u"0,");
}
bool bare_point(const QString &value) {
    return value.startsWith(u'.') || value.startsWith(u',');
}

// Whether a model segment's entry carries its value (Ⓟ's height, Ⓤ's amount).
bool entry_value(const Line &l, frame_model::Entry e) {
    // Builder lines carry no segment, so this is false for them, and modifier.projected-height and
    // modifier.unequal-value fire whenever such a line holds Ⓟ or Ⓤ.
    const frame_model::CellEntry *c = l.segment ? l.segment->tolerance.find(e) : nullptr;
    return c && !c->value.isEmpty();
}

// Each row gives an id, a severity under each standard, a predicate on one line, the message and
// its source. The first severity column is ASME Y14.5's and the second ISO's, as the standard rows
// bear out: standard.asme-unequal, about an ASME sign, is Off first and Warning second.
const Rule<Line> line_rules[] = {
    {"value.missing", Error, Error,
     [](const Line &l) { return l.kind != Kind::none && l.value.isEmpty(); },
     "The frame has a characteristic but no tolerance value.", "ASME Y14.5, ISO 1101: frame"},
    {"datum.form", Error, Error, [](const Line &l) { return form(l.kind) && !l.letters.isEmpty(); },
     "Form tolerances (flatness, straightness, circularity, cylindricity) take no datum.",
     "ASME Y14.5, ISO 1101: form tolerances"},
    {"datum.required", Error, Error,
     [](const Line &l) {
         // Lower segments are exempt here and in datum.position; their datums are compared with
         // the upper segment's by composite.datums instead.
         return !l.lower && l.letters.isEmpty() &&
                (orientation(l.kind) || runout(l.kind) ||
                 any_of(l.kind, {Kind::concentricity, Kind::symmetry}));
     },
     "Orientation, runout, concentricity and symmetry need at least one datum.",
     "ASME Y14.5, ISO 1101: related features"},
    {"datum.position", Warning, Warning,
     [](const Line &l) { return !l.lower && l.kind == Kind::position && l.letters.isEmpty(); },
     "Position without a datum is valid only in special cases (a pattern located to itself).",
     "ASME Y14.5: position"},
    {"datum.repeated", Error, Error, repeated_letter, "A datum letter appears twice in the frame.",
     "ASME Y14.5, ISO 5459: datum reference frame"},
    {"datum.letter", Error, Error,
     [](const Line &l) {
         return l.letters.contains(u'I') || l.letters.contains(u'O') || l.letters.contains(u'Q');
     },
     "I, O and Q are not used as datum letters.", "ASME Y14.5: datum feature identifiers"},
    {"datum.order", Warning, Warning, [](const Line &l) { return l.datum_gap; },
     "A secondary or tertiary datum stands without the one before it.",
     "ASME Y14.5, ISO 5459: order of precedence"},
    {"datum.modifier", Error, Error,
     [](const Line &l) { return (datum_modifiers(l) & (T | F | P | U)) != 0; },
     "Tangent plane, free state, projected zone and unequally disposed are not datum modifiers.",
     "ASME Y14.5: datum feature modifiers"},
    {"datum.material-condition", Warning, Warning,
     [](const Line &l) {
         // The datum slots are ORed together, so Ⓜ or Ⓛ on any one datum counts.
         return (datum_modifiers(l) & (M | L)) &&
                (runout(l.kind) || any_of(l.kind, {Kind::concentricity, Kind::symmetry}));
     },
     "Runout, concentricity and symmetry take their datums regardless of feature size: "
     "Ⓜ or Ⓛ on a datum is not expected.",
     "ASME Y14.5: runout, concentricity, symmetry"},
    {"zone.diameter", Error, Error,
     [](const Line &l) {
         return l.dia && (any_of(l.kind, {Kind::flatness, Kind::circularity, Kind::cylindricity,
                                          Kind::symmetry}) ||
                          profile(l.kind) || runout(l.kind));
     },
     "This characteristic has no cylindrical tolerance zone: leave out the diameter sign.",
     "ASME Y14.5, ISO 1101: tolerance zones"},
    {"zone.straightness", Note, Note,
     [](const Line &l) { return l.dia && l.kind == Kind::straightness; },
     "Straightness with ⌀ controls the derived median line: place the frame with the size "
     "dimension.",
     "ASME Y14.5: straightness of a derived median line"},
    {"condition.not-allowed", Error, Error,
     [](const Line &l) { return (l.condition & (M | L)) && median_only(l.kind); },
     "Ⓜ and Ⓛ do not apply to this characteristic, which controls a surface.",
     "ASME Y14.5, ISO 2692: material condition modifiers"},
    {"condition.derived", Warning, Warning,
     [](const Line &l) {
         return (l.condition & (M | L)) &&
                (l.kind == Kind::flatness || (l.kind == Kind::straightness && !l.dia));
     },
     "Ⓜ or Ⓛ applies to a derived median plane or line only: check that the frame goes with a "
     "size dimension.",
     "ASME Y14.5: derived median plane and line"},
    {"condition.rfs", Warning, Error,
     [](const Line &l) { return ((l.condition | datum_modifiers(l)) & S) != 0; },
     "Ⓢ is not needed: regardless of feature size is the default (since ASME Y14.5M-1994; ISO "
     "does not use Ⓢ).",
     "ASME Y14.5 rule 2; ISO 1101"},
    {"condition.zero", Error, Error,
     [](const Line &l) { return zero(l) && !(l.condition & (M | L)); },
     "A zero tolerance needs Ⓜ or Ⓛ after it.", "ASME Y14.5: zero tolerance at MMC/LMC"},
    {"modifier.projected", Error, Error,
     [](const Line &l) {
         return (l.condition & P) && !(l.kind == Kind::position || orientation(l.kind));
     },
     "A projected tolerance zone Ⓟ goes only with position or an orientation tolerance.",
     "ASME Y14.5, ISO 1101: projected tolerance zone"},
    {"modifier.projected-height", Warning, Warning,
     [](const Line &l) {
         return (l.condition & P) && !entry_value(l, frame_model::Entry::projected_zone);
     },
     "Write the projected height after Ⓟ.", "ASME Y14.5, ISO 1101: projected tolerance zone"},
    {"modifier.unequal", Error, Error,
     [](const Line &l) { return (l.condition & U) && !profile(l.kind); },
     "Unequally disposed Ⓤ goes only with a profile tolerance.",
     "ASME Y14.5: unequally disposed profile"},
    {"modifier.unequal-value", Warning, Off,
     [](const Line &l) {
         return (l.condition & U) && !entry_value(l, frame_model::Entry::unequally_disposed);
     },
     "Write the amount toward the outside of the material after Ⓤ.",
     "ASME Y14.5: unequally disposed profile"},
    {"modifier.tangent", Error, Error,
     [](const Line &l) { return (l.condition & T) && !(orientation(l.kind) || profile(l.kind)); },
     "Tangent plane Ⓣ goes only with an orientation or profile tolerance.",
     "ASME Y14.5: tangent plane"},
    {"modifier.free-state", Note, Note, [](const Line &l) { return (l.condition & F) != 0; },
     "Free state Ⓕ: add a note that says how the part is restrained.", "ASME Y14.5: free state"},
    {"standard.removed", Warning, Off,
     [](const Line &l) {
         // Fires for every concentricity or symmetry frame, but its ISO column is Off, so only
         // ASME Y14.5 reports it.
         return any_of(l.kind, {Kind::concentricity, Kind::symmetry});
     },
     "Concentricity and symmetry were removed in ASME Y14.5-2018: use position, profile or "
     "runout.",
     "ASME Y14.5-2018"},
};

// The frame model's entries, beyond what the builder's frames hold.
using frame_model::Entry;
// With no segment, as for every builder line, each entry rule built on has() stays quiet.
bool has(const Line &l, std::initializer_list<Entry> entries) {
    if (!l.segment)
        return false;
    for (Entry e : entries)
        if (l.segment->tolerance.has(e))
            return true;
    return false;
}
// The test is a plain function pointer; the rules pass captureless lambdas, which convert to one.
// Every letter of every datum cell is tested, common datums included.
bool any_datum(const Line &l, bool (*test)(const frame_model::DatumLetter &)) {
    if (l.segment)
        for (const frame_model::DatumCell &c : l.segment->datums)
            for (const frame_model::DatumLetter &d : c.letters)
                if (test(d))
                    return true;
    return false;
}
std::optional<double> number(const QString &text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}
// Entries that only ISO 1101 writes, flagged together under ASME Y14.5 by standard.iso-modifier.
constexpr std::initializer_list<Entry> iso_zone_entries = {
    Entry::combined_zone,     Entry::separate_zones,
    Entry::simultaneous,      Entry::offset_zone,
    Entry::united_feature,    Entry::minor_diameter,
    Entry::major_diameter,    Entry::pitch_diameter,
    Entry::any_cross_section, Entry::any_longitudinal_section,
    Entry::line_element};

// Most of these rows read the segment and so meet only model frames. standard.asme-unequal and
// modifier.conditions read only the condition bits, so builder lines meet them too.
const Rule<Line> entry_rules[] = {
    {"frame.size-modifier", Error, Error,
     [](const Line &l) {
         return has(l, {Entry::independency, Entry::envelope});
     },
     "Ⓘ and Ⓔ belong beside a size dimension, not in a frame.",
     "ASME Y14.5: independency; ISO 14405-1: envelope requirement"},
    {"standard.iso-unequal", Warning, Off,
     [](const Line &l) { return has(l, {Entry::unequal_zone}); },
     "UZ is ISO 1101's offset zone: ASME Y14.5 writes Ⓤ and the amount toward the outside of "
     "the material.",
     "ASME Y14.5: unequally disposed profile"},
    {"standard.asme-unequal", Off, Warning, [](const Line &l) { return (l.condition & U) != 0; },
     "Ⓤ is ASME Y14.5's: ISO 1101 writes UZ and a signed offset (UZ+0.2).",
     "ISO 1101: specified offset zone"},
    {"standard.iso-modifier", Warning, Off, [](const Line &l) { return has(l, iso_zone_entries); },
     "CZ, SZ, SIM, OZ, UF, LD, MD, PD, ACS, ALS and LE are ISO 1101 modifiers: ASME Y14.5 says "
     "the same by its defaults (simultaneous requirements, pitch diameter) or in a note.",
     "ISO 1101: zone and feature modifiers"},
    {"standard.asme-sign", Off, Warning,
     [](const Line &l) {
         return has(l, {Entry::statistical, Entry::dynamic_profile});
     },
     "⟨ST⟩ and the dynamic profile △ are ASME Y14.5's: ISO 1101 has no such sign.",
     "ASME Y14.5: statistical tolerancing, dynamic profile"},
    {"standard.independency", Off, Note,
     [](const Line &l) { return has(l, {Entry::independency}); },
     "Ⓘ is ASME Y14.5's: under ISO 8015 independency is the default.", "ISO 8015: independency"},
    {"standard.envelope", Note, Off, [](const Line &l) { return has(l, {Entry::envelope}); },
     "Ⓔ is ISO's envelope requirement: ASME Y14.5's Rule #1 applies the envelope by default.",
     "ASME Y14.5: Rule #1"},
    {"standard.datum-translation", Off, Warning,
     [](const Line &l) {
         return any_datum(l, [](const frame_model::DatumLetter &d) { return d.translation; });
     },
     "The translation modifier ▷ on a datum is ASME Y14.5's.", "ASME Y14.5: translation modifier"},
    {"standard.datum-freedom", Off, Warning,
     [](const Line &l) {
         return any_datum(l, [](const frame_model::DatumLetter &d) {
             return !d.brackets.isEmpty() && d.brackets[0].isLower();
         });
     },
     "Degrees of freedom in brackets ([u,v]) are ASME Y14.5's.",
     "ASME Y14.5: customized datum reference frame"},
    {"modifier.conditions", Error, Error,
     [](const Line &l) {
         // c & (c - 1) clears the lowest set bit, so the result is non-zero only with two or more
         // of Ⓜ, Ⓛ, Ⓢ: Ⓜ with Ⓢ is 5, and 5 & 4 = 4 fires, while Ⓜ alone gives 1 & 0 = 0.
         const unsigned c = l.condition & (M | L | S);
         return (c & (c - 1)) != 0;
     },
     "The tolerance takes one material condition: Ⓜ, Ⓛ or Ⓢ.",
     "ASME Y14.5, ISO 2692: material condition modifiers"},
    {"modifier.projected-offset", Warning, Off,
     [](const Line &l) {
         const frame_model::CellEntry *p =
             l.segment ? l.segment->tolerance.find(Entry::projected_zone) : nullptr;
         // Fires when the projected-zone entry holds a second value beside its height.
         return p && !p->second.isEmpty();
     },
     "An offset after the projected height is ISO 1101's: ASME Y14.5 shows it on the drawing.",
     "ISO 1101: projected tolerance zone"},
    {"modifier.unequal-amount", Error, Error,
     [](const Line &l) {
         const frame_model::CellEntry *u =
             l.segment ? l.segment->tolerance.find(Entry::unequally_disposed) : nullptr;
         const auto amount = u ? number(u->value) : std::nullopt;
         // Both must read as numbers: an amount of 0.03 on a 0.02 profile fires, 0.02 on 0.02 does
         // not.
         return amount && l.number && *amount > *l.number;
     },
     "The amount after Ⓤ cannot exceed the profile tolerance.",
     "ASME Y14.5: unequally disposed profile"},
    {"modifier.iso-unequal", Error, Error,
     [](const Line &l) {
         return has(l, {Entry::unequal_zone, Entry::offset_zone}) && !profile(l.kind);
     },
     "UZ and OZ go only with a profile tolerance.", "ISO 1101: offset tolerance zones"},
    {"modifier.dynamic", Error, Error,
     [](const Line &l) { return has(l, {Entry::dynamic_profile}) && !profile(l.kind); },
     "The dynamic profile △ goes only with a profile tolerance.", "ASME Y14.5: dynamic profile"},
    {"modifier.combined-zone", Warning, Warning,
     [](const Line &l) {
         // Fires when fewer than two features are stated beside the frame; without a model frame
         // the rule stays quiet.
         return has(l, {Entry::combined_zone, Entry::separate_zones, Entry::simultaneous}) &&
                l.frame && l.frame->beside.count < 2;
     },
     "CZ, SZ and SIM are about several features: state their number (nX) above the frame.",
     "ISO 1101: combined and separate zones"},
    {"modifier.statistical", Note, Off, [](const Line &l) { return has(l, {Entry::statistical}); },
     "⟨ST⟩: the drawing needs the note that statistically toleranced features are produced under "
     "statistical process control.",
     "ASME Y14.5: statistical tolerancing"},
    {"zone.spherical", Error, Error,
     [](const Line &l) {
         // Only position may take S⌀; read_segment also sets dia for a spherical zone, so the
         // diameter rules see it as well.
         return l.segment &&
                l.segment->tolerance.shape == frame_model::ZoneShape::spherical_diameter &&
                l.kind != Kind::position;
     },
     "A spherical zone S⌀ goes with position (of a sphere).",
     "ASME Y14.5, ISO 1101: tolerance zones"},
    {"zone.unit-looser", Error, Error, [](const Line &l) { return l.unit_looser; },
     "The per-unit tolerance is looser than the total tolerance above it.",
     "ASME Y14.5: tolerance per unit length"},
    {"zone.unit-value", Error, Error,
     [](const Line &l) {
         // A unit length that does not read as a number is not flagged here; zero or a negative
         // value is.
         const auto length = l.segment ? number(l.segment->tolerance.unit_length) : std::nullopt;
         return length && *length <= 0.0;
     },
     "The unit length or area must be more than zero.", "ASME Y14.5: tolerance per unit length"},
    {"datum.common-modifiers", Error, Error,
     [](const Line &l) {
         // Each letter is compared with the first of its own cell; front() is reached only inside
         // the loop over that cell's letters, so an empty cell is never touched.
         if (l.segment)
             for (const frame_model::DatumCell &c : l.segment->datums)
                 for (const frame_model::DatumLetter &d : c.letters)
                     if (d.condition != c.letters.front().condition)
                         return true;
         return false;
     },
     "The letters of a common datum take the same material boundary modifier, after each.",
     "ASME Y14.5, ISO 5459: common datum features"},
    {"beside.all-over", Error, Warning,
     [](const Line &l) {
         // Composite lower segments are exempt, so all around and all over are judged by the upper
         // segment's characteristic.
         return l.frame && (l.frame->beside.all_over || l.frame->beside.all_around) && !l.lower &&
                !profile(l.kind);
     },
     "All around and all over apply to a profile tolerance.", "ASME Y14.5: all around, all over"},
    {"beside.between", Warning, Off,
     [](const Line &l) {
         return l.frame && !l.frame->beside.between_from.isEmpty() && !l.lower && !profile(l.kind);
     },
     "The between sign ↔ goes with a profile tolerance.", "ASME Y14.5: between"},
};

// The shared characteristic and two neighbouring segments, as the composite rules compare them.
struct Composite {
    Kind kind;
    Line upper, lower;
};

// A lower segment per unit length refines the total above it, in one frame.
bool unit_refinement(const Composite &c) {
    // Builder lines have no segment, so a builder composite is never a unit refinement.
    return c.lower.segment && !c.lower.segment->tolerance.unit_length.isEmpty();
}

const Rule<Composite> composite_rules[] = {
    {"composite.characteristic", Error, Error,
     [](const Composite &c) {
         // A pair whose lower segment has a unit length escapes this rule and
         // standard.iso-composite, whatever its characteristic.
         return !(c.kind == Kind::position || profile(c.kind)) && !unit_refinement(c);
     },
     "Only position and the profiles can be composite frames.",
     "ASME Y14.5: composite tolerancing"},
    {"composite.tolerance", Error, Error,
     [](const Composite &c) {
         // Both values must read as numbers: lower 0.01 under upper 0.05 passes, equal values
         // fire.
         return c.upper.number && c.lower.number && *c.lower.number >= *c.upper.number;
     },
     "The lower segment's tolerance must be smaller than the upper segment's.",
     "ASME Y14.5: composite tolerancing"},
    {"composite.datums", Error, Error,
     [](const Composite &c) { return !c.upper.letters.startsWith(c.lower.letters); },
     "The lower segment's datums must repeat the upper segment's in order, from the primary on.",
     "ASME Y14.5: composite tolerancing"},
    {"composite.consistent", Warning, Warning,
     [](const Composite &c) {
         // Only the ⌀ flag and the Ⓜ/Ⓛ bits are compared; Ⓢ and the other modifiers may differ
         // without a finding.
         return c.upper.dia != c.lower.dia ||
                (c.upper.condition & (M | L)) != (c.lower.condition & (M | L));
     },
     "The segments differ in zone shape (⌀) or material condition.",
     "ASME Y14.5: composite tolerancing"},
    {"standard.iso-composite", Off, Warning, [](const Composite &c) { return !unit_refinement(c); },
     "Composite frames have no meaning in ISO 1101: use two separate frames.", "ISO 1101"},
    {"standard.number-style", Note, Off,
     [](const Composite &c) {
         // Fires when one value starts with "0." and the other with a bare point, as 0.05 over
         // .005; two values in the same style pass.
         return (leading_zero(c.upper.value) && bare_point(c.lower.value)) ||
                (bare_point(c.upper.value) && leading_zero(c.lower.value));
     },
     "The values mix inch style (.005, no leading zero) and millimetre style (0.05).",
     "ASME Y14.5: decimal values"},
};

// A segment of the frame model as the rules look at it.
Line read_segment(const frame_model::Frame &frame, std::size_t n) {
    // The model is read into the same Line as the builder's selections, so one rule set serves
    // both.
    const frame_model::Segment &seg = frame.segments[n];
    Line l;
    l.kind = frame_model::characteristic(frame, n);
    // Any zone shape sets the diameter flag, the spherical one included.
    l.dia = seg.tolerance.shape != frame_model::ZoneShape::none;
    l.value = seg.tolerance.value;
    l.number = number(l.value);
    // Each modifier entry of the tolerance cell maps to the bit that read_line would take from the
    // glyph.
    static constexpr std::pair<Entry, unsigned> bits[] = {
        {Entry::maximum_material, M},  {Entry::least_material, L}, {Entry::regardless_of_size, S},
        {Entry::tangent_plane, T},     {Entry::free_state, F},     {Entry::projected_zone, P},
        {Entry::unequally_disposed, U}};
    for (const auto &[entry, bit] : bits)
        if (seg.tolerance.has(entry))
            l.condition |= bit;
    // Only the first three datum cells are read. All letters of a common datum in one cell join
    // letters, so a cell A-B gives "AB", and their conditions are ORed into that cell's slot.
    for (std::size_t d = 0; d < seg.datums.size() && d < 3; ++d) {
        for (const frame_model::DatumLetter &letter : seg.datums[d].letters) {
            l.letters += QChar(letter.letter);
            if (letter.condition == frame_model::DatumCondition::maximum)
                l.datum_modifiers[d] |= M;
            else if (letter.condition == frame_model::DatumCondition::least)
                l.datum_modifiers[d] |= L;
            else if (letter.condition == frame_model::DatumCondition::regardless)
                l.datum_modifiers[d] |= S;
        }
    }
    // In a composite, every segment after the first counts as lower, which exempts it from the
    // datum-required and beside rules.
    l.lower = frame.composite && n > 0;
    // Model segments are always checked, even when nothing is in them.
    l.empty = false;
    l.frame = &frame;
    l.segment = &seg;
    // A per-unit segment is compared with each segment above it that has no unit length and a
    // numeric total: 0.2 per unit under a total of 0.1 sets unit_looser.
    if (!seg.tolerance.unit_length.isEmpty() && l.number)
        for (std::size_t above = 0; above < n; ++above) {
            const frame_model::ToleranceCell &t = frame.segments[above].tolerance;
            const auto total = number(t.value);
            if (t.unit_length.isEmpty() && total && *l.number > *total)
                l.unit_looser = true;
        }
    return l;
}

} // namespace

std::vector<Finding> check_frame(const FrameCallout &frame, Standard standard) {
    std::vector<Finding> out;
    // Composite rules need both the mode and a shared symbol; without the symbol, the lower line
    // keeps lower false and is checked as a frame of its own.
    const bool composite = frame.composite && frame.composite_symbol != 0;
    const char16_t shared = composite ? frame.composite_symbol : 0;
    // The entries' rules that a builder's frame can meet (Ⓤ under ISO) apply too.
    const Line upper = read_line(frame.upper, shared, false);
    // An empty upper line yields no findings, so an untouched builder reports nothing for it.
    if (!upper.empty) {
        apply(line_rules, upper, standard, Segment::Upper, out);
        apply(entry_rules, upper, standard, Segment::Upper, out);
    }
    const Line lower = read_line(frame.lower, shared, composite);
    // The lower line is checked only in composite mode; outside it, whatever it holds is ignored.
    if (frame.composite && !lower.empty) {
        apply(line_rules, lower, standard, Segment::Lower, out);
        apply(entry_rules, lower, standard, Segment::Lower, out);
        if (composite)
            apply(composite_rules, Composite{kind_of(shared), upper, lower}, standard,
                  Segment::Both, out);
    }
    // Findings from both lines and the pair are sorted together once, at the end.
    sort_by_severity(out);
    return out;
}

std::vector<Finding> check_frame(const frame_model::Frame &frame, Standard standard) {
    std::vector<Finding> out;
    std::vector<Line> lines;
    // All segments are read first, so each one can be paired with the Line before it.
    for (std::size_t n = 0; n < frame.segments.size(); ++n)
        lines.push_back(read_segment(frame, n));
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // Every segment after the first is reported as Lower, whether the frame is composite or
        // not.
        const Segment segment = n == 0 ? Segment::Upper : Segment::Lower;
        apply(line_rules, lines[n], standard, segment, out);
        apply(entry_rules, lines[n], standard, segment, out);
        // Each lower segment is paired with the one right above it, not with the first: three
        // segments give pairs 0-1 and 1-2, while the pair's kind stays the first segment's.
        if (frame.composite && n > 0)
            apply(composite_rules, Composite{lines[0].kind, lines[n - 1], lines[n]}, standard,
                  Segment::Both, out);
    }
    sort_by_severity(out);
    return out;
}

} // namespace check
