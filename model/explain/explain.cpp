/*
 * Turns a frame, a weld selection or a symbol beside a frame into an Explanation: a list of
 * clauses, each holding a field name, its text, a source string and a join. Each public explain
 * overload makes a Writer for the chosen standard, runs one explain_* helper that appends clauses
 * in reading order, and returns the result; Explanation::text joins the clauses into sentences.
 * The phrase tables hold untranslated strings marked with QT_TRANSLATE_NOOP, which t() translates
 * at use, and Words picks the Iso1101 wording when one is given. explain_callout reads a typed
 * callout first, and phrase gives a short label for a single palette symbol.
 */
#include "explain.h"

#include "characteristics.h"
#include "codemap.h"
#include "companion_text.h"
#include "frame_text.h"
#include "text_form.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace explain {
namespace {

using check::Standard;
using frame_model::Entry;
using symbols::Kind;

// Uses the "explain" context, the same one the tables mark with QT_TRANSLATE_NOOP, so the marked
// strings are found in the translation.
QString t(const char *text) {
    return QCoreApplication::translate("explain", text);
}

// A phrase as each standard words it; `iso` null when both say the same.
struct Words {
    const char *asme;
    const char *iso = nullptr;
    // Falls back to the asme text when iso is null; e.g. {"parallel to"} gives the same words
    // under both standards.
    const char *of(Standard s) const { return s == Standard::Iso1101 && iso ? iso : asme; }
};

// Builds the clauses of one explanation.
struct Writer {
    Standard standard;
    Explanation out;
    // The field name is read as Latin-1 and the source as UTF-8; clauses are kept in call order,
    // which is the order text() joins them.
    void add(const char *field, Join join, const QString &text, const char *source) {
        out.clauses.push_back({QString::fromLatin1(field), text, QString::fromUtf8(source), join});
    }
};

bool iso(Standard s) {
    return s == Standard::Iso1101;
}

// A value as typed, with the leading zero inch drawings leave out: ".005" is 0.005.
QString value_of(const QString &typed) {
    // Trimmed first, so a value of spaces counts as missing and gets the placeholder.
    const QString v = typed.trimmed();
    if (v.isEmpty())
        return t("(no value given)");
    // Both decimal marks are handled: ".005" becomes "0.005" and ",5" becomes "0,5"; any other
    // value comes back as typed.
    if (v.startsWith(u'.') || v.startsWith(u','))
        return u'0' + v;
    return v;
}

// ---- Frames ----

// How a characteristic relates its feature to the datums.
enum class Relation {
    // The enumerators are in the same order as the rows of relation_words, which are indexed by
    // int(relation); none maps to the empty first row.
    none,
    locate,
    profile,
    perpendicular,
    parallel,
    angle,
    coaxial,
    symmetric,
    runout
};

struct CharacteristicPhrase {
    Kind kind;
    const char *name;        // starts the sentence: "Position"
    const char *subject;     // what the zone holds, without a diameter sign
    const char *subject_dia; // with ⌀ or S⌀
    const char *zone;        // the zone without a diameter sign; %1 the value
    // Chooses the row of relation_words that leads the datum clause, except for a composite
    // frame's lower segment with locate.
    Relation relation;
    // Given as each clause's source; a kind without a phrase uses a generic frame source instead.
    const char *source;
};

// Searched in order by kind; a characteristic not listed gets no name, subject or zone of its own,
// and explain_segment falls back to generic words.
const CharacteristicPhrase characteristic_phrases[] = {
    {Kind::position, QT_TRANSLATE_NOOP("explain", "Position"),
     QT_TRANSLATE_NOOP("explain", "the center plane of the feature"),
     QT_TRANSLATE_NOOP("explain", "the axis of the feature"),
     QT_TRANSLATE_NOOP("explain", "lies between two parallel planes %1 apart"), Relation::locate,
     "ASME Y14.5, ISO 1101: position"},
    {Kind::flatness, QT_TRANSLATE_NOOP("explain", "Flatness"),
     QT_TRANSLATE_NOOP("explain", "the surface"),
     QT_TRANSLATE_NOOP("explain", "the derived median plane"),
     QT_TRANSLATE_NOOP("explain", "lies between two parallel planes %1 apart"), Relation::none,
     "ASME Y14.5, ISO 1101: flatness"},
    {Kind::straightness, QT_TRANSLATE_NOOP("explain", "Straightness"),
     QT_TRANSLATE_NOOP("explain", "each line element of the surface"),
     QT_TRANSLATE_NOOP("explain", "the derived median line"),
     QT_TRANSLATE_NOOP("explain", "lies between two parallel lines %1 apart"), Relation::none,
     "ASME Y14.5, ISO 1101: straightness"},
    {Kind::circularity, QT_TRANSLATE_NOOP("explain", "Circularity"),
     QT_TRANSLATE_NOOP("explain", "each circular element of the surface"),
     QT_TRANSLATE_NOOP("explain", "each circular element of the surface"),
     QT_TRANSLATE_NOOP("explain", "lies between two concentric circles %1 apart in radius"),
     Relation::none, "ASME Y14.5, ISO 1101: circularity (roundness)"},
    {Kind::cylindricity, QT_TRANSLATE_NOOP("explain", "Cylindricity"),
     QT_TRANSLATE_NOOP("explain", "the surface"), QT_TRANSLATE_NOOP("explain", "the surface"),
     QT_TRANSLATE_NOOP("explain", "lies between two coaxial cylinders %1 apart in radius"),
     Relation::none, "ASME Y14.5, ISO 1101: cylindricity"},
    {Kind::line_profile, QT_TRANSLATE_NOOP("explain", "Profile of a line"),
     QT_TRANSLATE_NOOP("explain", "each line element of the surface"),
     QT_TRANSLATE_NOOP("explain", "each line element of the surface"),
     QT_TRANSLATE_NOOP("explain", "lies within a zone %1 wide about the true profile"),
     Relation::profile, "ASME Y14.5, ISO 1101: profile of a line"},
    {Kind::surface_profile, QT_TRANSLATE_NOOP("explain", "Profile of a surface"),
     QT_TRANSLATE_NOOP("explain", "the surface"), QT_TRANSLATE_NOOP("explain", "the surface"),
     QT_TRANSLATE_NOOP("explain", "lies within a zone %1 wide about the true profile"),
     Relation::profile, "ASME Y14.5, ISO 1101: profile of a surface"},
    {Kind::perpendicularity, QT_TRANSLATE_NOOP("explain", "Perpendicularity"),
     QT_TRANSLATE_NOOP("explain", "the surface"),
     QT_TRANSLATE_NOOP("explain", "the axis of the feature"),
     QT_TRANSLATE_NOOP("explain", "lies between two parallel planes %1 apart"),
     Relation::perpendicular, "ASME Y14.5, ISO 1101: perpendicularity"},
    {Kind::parallelism, QT_TRANSLATE_NOOP("explain", "Parallelism"),
     QT_TRANSLATE_NOOP("explain", "the surface"),
     QT_TRANSLATE_NOOP("explain", "the axis of the feature"),
     QT_TRANSLATE_NOOP("explain", "lies between two parallel planes %1 apart"), Relation::parallel,
     "ASME Y14.5, ISO 1101: parallelism"},
    {Kind::angularity, QT_TRANSLATE_NOOP("explain", "Angularity"),
     QT_TRANSLATE_NOOP("explain", "the surface"),
     QT_TRANSLATE_NOOP("explain", "the axis of the feature"),
     QT_TRANSLATE_NOOP("explain", "lies between two parallel planes %1 apart"), Relation::angle,
     "ASME Y14.5, ISO 1101: angularity"},
    {Kind::concentricity, QT_TRANSLATE_NOOP("explain", "Concentricity"),
     QT_TRANSLATE_NOOP("explain", "the median points of the feature"),
     QT_TRANSLATE_NOOP("explain", "the axis of the feature"),
     QT_TRANSLATE_NOOP("explain", "lie within a cylindrical zone %1 in diameter"),
     Relation::coaxial, "ASME Y14.5-2009, ISO 1101: concentricity and coaxiality"},
    {Kind::symmetry, QT_TRANSLATE_NOOP("explain", "Symmetry"),
     QT_TRANSLATE_NOOP("explain", "the median points of the feature"),
     QT_TRANSLATE_NOOP("explain", "the median points of the feature"),
     QT_TRANSLATE_NOOP("explain", "lie between two parallel planes %1 apart"), Relation::symmetric,
     "ASME Y14.5-2009, ISO 1101: symmetry"},
    {Kind::circular_runout, QT_TRANSLATE_NOOP("explain", "Circular runout"),
     QT_TRANSLATE_NOOP("explain", "each circular element of the surface"),
     QT_TRANSLATE_NOOP("explain", "each circular element of the surface"),
     QT_TRANSLATE_NOOP("explain", "varies by no more than %1 (full indicator movement) in one "
                                  "turn"),
     Relation::runout, "ASME Y14.5, ISO 1101: circular runout"},
    {Kind::total_runout, QT_TRANSLATE_NOOP("explain", "Total runout"),
     QT_TRANSLATE_NOOP("explain", "the whole surface"),
     QT_TRANSLATE_NOOP("explain", "the whole surface"),
     QT_TRANSLATE_NOOP("explain", "varies by no more than %1 (full indicator movement) as the "
                                  "indicator travels along it"),
     Relation::runout, "ASME Y14.5, ISO 1101: total runout"},
};

// A null result is expected and handled by every caller here.
const CharacteristicPhrase *characteristic_phrase(Kind k) {
    for (const CharacteristicPhrase &p : characteristic_phrases)
        if (p.kind == k)
            return &p;
    return nullptr;
}

// The empty first row belongs to Relation::none, so a characteristic without a relation lists its
// datums with no leading words.
const Words relation_words[] = {
    {""},
    {QT_TRANSLATE_NOOP("explain", "located by basic dimensions from"),
     QT_TRANSLATE_NOOP("explain", "located by theoretically exact dimensions from")},
    {QT_TRANSLATE_NOOP("explain", "located and oriented by basic dimensions from"),
     QT_TRANSLATE_NOOP("explain", "located and oriented by theoretically exact dimensions from")},
    {QT_TRANSLATE_NOOP("explain", "perpendicular to")},
    {QT_TRANSLATE_NOOP("explain", "parallel to")},
    {QT_TRANSLATE_NOOP("explain", "at its basic angle to"),
     QT_TRANSLATE_NOOP("explain", "at its theoretically exact angle to")},
    {QT_TRANSLATE_NOOP("explain", "coaxial with")},
    {QT_TRANSLATE_NOOP("explain", "centred on the median plane of")},
    {QT_TRANSLATE_NOOP("explain", "as the part turns about")},
};

// What an entry of the tolerance cell adds; %1 its value, %2 a second value.
struct EntryPhrase {
    Entry entry;
    // space joins the material-condition entries straight onto the zone, while comma sets the
    // others off as separate phrases.
    Join join;
    Words words;
    const char *source;
};

// An entry not listed here is skipped silently by explain_segment.
const EntryPhrase entry_phrases[] = {
    {Entry::combined_zone,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "the features' zones combined into one zone, fixed to each "
                                   "other (ISO's CZ; ASME Y14.5 reads features in one frame as "
                                   "one pattern by default)"),
      QT_TRANSLATE_NOOP("explain", "the features' zones combined into one zone, fixed to each "
                                   "other")},
     "ISO 1101: combined zone"},
    {Entry::separate_zones,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "each feature in a zone of its own, independent of the others")},
     "ISO 1101: separate zones"},
    {Entry::simultaneous,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "met at the same time as the other frames marked SIM")},
     "ISO 5458: simultaneous requirement"},
    {Entry::unequal_zone,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "the zone's centre offset %1 from the true profile, outward "
                                   "when positive (ISO's UZ, where ASME Y14.5 writes Ⓤ and the "
                                   "amount outside the material)"),
      QT_TRANSLATE_NOOP("explain", "the zone's centre offset %1 from the true profile, outward "
                                   "when positive")},
     "ISO 1101: specified offset zone"},
    {Entry::offset_zone,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "the zone offset from the true profile by an amount left "
                                   "open")},
     "ISO 1101: unspecified offset zone"},
    {Entry::united_feature,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "the features taken together as one united feature")},
     "ISO 1101: united feature"},
    {Entry::minor_diameter,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "on the thread's minor diameter")},
     "ISO 1101: minor diameter"},
    {Entry::major_diameter,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "on the thread's major diameter")},
     "ISO 1101: major diameter"},
    {Entry::pitch_diameter,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "on the thread's pitch diameter")},
     "ISO 1101: pitch diameter"},
    {Entry::any_cross_section,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "in any cross-section")},
     "ISO 1101: any cross-section"},
    {Entry::any_longitudinal_section,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "in any longitudinal section")},
     "ISO 1101: any longitudinal section"},
    {Entry::line_element,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "for each line element")},
     "ISO 1101: line element"},
    {Entry::unequally_disposed,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "unequally disposed, with %1 of the zone toward the outside "
                                   "of the material and the rest inside"),
      QT_TRANSLATE_NOOP("explain", "unequally disposed, with %1 of the zone toward the outside "
                                   "of the material (ASME's Ⓤ, where ISO 1101 writes UZ and a "
                                   "signed offset)")},
     "ASME Y14.5: unequally disposed profile"},
    {Entry::maximum_material,
     Join::space,
     {QT_TRANSLATE_NOOP("explain", "when the feature is at maximum material condition (the zone "
                                   "grows as the feature departs from it)"),
      QT_TRANSLATE_NOOP("explain", "under the maximum material requirement (the zone grows as "
                                   "the feature departs from its maximum material size)")},
     "ASME Y14.5, ISO 2692: maximum material"},
    {Entry::least_material,
     Join::space,
     {QT_TRANSLATE_NOOP("explain", "when the feature is at least material condition (the zone "
                                   "grows as the feature departs from it)"),
      QT_TRANSLATE_NOOP("explain", "under the least material requirement (the zone grows as the "
                                   "feature departs from its least material size)")},
     "ASME Y14.5, ISO 2692: least material"},
    {Entry::regardless_of_size,
     Join::space,
     {QT_TRANSLATE_NOOP("explain", "whatever the feature's size (the default since 1994)"),
      QT_TRANSLATE_NOOP("explain", "whatever the feature's size (ISO's default, which it never "
                                   "marks)")},
     "ASME Y14.5: regardless of feature size"},
    {Entry::projected_zone,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "the zone projected %1 beyond the part's surface")},
     "ASME Y14.5, ISO 1101: projected tolerance zone"},
    {Entry::free_state,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "measured with the part in its free state, unrestrained")},
     "ASME Y14.5, ISO 10579: free state"},
    {Entry::tangent_plane,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "applied to the plane that touches the surface's high points, "
                                   "not to the surface itself")},
     "ASME Y14.5, ISO 1101: tangent plane"},
    {Entry::statistical,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "a statistical tolerance, for features made under statistical "
                                   "process control"),
      QT_TRANSLATE_NOOP("explain", "a statistical tolerance, for features made under statistical "
                                   "process control (an ASME sign ISO 1101 does not have)")},
     "ASME Y14.5: statistical tolerancing"},
    {Entry::dynamic_profile,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "as a dynamic profile, which refines form and lets the zone "
                                   "follow the feature's size"),
      QT_TRANSLATE_NOOP("explain", "as a dynamic profile, which refines form and lets the zone "
                                   "follow the feature's size (an ASME sign ISO 1101 does not "
                                   "have)")},
     "ASME Y14.5: dynamic profile"},
    {Entry::continuous_feature,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "the interrupted surfaces taken as one continuous feature")},
     "ASME Y14.5: continuous feature"},
    {Entry::independency,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "with size and form independent, so Rule #1's envelope of "
                                   "perfect form does not apply"),
      QT_TRANSLATE_NOOP("explain", "with size and form independent, which ISO 8015 makes the "
                                   "default without Ⓘ")},
     "ASME Y14.5: independency; ISO 8015"},
    {Entry::envelope,
     Join::comma,
     {QT_TRANSLATE_NOOP("explain", "within an envelope of perfect form at maximum material size, "
                                   "which ASME's Rule #1 applies by default without Ⓔ"),
      QT_TRANSLATE_NOOP("explain", "within an envelope of perfect form at maximum material size "
                                   "(the envelope requirement)")},
     "ISO 14405-1: envelope requirement; ASME Y14.5: Rule #1"},
};

