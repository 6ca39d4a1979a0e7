#include "frame_check.h"

#include "characteristics.h"
#include "symbol_table.h"

#include <array>
#include <cmath>
#include <optional>

namespace check {
namespace {

using symbols::Kind;

// The rules' view of a glyph: its characteristic, from the symbol table.
Kind kind_of(char16_t code) {
    const symbols::Symbol *s = symbols::find(code);
    return s && symbols::is_characteristic(s->kind) ? s->kind : Kind::none;
}

// The circled modifiers, as bits in the table's order M L S T F P U.
enum Modifier : unsigned { M = 1, L = 2, S = 4, T = 8, F = 16, P = 32, U = 64 };

unsigned modifier_of(char16_t code) {
    const codemap::Modifier *m = codemap::modifier(code);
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
    std::array<unsigned, 3> datum_modifiers{};
    bool datum_gap = false; // a datum after an empty compartment
    bool lower = false;     // the lower segment of a composite frame
    bool empty = true;      // nothing chosen in the line itself (a shared symbol aside)
};

Line read_line(const FrameSelection &sel, char16_t composite_symbol, bool lower) {
    Line l;
    l.kind = kind_of(sel.symbol ? sel.symbol : composite_symbol);
    l.dia = sel.dia;
    l.value = sel.tolerance.trimmed();
    QString number = l.value;
    number.replace(u',', u'.');
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (ok && std::isfinite(v))
        l.number = v;
    l.condition = modifier_of(sel.condition);
    bool seen_gap = false;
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
    for (qsizetype i = 0; i < l.letters.size(); ++i)
        if (l.letters.indexOf(l.letters[i], i + 1) >= 0)
            return true;
    return false;
}
bool zero(const Line &l) {
    return l.number && *l.number == 0.0;
}
bool leading_zero(const QString &value) {
    return value.startsWith(u"0.") || value.startsWith(u"0,");
}
bool bare_point(const QString &value) {
    return value.startsWith(u'.') || value.startsWith(u',');
}

using Level = std::optional<Severity>;
constexpr Level Error = Severity::Error, Warning = Severity::Warning, Note = Severity::Note,
                Off = std::nullopt;

// One row: which standard rates it how, when it applies, what the drafter reads
// and where the rule comes from.
template <typename Subject> struct Rule {
    const char *id;
    Level asme, iso;
    bool (*applies)(const Subject &);
    const char *message;
    const char *source;
};

const Rule<Line> line_rules[] = {
    {"value.missing", Error, Error,
     [](const Line &l) { return l.kind != Kind::none && l.value.isEmpty(); },
     "The frame has a characteristic but no tolerance value.", "ASME Y14.5, ISO 1101: frame"},
    {"datum.form", Error, Error, [](const Line &l) { return form(l.kind) && !l.letters.isEmpty(); },
     "Form tolerances (flatness, straightness, circularity, cylindricity) take no datum.",
     "ASME Y14.5, ISO 1101: form tolerances"},
    {"datum.required", Error, Error,
     [](const Line &l) {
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
     [](const Line &l) { return (l.condition & P) != 0; }, "Write the projected height after Ⓟ.",
     "ASME Y14.5, ISO 1101: projected tolerance zone"},
    {"modifier.unequal", Error, Error,
     [](const Line &l) { return (l.condition & U) && !profile(l.kind); },
     "Unequally disposed Ⓤ goes only with a profile tolerance.",
     "ASME Y14.5: unequally disposed profile"},
    {"modifier.unequal-value", Warning, Warning,
     [](const Line &l) { return (l.condition & U) != 0; },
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
         return any_of(l.kind, {Kind::concentricity, Kind::symmetry});
     },
     "Concentricity and symmetry were removed in ASME Y14.5-2018: use position, profile or "
     "runout.",
     "ASME Y14.5-2018"},
};

struct Composite {
    Kind kind;
    Line upper, lower;
};

const Rule<Composite> composite_rules[] = {
    {"composite.characteristic", Error, Error,
     [](const Composite &c) { return !(c.kind == Kind::position || profile(c.kind)); },
     "Only position and the profiles can be composite frames.",
     "ASME Y14.5: composite tolerancing"},
    {"composite.tolerance", Error, Error,
     [](const Composite &c) {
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
         return c.upper.dia != c.lower.dia ||
                (c.upper.condition & (M | L)) != (c.lower.condition & (M | L));
     },
     "The segments differ in zone shape (⌀) or material condition.",
     "ASME Y14.5: composite tolerancing"},
    {"standard.iso-composite", Off, Warning, [](const Composite &) { return true; },
     "Composite frames have no meaning in ISO 1101: use two separate frames.", "ISO 1101"},
    {"standard.number-style", Note, Off,
     [](const Composite &c) {
         return (leading_zero(c.upper.value) && bare_point(c.lower.value)) ||
                (bare_point(c.upper.value) && leading_zero(c.lower.value));
     },
     "The values mix inch style (.005, no leading zero) and millimetre style (0.05).",
     "ASME Y14.5: decimal values"},
};

// Weld ends and types, by their weld class in the symbol table.
bool weld_class(char16_t code, std::uint16_t bits) {
    const symbols::Symbol *s = code ? symbols::find(code) : nullptr;
    return s && (s->weld & bits) != 0;
}
bool broken_arrow(char16_t code) {
    return weld_class(code, symbols::weld_class::broken_arrow);
}
bool prepared_member_groove(char16_t code) {
    return weld_class(code, symbols::weld_class::prepared_member);
}

// A side's weld, and the weld types that prepare one member.
bool prepared(WeldKind k) {
    return k == WeldKind::bevel || k == WeldKind::j_groove || k == WeldKind::flare_bevel;
}
bool any_side(const WeldSelection &w, bool (*test)(const WeldSideSelection &)) {
    return test(w.arrow_side) || test(w.other_side);
}
bool welded(const WeldSideSelection &s) {
    return s.kind != WeldKind::none;
}
bool has_dimensions(const WeldSideSelection &s) {
    return !(leading_dimensions(s) + trailing_dimensions(s)).isEmpty();
}
bool is_tail(char16_t code) {
    return weld_class(code, symbols::weld_class::tail);
}

const Rule<WeldSelection> weld_rules[] = {
    {"weld.broken-arrow", Warning, Warning,
     [](const WeldSelection &w) {
         return (broken_arrow(w.front) || broken_arrow(w.end)) && !prepared_member_groove(w.type) &&
                !prepared(w.arrow_side.kind) && !prepared(w.other_side.kind);
     },
     "A broken arrow points at the member to prepare: use it only with a bevel, J or "
     "flare-bevel groove.",
     "AWS A2.4: arrow significance"},
    {"weld.text-without-type", Warning, Warning,
     [](const WeldSelection &w) {
         return w.type == 0 && !any_side(w, welded) &&
                (!(w.before_above + w.before_below + w.after_above + w.after_below)
                      .trimmed()
                      .isEmpty() ||
                 any_side(w, has_dimensions));
     },
     "The symbol has dimensions or texts but no weld type.", "AWS A2.4, ISO 2553"},
    {"weld.melt-through-fillet", Error, Error,
     [](const WeldSelection &w) {
         return w.melt_through &&
                (w.arrow_side.kind == WeldKind::fillet || w.other_side.kind == WeldKind::fillet);
     },
     "Melt-through goes opposite a groove welded from one side, never with a fillet weld.",
     "AWS A2.4, ISO 2553: melt-through"},
    {"weld.opposite-both-sides", Warning, Warning,
     [](const WeldSelection &w) {
         return (w.melt_through || w.backing != Backing::none || w.consumable_insert) &&
                welded(w.arrow_side) && welded(w.other_side);
     },
     "Melt-through, backing and a consumable insert stand opposite a weld made from one "
     "side, but both sides carry a weld.",
     "AWS A2.4, ISO 2553: supplementary symbols"},
    {"weld.iso-fillet-prefix", Off, Warning,
     [](const WeldSelection &w) {
         return any_side(w, [](const WeldSideSelection &s) {
             return s.kind == WeldKind::fillet && !s.size.isEmpty() && s.prefix != u'a' &&
                    s.prefix != u'z';
         });
     },
     "An ISO fillet weld's size says what it is: a for the throat, z for the leg (a5, z7).",
     "ISO 2553: fillet weld dimensions"},
    {"weld.asme-prefix", Note, Off,
     [](const WeldSelection &w) {
         return any_side(w, [](const WeldSideSelection &s) { return s.prefix != 0; });
     },
     "AWS A2.4 gives sizes without a, z or s: those letters are ISO 2553's.",
     "AWS A2.4: weld size"},
    {"weld.contour-finish", Note, Off,
     [](const WeldSelection &w) {
         return any_side(w, [](const WeldSideSelection &s) {
             return s.contour != Contour::none && s.contour != Contour::toes_blended &&
                    s.finish == 0;
         });
     },
     "A contour without a finish letter (C, G, M, R, H, U) is to be obtained by welding alone.",
     "AWS A2.4: contour and finish symbols"},
    {"weld.finish-without-contour", Warning, Warning,
     [](const WeldSelection &w) {
         return any_side(w, [](const WeldSideSelection &s) {
             return s.finish != 0 &&
                    (s.contour == Contour::none || s.contour == Contour::toes_blended);
         });
     },
     "A finish letter stands on a flush, convex or concave contour symbol.",
     "AWS A2.4: contour and finish symbols"},
    {"weld.iso-finish", Off, Note,
     [](const WeldSelection &w) {
         return any_side(w, [](const WeldSideSelection &s) { return s.finish != 0; });
     },
     "ISO 2553 has no finish letters: name the finishing method in the tail or a note.",
     "ISO 2553: supplementary symbols"},
    {"weld.asme-toes-blended", Note, Off,
     [](const WeldSelection &w) {
         return any_side(
             w, [](const WeldSideSelection &s) { return s.contour == Contour::toes_blended; });
     },
     "Toes blended smoothly is ISO 2553's symbol; AWS A2.4 says it in a note.",
     "AWS A2.4: contour symbols"},
    {"weld.asme-dashed-line", Warning, Off,
     [](const WeldSelection &w) { return w.dashed_line != DashedLine::none; },
     "AWS A2.4 has no dashed identification line: the other side is above the line.",
     "AWS A2.4: reference line"},
    {"weld.system-a-continuous-line", Off, Error,
     [](const WeldSelection &w) {
         const symbols::Symbol *s = w.type ? symbols::find(w.type) : nullptr;
         return w.dashed_line != DashedLine::none && s &&
                (s->weld & symbols::weld_class::other_side);
     },
     "Under System A the other side's weld stands on the dashed line, but the weld type "
     "puts it on the continuous line: give the sides their own welds.",
     "ISO 2553: System A"},
    {"weld.system-a-symmetric", Off, Note,
     [](const WeldSelection &w) {
         return w.dashed_line != DashedLine::none && welded(w.arrow_side) &&
                w.arrow_side == w.other_side;
     },
     "A symmetrical weld needs no dashed identification line.", "ISO 2553: System A"},
    {"weld.intermittent-pitch", Warning, Warning,
     [](const WeldSelection &w) {
         return any_side(w, [](const WeldSideSelection &s) {
             return !s.count.isEmpty() && !s.length.isEmpty() && s.pitch.isEmpty() &&
                    s.kind != WeldKind::spot && s.kind != WeldKind::plug;
         });
     },
     "An intermittent weld gives its pitch after the length: n × l (e) or L-P.",
     "AWS A2.4, ISO 2553: intermittent welds"},
    {"weld.tail-text-without-tail", Warning, Warning,
     [](const WeldSelection &w) {
         return !w.tail_text.trimmed().isEmpty() && !is_tail(w.front) && !is_tail(w.end);
     },
     "The tail text needs a tail at one end of the reference line.", "AWS A2.4, ISO 2553: tail"},
};

Level level(const Level &asme, const Level &iso, Standard standard) {
    return standard == Standard::AsmeY14_5_2018 ? asme : iso;
}

template <typename Subject, std::size_t N>
void apply(const Rule<Subject> (&rules)[N], const Subject &subject, Standard standard,
           Segment segment, std::vector<Finding> &out) {
    for (const Rule<Subject> &r : rules) {
        const Level l = level(r.asme, r.iso, standard);
        if (l && r.applies(subject))
            out.push_back({QString::fromLatin1(r.id), *l, QString::fromUtf8(r.message),
                           QString::fromUtf8(r.source), segment});
    }
}

} // namespace

std::vector<Finding> check_frame(const FrameCallout &frame, Standard standard) {
    std::vector<Finding> out;
    const bool composite = frame.composite && frame.composite_symbol != 0;
    const char16_t shared = composite ? frame.composite_symbol : 0;
    const Line upper = read_line(frame.upper, shared, false);
    if (!upper.empty)
        apply(line_rules, upper, standard, Segment::Upper, out);
    const Line lower = read_line(frame.lower, shared, composite);
    if (frame.composite && !lower.empty) {
        apply(line_rules, lower, standard, Segment::Lower, out);
        if (composite)
            apply(composite_rules, Composite{kind_of(shared), upper, lower}, standard,
                  Segment::Both, out);
    }
    // Errors first, then warnings, then notes; each group in table order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding &a, const Finding &b) { return a.severity < b.severity; });
    return out;
}

std::vector<Finding> check_weld(const WeldSelection &weld, Standard standard) {
    std::vector<Finding> out;
    apply(weld_rules, weld, standard, Segment::Upper, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding &a, const Finding &b) { return a.severity < b.severity; });
    return out;
}

QString standard_name(Standard standard) {
    return standard == Standard::AsmeY14_5_2018 ? QStringLiteral("ASME (Y14.5, AWS A2.4)")
                                                : QStringLiteral("ISO (1101, 2553)");
}

QString former_standard_name(Standard standard) {
    return standard == Standard::AsmeY14_5_2018 ? QStringLiteral("ASME Y14.5-2018")
                                                : QStringLiteral("ISO 1101");
}

QString severity_sign(Severity severity) {
    switch (severity) {
    case Severity::Error:
        return QStringLiteral("✖");
    case Severity::Warning:
        return QStringLiteral("⚠");
    case Severity::Note:
        break;
    }
    return QStringLiteral("ℹ");
}

QString describe(const Finding &finding) {
    QString where;
    if (finding.segment == Segment::Lower)
        where = QStringLiteral("Lower segment: ");
    return severity_sign(finding.severity) + u' ' + where + finding.message;
}

} // namespace check
