// The symbol table: one row per glyph of the symbol font, with everything the
// program knows about it. The code map's lists and palettes, the
// characteristics and modifiers, the text form's words, the rule check's kinds
// and weld classes and the font's manifest are all read from it: a symbol is
// added by adding its row (and its drawing in the font's sources).
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace symbols {

// The font's families: the font's generator draws each glyph by its family
// and name, so both are kept exactly as they are written.
enum class Family : std::uint8_t {
    frame_ends_and_divider,
    empty_compartment,
    slanted_frame_ends,
    pointed_frame_ends,
    tall_parentheses,
    thin_vertical_bar,
    framed_characteristics,
    free_standing_characteristics,
    framed_modifiers,
    free_standing_modifiers,
    framed_number_signs,
    framed_diameter_and_square,
    framed_brackets,
    other_framed_signs,
    free_standing_dimensioning_signs,
    free_standing_other_shapes,
    units,
    surface_texture,
    weld_arrow_ends_left,
    weld_arrow_ends_right,
    weld_types,
    weld_space,
    framed_digits,
    framed_datum_letters,
    weld_text_above,
    weld_text_below,
    reserved,
    datum_feature_leaders,
    datum_target_pieces,
    surface_texture_extended,
    small_text_upper,
    small_text_lower,
    small_text_above,
    datum_target_lettered, // the datum target and surface texture at the drawing's letter height
    target_text_upper,
    target_text_lower,
    surface_texture_lettered,
    surface_text_first,
    surface_text_second,
    surface_text_above,
    weld_places,      // the weld symbol's place on the line and the dashed line's pieces
    weld_marks_above, // one side's weld and supplementary symbols, drawn over the place
    weld_marks_below,
    weld_marks_above_dashed,
    weld_marks_below_dashed,
    weld_tail_text,
    weld_dimensions_above, // lower case and signs beside the weld text
    weld_dimensions_below,
    weld_all_around_left, // left and right ends the lists do not offer
    weld_all_around_right,
    weld_dimensions_placed, // steps along the line and characters placed beside, inside and beyond
                            // a symbol
};
// "Framed characteristics", "Weld types": the family's name in the font's manifest.
QString family_name(Family family);

// What the rule check sees in a glyph: a geometric characteristic (in the
// text form's order) or a modifier (in the order M L S T F P U).
enum class Kind : std::uint8_t {
    none,
    position,
    flatness,
    straightness,
    circularity,
    cylindricity,
    line_profile,
    surface_profile,
    perpendicularity,
    parallelism,
    angularity,
    concentricity,
    symmetry,
    circular_runout,
    total_runout,
    maximum_material,
    least_material,
    regardless_of_size,
    tangent_plane,
    free_state,
    projected_zone,
    unequally_disposed,
};
inline bool is_characteristic(Kind k) {
    return k >= Kind::position && k <= Kind::total_runout;
}
inline bool is_modifier(Kind k) {
    return k >= Kind::maximum_material;
}

// How the weld rules class a weld end or weld type, as bits.
namespace weld_class {
enum : std::uint16_t {
    none = 0,
    arrow_side = 1 << 0, // below the reference line
    other_side = 1 << 1, // above it
    both_sides = arrow_side | other_side,
    prepared_member = 1 << 2, // a groove where one member is prepared: bevel, J, flare-bevel
    melt_through = 1 << 3,
    back_weld = 1 << 4,
    tail = 1 << 5,
    arrow = 1 << 6,
    broken_arrow = 1 << 7, // points at the member to prepare
    field_weld = 1 << 8,
    all_around = 1 << 9,
};
}

// The lists and palette rows a glyph can stand in. `tolerance_field` holds the
// characters the tolerance field frames as they are typed.
enum class List : std::uint8_t {
    symbol,     // SymbolCombobox
    composite,  // Composite
    condition,  // ConditionCombobox and the datum modifier lists
    weld_front, // WeldFrontCombo
    weld_type,  // WeldTypeCombo
    weld_end,   // WeldEndCombo
    symbols_row1,
    symbols_row2,
    symbols_row3,
    symbols_row4,
    symbols_row5,
    symbols2_row1,
    symbols2_row2,
    symbols2_row3,
    symbols2_row4,
    tolerance_field,
};

// A glyph's place in a list: counted from 1, after a list's empty item.
struct Place {
    List list;
    std::uint8_t index;
};

struct Symbol {
    char16_t code = 0; // never moved: stored lines rely on it
    Family family = Family::reserved;
    const char *name = ""; // what it depicts, as tool tips say it
    // The Unicode character it stands for, written first, then the look-alikes
    // read as the same; empty when Unicode has none.
    std::u16string_view unicode;
    const char *words = nullptr; // the text form's word, when it has one
    Kind kind = Kind::none;
    std::uint16_t weld = weld_class::none;
    std::initializer_list<Place> places;
    bool outline = true; // false only for the reserved code points that are never produced
};

// Every row, in table order (family by family).
std::span<const Symbol> table();
// The row of a code point; null when the font has none.
const Symbol *find(char16_t code);
// The codes of a list in its order, without the empty item.
std::vector<char16_t> list(List which);
// The row of `family` that stands for the Unicode character `c` (a look-alike too).
const Symbol *by_unicode(Family family, char16_t c);

} // namespace symbols