// phrase() dereferences this result without a check; that holds because entry_of only returns
// entries that are in the table.
const EntryPhrase *entry_phrase(Entry e) {
    for (const EntryPhrase &p : entry_phrases)
        if (p.entry == e)
            return &p;
    return nullptr;
}

// A modifier glyph's entry in the tolerance cell.
std::optional<Entry> entry_of(Kind k) {
    // Only the seven modifier glyphs that sit in the tolerance cell map to an entry; every other
    // kind gives nullopt, and phrase() goes on to its weld tests.
    switch (k) {
    case Kind::maximum_material:
        return Entry::maximum_material;
    case Kind::least_material:
        return Entry::least_material;
    case Kind::regardless_of_size:
        return Entry::regardless_of_size;
    case Kind::tangent_plane:
        return Entry::tangent_plane;
    case Kind::free_state:
        return Entry::free_state;
    case Kind::projected_zone:
        return Entry::projected_zone;
    case Kind::unequally_disposed:
        return Entry::unequally_disposed;
    default:
        return std::nullopt;
    }
}

// Indexed by the datum cell's position; a fourth or later cell gets no precedence note because
// datum_cell checks the index against this size.
const Words precedence[] = {{QT_TRANSLATE_NOOP("explain", "primary")},
                            {QT_TRANSLATE_NOOP("explain", "secondary")},
                            {QT_TRANSLATE_NOOP("explain", "tertiary")}};

