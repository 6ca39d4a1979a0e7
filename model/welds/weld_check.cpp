/*
 * Checks a weld selection against welding-symbol rules and returns the findings ordered by
 * severity, never changing the selection. Each weld_rules entry holds an identifier, two
 * severities, a predicate over the whole selection, a message and the clause it cites. Rules named
 * for ISO are Off in the first severity and those named asme are Off in the second, so the pair
 * follows the chosen standard. The helpers above the table classify weld kinds, end and type
 * glyphs and typed dimensions, keeping each predicate to one expression.
 */
#include "weld_check.h"

#include "rule_table.h"
#include "symbol_table.h"

#include <optional>

namespace check {
namespace {

using namespace rule_table;

// Weld ends and types, by their weld class in the symbol table.
bool weld_class(char16_t code, std::uint16_t bits) {
    // A zero code is never looked up, and a null result from find counts as no class, so every
    // class test on either is false.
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
    // These are the kinds that prepare only one member, which a broken arrow singles out;
    // weld.broken-arrow also accepts a weld type of the prepared-member class.
    return k == WeldKind::bevel || k == WeldKind::j_groove || k == WeldKind::flare_bevel;
}
bool any_side(const WeldSelection &w, bool (*test)(const WeldSideSelection &)) {
    return test(w.arrow_side) || test(w.other_side);
}
bool welded(const WeldSideSelection &s) {
    return s.kind != WeldKind::none;
}
bool has_dimensions(const WeldSideSelection &s) {
    return !side_dimensions(s).empty();
}
bool is_tail(char16_t code) {
    return weld_class(code, symbols::weld_class::tail);
}

// A dimension as typed ("6", "1.5", "1,5", "1/4") as a number; none when it
// is not one.
std::optional<double> number(const QString &text) {
    // Commas become points, then the text splits at the first slash: "1,5" gives 1.5 and "1/4"
    // gives 1 / 4 = 0.25. An unparsable part, as in "1/" or "x", or a zero denominator, as in
    // "3/0", gives nullopt, so no division by zero happens.
    QString t = text.trimmed();
    t.replace(u',', u'.');
    const qsizetype slash = t.indexOf(u'/');
    bool ok = false, ok_below = true;
    double below = 1;
    const double above = (slash < 0 ? t : t.left(slash)).toDouble(&ok);
    if (slash >= 0)
        below = t.mid(slash + 1).toDouble(&ok_below);
    if (!ok || !ok_below || below == 0)
        return std::nullopt;
    return above / below;
}
bool groove(WeldKind k) {
    // Relies on WeldKind's order: every kind from square to scarf is a groove, so adding a kind
    // inside that range or reordering it changes this test.
    return k >= WeldKind::square && k <= WeldKind::scarf;
}
// The welds that join from one side only (a hole, a stud, a layer on a face).
bool one_sided(WeldKind k) {
    return k == WeldKind::plug || k == WeldKind::surfacing || k == WeldKind::stud;
}
bool fillet_only(const WeldSelection &w) {
    const auto fillet_or_none = [](WeldKind k) {
        return k == WeldKind::fillet || k == WeldKind::none;
    };
    // True only when a side is welded and neither side is anything but a fillet, so an empty
    // selection is not fillet-only.
    return (welded(w.arrow_side) || welded(w.other_side)) && fillet_or_none(w.arrow_side.kind) &&
           fillet_or_none(w.other_side.kind);
}
bool any_dimension(const WeldSideSelection &s, bool (*test)(double)) {
    // Angle and root are not among these; the angle has its own range rule. Empty fields are
    // skipped, and text that is not a number counts as no value, not as a failure.
    for (const QString *d : {&s.size, &s.throat, &s.count, &s.length, &s.pitch})
        if (const auto v = d->isEmpty() ? std::nullopt : number(*d); v && test(*v))
            return true;
    return false;
}

// check_weld sorts the findings by severity after apply, so order here matters at most among
// findings of equal severity.
const Rule<WeldSelection> weld_rules[] = {
    {"weld.broken-arrow", Warning, Warning,
     [](const WeldSelection &w) {
         // Fires when either end is a broken arrow but nothing prepares a single member: neither
         // the weld type's class nor either side's kind.
         return (broken_arrow(w.front) || broken_arrow(w.end)) && !prepared_member_groove(w.type) &&
                !prepared(w.arrow_side.kind) && !prepared(w.other_side.kind);
     },
     "A broken arrow points at the member to prepare: use it only with a bevel, J or "
     "flare-bevel groove.",
     "AWS A2.4: arrow significance"},
    {"weld.text-without-type", Warning, Warning,
     [](const WeldSelection &w) {
         // Only for a symbol with neither a weld type nor a side kind; texts of spaces alone do
         // not count, while any side with dimensions does.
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
         // Fires only when both sides carry a kind: one welded side with these symbols opposite is
         // their normal use.
         return (w.melt_through || w.backing != Backing::none || w.consumable_insert) &&
                welded(w.arrow_side) && welded(w.other_side);
     },
     "Melt-through, backing and a consumable insert stand opposite a weld made from one "
     "side, but both sides carry a weld.",
     "AWS A2.4, ISO 2553: supplementary symbols"},
    {"weld.iso-fillet-prefix", Off, Warning,
     [](const WeldSelection &w) {
         // A fillet size with no prefix, or with s, is flagged; a fillet without a size passes.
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
             // Toes blended takes no finish letter, so both finish rules treat it like no contour:
             // this rule ignores it and the next one flags a letter on it.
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
         // Compares whole sides, dimensions, contour and finish included, so sides differing only
         // in a size are not symmetric.
         return w.dashed_line != DashedLine::none && welded(w.arrow_side) &&
                w.arrow_side == w.other_side;
     },
     "A symmetrical weld needs no dashed identification line.", "ISO 2553: System A"},
    {"weld.intermittent-pitch", Warning, Warning,
     [](const WeldSelection &w) {
         return any_side(w, [](const WeldSideSelection &s) {
             // Spots and plugs are exempt, a spot's length being its diameter. Example: count 3
             // and length 50 with no pitch on a fillet is flagged; with pitch 100 it is not.
             return !s.count.isEmpty() && !s.length.isEmpty() && s.pitch.isEmpty() &&
                    s.kind != WeldKind::spot && s.kind != WeldKind::plug;
         });
     },
     "An intermittent weld gives its pitch after the length: n × l (e) or L-P.",
     "AWS A2.4, ISO 2553: intermittent welds"},
    {"weld.groove-dimensions", Error, Error,
     [](const WeldSelection &w) {
         return any_side(w, [](const WeldSideSelection &s) {
             // An angle is allowed on every groove but square and on a plug (countersink), a root
             // on every groove including square; a side without a kind is skipped. Example: a
             // fillet with angle 45 is flagged.
             const bool angle = !s.angle.isEmpty() &&
                                !(groove(s.kind) && s.kind != WeldKind::square) &&
                                s.kind != WeldKind::plug && s.kind != WeldKind::none;
             const bool root = !s.root.isEmpty() && !groove(s.kind) && s.kind != WeldKind::none;
             return angle || root;
         });
     },
     "A groove angle or root opening belongs to a groove weld (a plug's countersink angle "
     "too), not to this weld.",
     "AWS A2.4, ISO 2553: groove weld dimensions"},
    {"weld.backing-with-fillet", Error, Error,
     [](const WeldSelection &w) {
         return (w.backing != Backing::none || w.spacer) && fillet_only(w);
     },
     "Backing and a spacer go with groove welds, never with fillet welds alone.",
     "AWS A2.4, ISO 2553: backing and spacer"},
    {"weld.one-sided-both-sides", Error, Error,
     [](const WeldSelection &w) {
         // Any pairing of plug, surfacing and stud counts, not only one kind twice.
         return one_sided(w.arrow_side.kind) && one_sided(w.other_side.kind);
     },
     "A plug, slot, surfacing or stud weld is made from one side: it cannot stand on both "
     "sides of the line.",
     "AWS A2.4, ISO 2553: plug, slot, surfacing and stud welds"},
    {"weld.stud-other-side", Error, Off,
     [](const WeldSelection &w) { return w.other_side.kind == WeldKind::stud; },
     "A stud weld stands on the arrow side only: the arrow points at the surface the stud "
     "is welded to.",
     "AWS A2.4: stud welds"},
    {"weld.zero-dimension", Error, Error,
     [](const WeldSelection &w) {
         return any_side(w, [](const WeldSideSelection &s) {
             // Catches zero and negative values; "0,0" and "0/5" parse to 0 as well.
             return any_dimension(s, [](double v) { return v <= 0; });
         });
     },
     "A size, throat, count, length or pitch of 0 makes no weld.",
     "AWS A2.4, ISO 2553: weld dimensions"},
    {"weld.angle-over-180", Error, Error,
     [](const WeldSelection &w) {
         return any_side(w, [](const WeldSideSelection &s) {
             const auto a = s.angle.isEmpty() ? std::nullopt : number(s.angle);
             // 180 itself passes; 0, negative and larger values fail.
             return a && (*a <= 0 || *a > 180);
         });
     },
     "A groove or countersink angle lies above 0° and at most 180°.",
     "AWS A2.4, ISO 2553: groove angle"},
    {"weld.pitch-shorter-than-length", Error, Error,
     [](const WeldSelection &w) {
         return any_side(w, [](const WeldSideSelection &s) {
             // Example: "50-100" gives length 50 and pitch 100 and passes; length 100 with pitch
             // 50 fails, and equal values pass.
             const auto l = s.length.isEmpty() ? std::nullopt : number(s.length);
             const auto p = s.pitch.isEmpty() ? std::nullopt : number(s.pitch);
             // A spot's "n × d (e)" gives its diameter where a length stands.
             return l && p && *p < *l && s.kind != WeldKind::spot;
         });
     },
     "The pitch, centre to centre, cannot be shorter than each weld's length.",
     "AWS A2.4, ISO 2553: intermittent welds"},
    {"weld.melt-through-without-groove", Error, Error,
     [](const WeldSelection &w) {
         // Only without a weld type glyph; fillet sides are left to weld.melt-through-fillet, so
         // this rule does not report them again.
         return w.melt_through && w.type == 0 && !groove(w.arrow_side.kind) &&
                !groove(w.other_side.kind) && w.arrow_side.kind != WeldKind::fillet &&
                w.other_side.kind != WeldKind::fillet;
     },
     "Melt-through stands opposite a groove weld: give the side its groove.",
     "AWS A2.4, ISO 2553: melt-through"},
    {"weld.tail-at-both-ends", Error, Error,
     [](const WeldSelection &w) { return is_tail(w.front) && is_tail(w.end); },
     "A welding symbol has one tail: the other end carries the arrow.", "AWS A2.4, ISO 2553: tail"},
    {"weld.tail-text-without-tail", Warning, Warning,
     [](const WeldSelection &w) {
         return !w.tail_text.trimmed().isEmpty() && !is_tail(w.front) && !is_tail(w.end);
     },
     "The tail text needs a tail at one end of the reference line.", "AWS A2.4, ISO 2553: tail"},
};

} // namespace

std::vector<Finding> check_weld(const WeldSelection &weld, Standard standard) {
    std::vector<Finding> out;
    // The table goes through apply with the chosen standard and Segment::Upper, collecting into
    // out; the findings are then ordered by severity.
    apply(weld_rules, weld, standard, Segment::Upper, out);
    sort_by_severity(out);
    return out;
}

} // namespace check
