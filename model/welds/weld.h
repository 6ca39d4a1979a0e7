// Composing a welding symbol from the weld builder's selections.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

// A weld on one side of the joint, as AWS A2.4 and ISO 2553 draw it.
enum class WeldKind : std::uint8_t {
    none,
    fillet,
    square,
    v_groove,
    bevel,
    u_groove,
    j_groove,
    flare_v,
    flare_bevel,
    scarf,
    plug,
    spot,
    seam,
    stud,
    surfacing,
    edge,
    edge_flange,
    corner_flange,
    back, // back or backing weld
};

// The weld face's contour; toes blended is ISO 2553's.
enum class Contour : std::uint8_t { none, flush, convex, concave, toes_blended };

// What stands on the side opposite the weld: AWS's backing, ISO's permanent (M)
// and removable (MR) backing strip.
enum class Backing : std::uint8_t { none, backing, permanent, removable };

// ISO 2553 System A: the dashed identification line beside the continuous
// reference line, which carries the other side's weld.
enum class DashedLine : std::uint8_t { none, above, below };

// One side's weld with its supplementary symbols and dimensions, each as
// typed (digits, fractions), in the order the standards print them.
struct WeldSideSelection {
    WeldKind kind = WeldKind::none;
    Contour contour = Contour::none;
    char16_t finish = 0; // AWS finish letter C, G, M, R, H or U; zero for none
    char16_t prefix = 0; // ISO's a (throat), z (leg) or s (penetration); zero for none
    QString size = {};   // size, leg or depth of preparation
    QString throat = {}; // effective throat, written in parentheses
    QString angle = {};  // groove angle in degrees
    QString root = {};   // root opening
    QString count = {};  // number of welds or spots
    QString length = {}; // length of each weld (a spot's diameter after a count)
    QString pitch = {};  // centre to centre
    bool empty() const { return *this == WeldSideSelection{}; }
    bool operator==(const WeldSideSelection &) const = default;
};

struct WeldSelection {
    char16_t front = 0; // left end; zero when nothing is chosen
    char16_t type = 0;  // weld symbol
    char16_t end = 0;   // right end
    QString before_above, before_below, after_above, after_below; // as typed
    // Every member below has its own initializer, so that a selection listed
    // up to the texts ({front, type, end, texts...}) leaves them unset quietly.
    WeldSideSelection arrow_side = {};
    WeldSideSelection other_side = {};
    bool melt_through = false;
    Backing backing = Backing::none;
    bool spacer = false;
    bool consumable_insert = false;
    QString tail_text = {}; // welding process, procedure reference or note, as typed
    DashedLine dashed_line = DashedLine::none;
    // Whether anything beyond the lists and the four texts is chosen.
    bool hasSides() const;
    bool operator==(const WeldSelection &) const = default;
};

// A weld kind's word in the text form ("fillet", "V", "flare-bevel") and its
// name ("Fillet weld"), which names its glyphs in the symbol table.
struct WeldKindName {
    WeldKind kind;
    const char *word;
    const char *name;
};
std::span<const WeldKindName> weld_kinds();
const WeldKindName *weld_kind(WeldKind kind);

// Left end, the text before the weld symbol, the weld symbol, each side's
// weld with its dimensions, the text after it, the right end; the tail text
// after the tail's fork. Text characters without a weld glyph are left out.
QString compose_weld(const WeldSelection &sel);

// One weld text field converted to glyphs above or below the reference line.
QString convert_weld_text(const QString &text, bool above);

// A side's dimensions as glyphs above or below the line: the weld text's
// characters with lower case, "°", "×" and "=".
QString convert_dimensions(const QString &text, bool above);

// The tail text as glyphs beside the tail's fork.
QString convert_tail_text(const QString &text);

// A side's dimensions where the standards print them: left of the side's
// symbol the size with its prefix and the effective throat ("a5", "6(5)");
// inside it the root opening; beyond it, away from the line, the groove angle
// and a count of spots, plugs or studs ("60°", "(4)"); right of it the length
// with its pitch ("50-100", "3×50(100)") or a pitch alone.
struct SideDimensions {
    QString left, inside, beyond, right;
    bool empty() const { return (left + inside + beyond + right).isEmpty(); }
};
SideDimensions side_dimensions(const WeldSideSelection &side);