// Indexed by int(d.condition); the empty first row is never used because datum_cell skips the none
// condition.
const Words datum_conditions[] = {
    {""},
    {QT_TRANSLATE_NOOP("explain", "at its maximum material boundary"),
     QT_TRANSLATE_NOOP("explain", "at its maximum material requirement")},
    {QT_TRANSLATE_NOOP("explain", "at its least material boundary"),
     QT_TRANSLATE_NOOP("explain", "at its least material requirement")},
    {QT_TRANSLATE_NOOP("explain", "regardless of its size")},
};

// "A (primary, at its maximum material boundary)", "common datum A-B".
QString datum_cell(const frame_model::DatumCell &cell, std::size_t index, std::size_t count,
                   Standard standard) {
    // Precedence is noted only when the segment has two or more datum cells, since a lone datum
    // needs no order; e.g. cells [A at maximum material] and [B] give "datum A (primary, at its
    // maximum material boundary)" and "B (secondary)".
    QStringList letters, notes;
    if (count > 1 && index < std::size(precedence))
        notes << t(precedence[index].of(standard));
    for (const frame_model::DatumLetter &d : cell.letters) {
        letters << QString(QChar(d.letter));
        if (d.condition != frame_model::DatumCondition::none)
            notes << t(datum_conditions[int(d.condition)].of(standard));
        if (d.translation)
            notes << t("free to translate");
        // "BASIC" in brackets is matched without case and gets its own wording; any other bracket
        // text is quoted as the constraint.
        if (d.brackets.compare(u"BASIC", Qt::CaseInsensitive) == 0)
            notes << t("its simulator at basic size");
        else if (!d.brackets.isEmpty())
            notes << t("constraining %1 only").arg(d.brackets);
    }
    // Letters in one common datum often share a condition; deduplication keeps one note for them.
    notes.removeDuplicates();
    QString text = letters.join(u'-');
    // Two or more letters make a common datum such as "common datum A-B"; a single letter is
    // prefixed "datum" only in the first cell, so later cells read as bare letters in the list.
    if (letters.size() > 1)
        text = t("common datum %1").arg(text);
    else if (index == 0)
        text = t("datum %1").arg(text);
    if (!notes.isEmpty())
        text += QStringLiteral(" (") + notes.join(QStringLiteral(", ")) + u')';
    return text;
}

// "a, b and c".
QString listed(const QStringList &items) {
    // Empty gives an empty string and one item gives itself; three give "a, b and c" with no comma
    // before "and".
    if (items.size() < 2)
        return items.value(0);
    return t("%1 and %2")
        .arg(items.mid(0, items.size() - 1).join(QStringLiteral(", ")), items.last());
}

void explain_segment(Writer &w, const frame_model::Frame &frame, std::size_t n) {
    const frame_model::Segment &s = frame.segments[n];
    // The characteristic comes from frame_model::characteristic for segment n rather than from the
    // segment directly.
    const Kind kind = frame_model::characteristic(frame, n);
    const CharacteristicPhrase *c = characteristic_phrase(kind);
    const char *source = c ? c->source : "ASME Y14.5, ISO 1101: frame";
    // Any segment after the first in a composite frame counts as lower, which changes the name and
    // how located datums are worded.
    const bool lower = frame.composite && n > 0;
    QString name = c ? t(c->name) : t("Tolerance");
    if (frame.composite)
        name = n == 0 ? t("%1, upper segment (locating the pattern)").arg(name)
                      : t("Lower segment (relating the features to each other)");
    w.add("characteristic", Join::sentence, name, source);

    const frame_model::ToleranceCell &cell = s.tolerance;
    const QString value = value_of(cell.value);
    // Any zone shape other than none selects the subject wording with a diameter sign; the zone
    // wording is then overridden for the two diameter shapes.
    const bool dia = cell.shape != frame_model::ZoneShape::none;
    QString subject = c ? t(dia ? c->subject_dia : c->subject) : t("the feature");
    QString zone;
    if (cell.shape == frame_model::ZoneShape::diameter)
        zone = t("lies within a cylindrical zone %1 in diameter").arg(value);
    else if (cell.shape == frame_model::ZoneShape::spherical_diameter) {
        // A spherical zone always bounds the feature's center, whatever subject the characteristic
        // names.
        subject = t("the center of the feature");
        zone = t("lies within a spherical zone %1 in diameter").arg(value);
    } else
        zone = c ? t(c->zone).arg(value) : t("lies within a zone %1 wide").arg(value);
    w.add("zone", Join::colon, subject + u' ' + zone, source);
    // Added only when a unit length was given; unit_area switches the wording from a length to a
    // square area.
    if (!cell.unit_length.isEmpty())
        w.add("per_unit", Join::space,
              cell.unit_area ? t("in any square area %1 on a side").arg(cell.unit_length)
                             : t("in any length of %1").arg(cell.unit_length),
              "ASME Y14.5, ISO 1101: tolerance per unit length or area");

    for (const frame_model::CellEntry &e : cell.entries) {
        const EntryPhrase *p = entry_phrase(e.entry);
        if (!p)
            continue;
        QString text = t(p->words.of(w.standard));
        // Only phrases with a %1 marker take the entry's value, and a missing value shows the
        // placeholder rather than leaving %1 in the text.
        if (text.contains(QStringLiteral("%1")))
            text = text.arg(e.value.isEmpty() ? t("(no value given)") : e.value);
        // A projected zone may carry a second value, which adds where the projection starts.
        if (e.entry == Entry::projected_zone && !e.second.isEmpty())
            text += u' ' + t("starting %1 from it").arg(e.second);
        w.add("modifier", p->join, text, p->source);
    }

    if (!s.datums.empty()) {
        QStringList cells;
        for (std::size_t d = 0; d < s.datums.size(); ++d)
            cells << datum_cell(s.datums[d], d, s.datums.size(), w.standard);
        // A tolerance with no known characteristic but with datums is worded as located from them.
        const Relation relation = c ? c->relation : Relation::locate;
        // A composite frame's lower segment only orients the pattern to its datums.
        const QString lead = lower && relation == Relation::locate
                                 ? t("oriented to")
                                 : t(relation_words[int(relation)].of(w.standard));
        // An empty lead (relation none) leaves just the listed datum cells, with no stray leading
        // space.
        w.add("datums", Join::comma, (lead.isEmpty() ? QString() : lead + u' ') + listed(cells),
              "ASME Y14.5, ISO 5459: datum reference frame");
    }
}

void explain_frame(Writer &w, const frame_model::Frame &frame) {
    const frame_model::Beside &b = frame.beside;
    // The same count fills both markers; e.g. 4 gives "Applies to 4 features (4X)". A count of
    // zero adds nothing.
    if (b.count > 0)
        w.add("count", Join::sentence, t("Applies to %1 features (%1X)").arg(b.count),
              "ASME Y14.5, ISO 1101: nX");
    // Each segment adds its own characteristic sentence, so a composite frame reads as one
    // sentence per segment.
    for (std::size_t n = 0; n < frame.segments.size(); ++n)
        explain_segment(w, frame, n);
    if (b.all_around)
        w.add("all_around", Join::sentence,
              t("All around: the tolerance applies all around the outline in the view"),
              "ASME Y14.5, ISO 1101: all around");
    if (b.all_over)
        w.add("all_over", Join::sentence,
              t("All over: the tolerance applies to every surface of the part"),
              "ASME Y14.5, ISO 1101: all over");
    // Only between_from is tested; between_to is quoted as it is, even when empty.
    if (!b.between_from.isEmpty())
        w.add("between", Join::sentence,
              t("The tolerance applies between %1 and %2").arg(b.between_from, b.between_to),
              "ASME Y14.5: between");
    // Under Iso1101 a composite frame gets a closing note that its segments read separately.
    if (frame.composite && iso(w.standard))
        w.add("standard", Join::sentence,
              t("ISO 1101 gives composite frames no meaning of their own: each segment reads as "
                "a frame by itself"),
              "ISO 1101");
    // Outside Iso1101, a frame with a concentricity or symmetry segment gets a closing note about
    // the edition it reads from.
    if (!iso(w.standard) && std::any_of(frame.segments.begin(), frame.segments.end(),
                                        [](const frame_model::Segment &s) {
                                            return s.characteristic == Kind::concentricity ||
                                                   s.characteristic == Kind::symmetry;
                                        }))
        w.add("standard", Join::sentence,
              t("ASME Y14.5-2018 no longer has this characteristic: it reads from the 2009 "
                "edition"),
              "ASME Y14.5-2018");
}

// ---- Welds ----

const Words kind_words[] = {
    {""},
    {QT_TRANSLATE_NOOP("explain", "a fillet weld")},
    {QT_TRANSLATE_NOOP("explain", "a square-groove weld"),
     QT_TRANSLATE_NOOP("explain", "a square butt weld")},
    {QT_TRANSLATE_NOOP("explain", "a V-groove weld"),
     QT_TRANSLATE_NOOP("explain", "a single-V butt weld")},
    {QT_TRANSLATE_NOOP("explain", "a bevel-groove weld"),
     QT_TRANSLATE_NOOP("explain", "a single-bevel butt weld")},
    {QT_TRANSLATE_NOOP("explain", "a U-groove weld"),
     QT_TRANSLATE_NOOP("explain", "a single-U butt weld")},
    {QT_TRANSLATE_NOOP("explain", "a J-groove weld"),
     QT_TRANSLATE_NOOP("explain", "a single-J butt weld")},
    {QT_TRANSLATE_NOOP("explain", "a flare-V groove weld")},
    {QT_TRANSLATE_NOOP("explain", "a flare-bevel groove weld")},
    {QT_TRANSLATE_NOOP("explain", "a scarf-groove weld")},
    {QT_TRANSLATE_NOOP("explain", "a plug or slot weld")},
    {QT_TRANSLATE_NOOP("explain", "a spot or projection weld")},
    {QT_TRANSLATE_NOOP("explain", "a seam weld")},
    {QT_TRANSLATE_NOOP("explain", "a stud weld")},
    {QT_TRANSLATE_NOOP("explain", "a surfacing weld")},
    {QT_TRANSLATE_NOOP("explain", "an edge weld")},
    {QT_TRANSLATE_NOOP("explain", "an edge-flange weld")},
    {QT_TRANSLATE_NOOP("explain", "a corner-flange weld")},
    {QT_TRANSLATE_NOOP("explain", "a back or backing weld"),
     QT_TRANSLATE_NOOP("explain", "a backing run")},
};
// One row for each WeldKind from none up to back, so int(side.kind) always indexes inside
// kind_words; adding a kind without a row fails to compile.
static_assert(std::size(kind_words) == std::size_t(WeldKind::back) + 1);

// What a side's size measures, by the kind of weld.
const char *size_words(WeldKind k) {
    // Returns the untranslated marked string, which size_of passes through t(); any kind not
    // listed, such as a groove weld, gets the preparation depth wording.
    switch (k) {
    case WeldKind::fillet:
    case WeldKind::edge_flange:
    case WeldKind::corner_flange:
    case WeldKind::edge:
        return QT_TRANSLATE_NOOP("explain", "size %1");
    case WeldKind::plug:
    case WeldKind::spot:
    case WeldKind::stud:
        return QT_TRANSLATE_NOOP("explain", "diameter %1");
    case WeldKind::seam:
        return QT_TRANSLATE_NOOP("explain", "width %1");
    case WeldKind::surfacing:
        return QT_TRANSLATE_NOOP("explain", "build-up thickness %1");
    default:
        return QT_TRANSLATE_NOOP("explain", "depth of preparation %1");
    }
}

// Indexed by int(side.contour); the empty first row is skipped by the none test in explain_side.
const Words contour_words[] = {
    {""},
    {QT_TRANSLATE_NOOP("explain", "finished flush")},
    {QT_TRANSLATE_NOOP("explain", "with a convex face")},
    {QT_TRANSLATE_NOOP("explain", "with a concave face")},
    {QT_TRANSLATE_NOOP("explain", "with its toes blended smoothly (ISO 2553's sign, which AWS "
                                  "A2.4 gives in a note)"),
     QT_TRANSLATE_NOOP("explain", "with its toes blended smoothly")},
};

struct FinishWords {
    char16_t letter;
    const char *words;
};
// Matched against side.finish by letter; a finish letter not in this table adds no clause.
const FinishWords finish_words[] = {
    {u'C', QT_TRANSLATE_NOOP("explain", "by chipping")},
    {u'G', QT_TRANSLATE_NOOP("explain", "by grinding")},
    {u'H', QT_TRANSLATE_NOOP("explain", "by hammering")},
    {u'M', QT_TRANSLATE_NOOP("explain", "by machining")},
    {u'R', QT_TRANSLATE_NOOP("explain", "by rolling")},
    {u'U', QT_TRANSLATE_NOOP("explain", "by a method left open")},
};

// The size with ISO's letter: a the throat, z the leg, s the penetration.
QString size_of(const WeldSideSelection &side) {
    // A size prefix letter names the dimension and overrides the kind's wording; e.g. prefix 'a'
    // with size "5" gives "throat thickness 5 (a)".
    switch (side.prefix) {
    case u'a':
        return t("throat thickness %1 (a)").arg(side.size);
    case u'z':
        return t("leg length %1 (z)").arg(side.size);
    case u's':
        return t("penetration depth %1 (s)").arg(side.size);
    default:
        return t(size_words(side.kind)).arg(side.size);
    }
}

void explain_side(Writer &w, const WeldSideSelection &side, const char *field, const char *name) {
    // An empty side adds nothing, not even its heading.
    if (side.empty())
        return;
    const char *source = "AWS A2.4, ISO 2553: weld symbols and dimensions";
    // The side's name opens a sentence and the weld kind follows after a colon, e.g. "Arrow side:
    // a fillet weld, size 6".
    w.add(field, Join::sentence, t(name), source);
    w.add(field, Join::colon,
          side.kind == WeldKind::none ? t("a weld of no given type")
                                      : t(kind_words[int(side.kind)].of(w.standard)),
          source);
    QStringList dims;
    if (!side.size.isEmpty())
        dims << size_of(side);
    if (!side.throat.isEmpty())
        dims << t("effective throat %1").arg(side.throat);
    if (!side.root.isEmpty())
        dims << t("root opening %1").arg(side.root);
    if (!side.angle.isEmpty())
        dims
            << t("groove angle %1").arg(side.angle.endsWith(u'°') ? side.angle : side.angle + u'°');
    // Spot, plug and stud welds are counted as "in number"; any other kind counts welds.
    if (!side.count.isEmpty())
        dims << (side.kind == WeldKind::spot || side.kind == WeldKind::plug ||
                         side.kind == WeldKind::stud
                     ? t("%1 in number").arg(side.count)
                     : t("%1 welds").arg(side.count));
    // A spot weld's length field is worded as a diameter; every other kind reads it as a length.
    if (!side.length.isEmpty())
        dims << (side.kind == WeldKind::spot ? t("each %1 in diameter").arg(side.length)
                                             : t("each %1 long").arg(side.length));
    if (!side.pitch.isEmpty())
        dims << t("at a pitch of %1 centre to centre").arg(side.pitch);
    for (const QString &d : dims)
        w.add(field, Join::comma, d, source);
    if (side.contour != Contour::none)
        w.add(field, Join::comma, t(contour_words[int(side.contour)].of(w.standard)),
              "AWS A2.4, ISO 2553: contour symbols");
    // Joined with a space so the finish runs straight on from the contour clause, e.g. "finished
    // flush by grinding (G)".
    for (const FinishWords &f : finish_words)
        if (f.letter == side.finish)
            w.add(field, Join::space,
                  iso(w.standard) ? t("%1 (AWS's finish letter %2; ISO 2553 names the finish in "
                                      "the tail or a note)")
                                        .arg(t(f.words), QChar(f.letter))
                                  : t("%1 (%2)").arg(t(f.words), QChar(f.letter)),
                  "AWS A2.4: finish symbols");
}

// An arrow end's meaning, from the weld classes of its glyph.
void explain_end(Writer &w, char16_t code) {
    // A zero code or a code that symbols::find does not know adds nothing.
    const symbols::Symbol *s = code ? symbols::find(code) : nullptr;
    if (!s)
        return;
    namespace W = symbols::weld_class;
    // broken_arrow is tested before arrow, so a glyph with both classes gets only the broken-arrow
    // sentence; field_weld and all_around are tested on their own.
    if (s->weld & W::broken_arrow)
        w.add("arrow", Join::sentence, t("The broken arrow points at the member to be prepared"),
              "AWS A2.4, ISO 2553: arrow");
    else if (s->weld & W::arrow)
        w.add("arrow", Join::sentence, t("The arrow points at the joint"),
              "AWS A2.4, ISO 2553: arrow");
    if (s->weld & W::field_weld)
        w.add("field_weld", Join::sentence, t("The weld is made in the field, at the site"),
              "AWS A2.4, ISO 2553: field weld");
    if (s->weld & W::all_around)
        w.add("all_around", Join::sentence, t("The weld goes all around the joint"),
              "AWS A2.4, ISO 2553: weld all around");
}

// The tail text: an ISO 4063 process number, AWS process letters, or a reference or note.
QString tail_words(const QString &text, Standard standard) {
    // The caller passes trimmed text, so the first word is everything before the first space.
    const QString first = text.section(u' ', 0, 0);
    bool number = !first.isEmpty();
    for (QChar c : first)
        number = number && c.isDigit();
    // A first word made only of digits counts as a process number, and the rest of the text
    // follows it; e.g. "12 see note" gives "Welding process 12 (ISO 4063 reference number), then
    // see note".
    if (number) {
        const QString rest = text.section(u' ', 1).trimmed();
        const QString process = t("Welding process %1 (ISO 4063 reference number)").arg(first);
        return rest.isEmpty() ? process : t("%1, then %2").arg(process, rest);
    }
    // Three to six uppercase letters read as process letters only when they are the whole text;
    // anything else falls through to a general note.
    bool letters = first.size() >= 3 && first.size() <= 6;
    for (QChar c : first)
        letters = letters && c.isUpper() && c.isLetter();
    if (letters && first == text)
        return standard == Standard::Iso1101 ? t("Welding process %1 (AWS letters; ISO 2553 "
                                                 "writes the ISO 4063 number)")
                                                   .arg(text)
                                             : t("Welding process %1").arg(text);
    return t("Procedure, reference or note: %1").arg(text);
}

void explain_weld(Writer &w, const WeldSelection &sel) {
    const char *source = "AWS A2.4, ISO 2553: weld symbols";
    // Arrow and tail ends come first, then the weld type, each side, the texts around the symbol
    // and the other marks.
    explain_end(w, sel.front);
    explain_end(w, sel.end);
    // The type sentence reuses phrase(), so it reads the same as the palette's label for that
    // glyph.
    if (const symbols::Symbol *s = sel.type ? symbols::find(sel.type) : nullptr)
        w.add("weld", Join::sentence, phrase(*s, w.standard), source);
    explain_side(w, sel.arrow_side, "arrow_side", QT_TRANSLATE_NOOP("explain", "Arrow side"));
    explain_side(w, sel.other_side, "other_side", QT_TRANSLATE_NOOP("explain", "Other side"));
    // The above texts are worded as the other side and the below texts as the arrow side; blank
    // ones are skipped.
    const struct {
        const QString &text;
        const char *words;
    } texts[] = {
        {sel.before_above, QT_TRANSLATE_NOOP("explain", "Other side, before the symbol: %1")},
        {sel.before_below, QT_TRANSLATE_NOOP("explain", "Arrow side, before the symbol: %1")},
        {sel.after_above, QT_TRANSLATE_NOOP("explain", "Other side, after the symbol: %1")},
        {sel.after_below, QT_TRANSLATE_NOOP("explain", "Arrow side, after the symbol: %1")},
    };
    for (const auto &x : texts)
        if (!x.text.trimmed().isEmpty())
            w.add("text", Join::sentence, t(x.words).arg(x.text.trimmed()), source);
    if (sel.melt_through)
        w.add("melt_through", Join::sentence,
              t("Melt-through: the root shows complete penetration on the side opposite the weld"),
              "AWS A2.4, ISO 2553: melt-through");
    // Indexed by int(sel.backing), with the empty first row for none, which the test below skips.
    const Words backing[] = {
        {""},
        {QT_TRANSLATE_NOOP("explain", "A backing on the side opposite the weld")},
        {QT_TRANSLATE_NOOP("explain", "A permanent backing strip (M) that stays on the side "
                                      "opposite the weld")},
        {QT_TRANSLATE_NOOP("explain", "A removable backing strip (MR), taken off after "
                                      "welding")},
    };
    if (sel.backing != Backing::none)
        w.add("backing", Join::sentence, t(backing[int(sel.backing)].of(w.standard)),
              "AWS A2.4, ISO 2553: backing");
    if (sel.spacer)
        w.add("spacer", Join::sentence, t("A spacer between the members at the root"),
              "AWS A2.4: spacer");
    if (sel.consumable_insert)
        w.add("insert", Join::sentence, t("A consumable insert at the root"),
              "AWS A2.4: consumable insert");
    // Under Iso1101 the dashed line's position is named; otherwise a note says that the other
    // standard has no dashed line.
    if (sel.dashed_line != DashedLine::none)
        w.add("dashed_line", Join::sentence,
              iso(w.standard)
                  ? t("System A: the dashed line %1 the reference line carries the other side's "
                      "weld")
                        .arg(sel.dashed_line == DashedLine::above ? t("above") : t("below"))
                  : t("The dashed identification line is ISO 2553's System A; AWS A2.4 has none "
                      "and puts the other side above the line"),
              "ISO 2553: System A");
    if (!sel.tail_text.trimmed().isEmpty())
        w.add("tail", Join::sentence, tail_words(sel.tail_text.trimmed(), w.standard),
              "AWS A2.4, ISO 2553: tail");
}

// ---- The symbols beside a frame ----

void explain_datum_feature(Writer &w, const DatumFeature &d) {
    // The same letters fill both %1 markers.
    w.add(
        "datum_feature", Join::sentence,
        t("Datum feature %1: the feature the triangle touches establishes datum %1").arg(d.letters),
        "ASME Y14.5, ISO 5459: datum feature symbol");
    // The open-triangle note differs by standard: allowed under Iso1101, contrasted with a filled
    // one otherwise.
    if (d.open)
        w.add("triangle", Join::comma,
              iso(w.standard) ? t("drawn with an open triangle, which ISO allows")
                              : t("drawn with an open triangle, where ASME Y14.5 fills it"),
              "ASME Y14.5, ISO 5459: datum feature symbol");
}

void explain_target(Writer &w, const DatumTarget &d) {
    const char *source = "ASME Y14.5, ISO 5459: datum targets";
    // The label joins the letters and target number, e.g. "A" and "1" give "A1".
    const QString label = d.letters + d.number;
    QString what;
    // A point wins over any size; then an empty size, a diameter, an "x" in the size and a plain
    // size each choose their wording in that order.
    if (d.point)
        what = t("Datum target point %1: datum %2 is established by contact at a point, marked "
                 "with a cross on the feature");
    else if (d.size.isEmpty())
        what = t("Datum target %1: datum %2 is established by contact at the point or line "
                 "shown on the feature");
    else if (d.dia)
        what = t("Datum target area %1: datum %2 is established by contact over a circular "
                 "area %3 in diameter");
    else if (d.size.contains(u'x', Qt::CaseInsensitive))
        what = t("Datum target area %1: datum %2 is established by contact over a rectangular "
                 "area %3");
    else
        what = t("Datum target area %1: datum %2 is established by contact over an area of "
                 "size %3");
    QString size = d.size;
    // "10x20" is shown as "10 × 20"; the x is matched without case.
    size.replace(u'x', QStringLiteral(" × "), Qt::CaseInsensitive);
    // The two-argument arg fills %1 and %2; only the area wordings still hold a %3, which gets the
    // size.
    what = what.arg(label, d.letters.isEmpty() ? t("(no letter given)") : d.letters);
    if (what.contains(QStringLiteral("%3")))
        what = what.arg(size);
    w.add("datum_target", Join::sentence, what, source);
    if (d.movable)
        w.add("movable", Join::comma,
              t("and the target is movable: its simulator moves along "
                "the direction the symbol shows"),
              "ASME Y14.5: movable datum target");
}

void explain_basic(Writer &w, const BasicDimension &b) {
    // A trailing degree sign makes the value an angle, which takes priority over the dia flag;
    // e.g. "30°" gives "Basic angle 30°".
    const bool angle = b.value.endsWith(u'°');
    QString what = angle   ? t("Basic angle %1")
                   : b.dia ? t("Basic diameter ⌀%1")
                           : t("Basic dimension %1");
    w.add("basic", Join::sentence, what.arg(value_of(b.value)),
          "ASME Y14.5, ISO 1101: basic (theoretically exact) dimension");
    w.add("basic", Join::colon,
          iso(w.standard)
              ? t("a theoretically exact value with no tolerance of its own; the geometric "
                  "tolerances that refer to it govern")
              : t("an exact value with no tolerance of its own; the geometric tolerances that "
                  "refer to it govern"),
          "ASME Y14.5, ISO 1101: basic (theoretically exact) dimension");
}

struct ParameterWords {
    const char *name;
    const char *words;
};
// Matched exactly, with case, against the parameter as written; a parameter not listed is shown as
// written.
const ParameterWords parameter_words[] = {
    {"Ra", QT_TRANSLATE_NOOP("explain", "arithmetic mean roughness Ra")},
    {"Rq", QT_TRANSLATE_NOOP("explain", "root mean square roughness Rq")},
    {"Rz", QT_TRANSLATE_NOOP("explain", "maximum height of the roughness profile Rz")},
    {"Rt", QT_TRANSLATE_NOOP("explain", "total height of the roughness profile Rt")},
    {"Rp", QT_TRANSLATE_NOOP("explain", "maximum peak height Rp")},
    {"Rv", QT_TRANSLATE_NOOP("explain", "maximum valley depth Rv")},
    {"Rsk", QT_TRANSLATE_NOOP("explain", "skewness of the roughness profile Rsk")},
    {"Rku", QT_TRANSLATE_NOOP("explain", "kurtosis of the roughness profile Rku")},
    {"Rmr", QT_TRANSLATE_NOOP("explain", "material ratio Rmr")},
    {"Wa", QT_TRANSLATE_NOOP("explain", "arithmetic mean waviness Wa")},
    {"Wz", QT_TRANSLATE_NOOP("explain", "maximum height of the waviness profile Wz")},
    {"Wt", QT_TRANSLATE_NOOP("explain", "total height of the waviness profile Wt")},
    {"Pt", QT_TRANSLATE_NOOP("explain", "total height of the primary profile Pt")},
};

// Same order and count as lay_signs, checked by the static_assert below; explain_surface pairs
// them by index.
const Words lay_words[] = {
    {QT_TRANSLATE_NOOP("explain", "the lay parallel to the plane of projection of the view (=)")},
    {QT_TRANSLATE_NOOP("explain", "the lay perpendicular to the plane of projection of the view "
                                  "(⊥)")},
    {QT_TRANSLATE_NOOP("explain", "the lay crossed in two slant directions (X)")},
    {QT_TRANSLATE_NOOP("explain", "the lay multidirectional (M)")},
    {QT_TRANSLATE_NOOP("explain", "the lay roughly circular about the centre (C)")},
    {QT_TRANSLATE_NOOP("explain", "the lay roughly radial from the centre (R)")},
    {QT_TRANSLATE_NOOP("explain", "the lay particulate, without direction (P)")},
};
static_assert(std::size(lay_words) == std::size(lay_signs));

QString requirement(const SurfaceRequirement &r, bool microinch, Standard standard) {
    QString name;
    for (const ParameterWords &p : parameter_words)
        if (r.parameter == QLatin1String(p.name))
            name = t(p.words);
    if (name.isEmpty())
        name = r.parameter.isEmpty()
                   ? (iso(standard) ? t("a value without a parameter, which ISO does not read")
                                    : t("arithmetic mean roughness Ra (a bare value)"))
                   : r.parameter;
    const QString amount = (microinch ? t("%1 µin") : t("%1 µm")).arg(value_of(r.value));
    using L = SurfaceRequirement::Limit;
    using B = SurfaceRequirement::Bound;
    // Either a lower limit (L) or the min rule makes the value a minimum, so the words switch from
    // "at most" to "at least".
    const bool lower = r.limit == L::lower || r.bound == B::min;
    QString limit = lower ? t("at least %1") : t("at most %1");
    QString text = t("%1 %2").arg(name, limit.arg(amount));
    if (r.limit == L::upper)
        text += u' ' + t("(upper limit)");
    else if (r.limit == L::lower)
        text += u' ' + t("(lower limit)");
    // The max and min rules replace the 16 % rule wording, which is added only under Iso1101; e.g.
    // Ra 1.6 with no limit or bound under Iso1101 gives "arithmetic mean roughness Ra at most 1.6
    // µm with up to 16 % of measured values allowed above it (the 16 % rule)".
    if (r.bound == B::max)
        text += u' ' + t("with no measured value above it (the max rule)");
    else if (r.bound == B::min)
        text += u' ' + t("with no measured value below it (the min rule)");
    else if (iso(standard))
        text += u' ' + (lower ? t("with up to 16 % of measured values allowed below it (the 16 % "
                                  "rule)")
                              : t("with up to 16 % of measured values allowed above it (the 16 % "
                                  "rule)"));
    return text;
}

void explain_surface(Writer &w, const SurfaceTexture &s) {
    const char *source = "ASME Y14.36, ISO 21920-1: surface texture symbol";
    // Indexed by int(s.process); the three rows are any method, removal required and removal
    // prohibited.
    const char *process[] = {
        QT_TRANSLATE_NOOP("explain", "Surface texture: any production method may make the "
                                     "surface"),
        QT_TRANSLATE_NOOP("explain", "Surface texture: material removal by machining is "
                                     "required"),
        QT_TRANSLATE_NOOP("explain", "Surface texture: material removal is prohibited; the "
                                     "surface stays as it was made"),
    };
    w.add("process", Join::sentence, t(process[int(s.process)]), source);
    QStringList needs;
    // All requirements go into one sentence, listed with "and" before the last.
    for (const SurfaceRequirement &r : s.requirements)
        needs << requirement(r, s.microinch, w.standard);
    if (!needs.isEmpty())
        w.add("requirements", Join::sentence, t("It requires %1").arg(listed(needs)),
              "ASME Y14.36, ISO 21920-1: indication of the parameter");
    // Microinch values are still worded in µin, and Iso1101 adds a note that its values are in
    // micrometres.
    if (s.microinch && iso(w.standard))
        w.add("units", Join::sentence, t("ISO gives its values in micrometres, not microinches"),
              "ISO 21920-1: values in micrometres");
    // A lay that is not among lay_signs adds no clause.
    for (std::size_t n = 0; n < std::size(lay_signs); ++n)
        if (s.lay == QChar(lay_signs[n]))
            w.add("lay", Join::sentence, t("With %1").arg(t(lay_words[n].of(w.standard))),
                  "ASME Y14.36, ISO 21920-1: lay");
    if (s.all_around)
        w.add("all_around", Join::sentence,
              t("It applies to every surface around the outline in the view"),
              "ASME Y14.36, ISO 21920-1: all around");
    if (!s.method.isEmpty())
        w.add("method", Join::sentence, t("Production method: %1").arg(s.method),
              "ASME Y14.36, ISO 21920-1: production method");
    if (!s.allowance.isEmpty())
        w.add("allowance", Join::sentence, t("Machining allowance: %1").arg(s.allowance),
              "ISO 21920-1: machining allowance");
}

} // namespace

QString Explanation::text() const {
    QString out;
    for (const Clause &c : clauses) {
        // A sentence clause adds ". " only when text already precedes it; every other join adds
        // its separator unconditionally before its text.
        switch (c.join) {
        case Join::sentence:
            if (!out.isEmpty())
                out += QStringLiteral(". ");
            break;
        case Join::colon:
            out += QStringLiteral(": ");
            break;
        case Join::space:
            out += u' ';
            break;
        case Join::comma:
            out += QStringLiteral(", ");
            break;
        case Join::and_:
            out += u' ' + t("and") + u' ';
            break;
        }
        out += c.text;
    }
    // One final period closes the last sentence; an empty explanation stays empty.
    if (!out.isEmpty())
        out += u'.';
    return out;
}

Explanation explain(const frame_model::Frame &frame, Standard standard) {
    Writer w{standard, {}};
    explain_frame(w, frame);
    return w.out;
}

Explanation explain(const FrameCallout &callout, Standard standard) {
    // The builder's callout is first turned into a frame, so both paths share explain_frame.
    return explain(frame_model::from_callout(callout), standard);
}

Explanation explain(const WeldSelection &weld, Standard standard) {
    Writer w{standard, {}};
    explain_weld(w, weld);
    return w.out;
}

Explanation explain(const Companion &companion, Standard standard) {
    Writer w{standard, {}};
    // The last branch takes whatever alternative is left; it compiles only if that alternative is
    // a SurfaceTexture.
    std::visit(
        [&w](const auto &c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, DatumFeature>)
                explain_datum_feature(w, c);
            else if constexpr (std::is_same_v<T, DatumTarget>)
                explain_target(w, c);
            else if constexpr (std::is_same_v<T, BasicDimension>)
                explain_basic(w, c);
            else
                explain_surface(w, c);
        },
        companion);
    return w.out;
}

// The weld reader is tried first and then the companion reader, and any other text goes to the
// frame reader; a callout that fails to read gives nullopt, and the reader's error is not passed
// on.
std::optional<Explanation> explain_callout(const QString &callout, Standard standard) {
    if (text_form::is_weld(callout)) {
        const text_form::WeldResult r = text_form::read_weld(callout);
        return r.weld ? std::optional(explain(*r.weld, standard)) : std::nullopt;
    }
    if (text_form::is_companion(callout)) {
        const text_form::CompanionResult r = text_form::read_companion(callout);
        return r.companion ? std::optional(explain(*r.companion, standard)) : std::nullopt;
    }
    // Every entry of both standards, which the builder's frame is one case of.
    const frame_text::Result r = frame_text::read(callout);
    return r.frame ? std::optional(explain(*r.frame, standard)) : std::nullopt;
}

QString phrase(const symbols::Symbol &symbol, Standard standard) {
    // A characteristic gives just its name, and a tolerance-cell modifier gives its entry words,
    // with "(its value)" filling any %1.
    if (const CharacteristicPhrase *c = characteristic_phrase(symbol.kind))
        return t(c->name);
    if (const auto e = entry_of(symbol.kind)) {
        const QString text = t(entry_phrase(*e)->words.of(standard));
        return text.contains(QStringLiteral("%1")) ? text.arg(t("(its value)")) : text;
    }
    namespace W = symbols::weld_class;
    if (symbol.family == symbols::Family::weld_types) {
        // The symbol's translated name is replaced by the kind's words when it starts with a weld
        // kind's name; otherwise the name stays.
        QString what = QCoreApplication::translate("symbols", symbol.name);
        for (const WeldKindName &k : weld_kinds())
            if (what.startsWith(QLatin1String(k.name)))
                what = t(kind_words[int(k.kind)].of(standard));
        // Masks both side bits: both set gives "on both sides", one gives that side, and neither
        // adds nothing.
        const std::uint16_t side = symbol.weld & W::both_sides;
        if (side == W::both_sides)
            what += u' ' + t("on both sides");
        else if (side == W::arrow_side)
            what += u' ' + t("on the arrow side");
        else if (side == W::other_side)
            what += u' ' + t("on the other side");
        if (symbol.weld & W::melt_through)
            what += u' ' + t("with melt-through");
        if (symbol.weld & W::back_weld)
            what += u' ' + t("with a back or backing weld");
        // Only the first character is uppercased, because kind words begin in lowercase for use
        // mid-sentence.
        return what.left(1).toUpper() + what.mid(1);
    }
    // Arrow and tail glyphs are explained in full clauses and joined into text; a symbol matching
    // none of the cases gives an empty string.
    if (symbol.weld & (W::arrow | W::broken_arrow | W::tail)) {
        Writer w{standard, {}};
        explain_end(w, symbol.code);
        if (symbol.weld & W::tail)
            w.add("tail", Join::sentence,
                  t("The tail carries the welding process, a procedure or a note"),
                  "AWS A2.4, ISO 2553: tail");
        return w.out.text();
    }
    return {};
}

} // namespace explain
