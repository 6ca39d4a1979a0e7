// The symbol font's vocabulary as the builders and the window use it: every
// list and palette and the character conversions, all read from the symbol table.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace codemap {

// Frame pieces emitted by the tolerance frame builder.
inline constexpr char16_t frame_left_end = 0x00EB;
inline constexpr char16_t compartment_divider = 0x00EC;
inline constexpr char16_t frame_right_end = 0x00ED;
inline constexpr char16_t framed_diameter = 0x00E0;
// Free-standing diameter sign: the caption of the diameter check box.
inline constexpr char16_t diameter_sign = 0x00A1;
// Probe glyphs of the image renderer.
inline constexpr char16_t thin_bar = 0x00DC;
inline constexpr char16_t empty_compartment = 0x2013;
inline constexpr char16_t weld_space = 0x0390;

struct Glyph {
    char16_t code;
    QString family;
    QString meaning;
    bool outline; // false only for the reserved code points that are never produced
};

// Every code point the program can show or emit, in code point order.
const std::vector<Glyph> &glyphs();
// What a code point depicts ("position", "circled M (maximum material condition)"), or empty.
QString meaning(char16_t code);

// The contents of the drop-down lists; each starts with its empty item.
const QStringList &symbol_items();
const QStringList &composite_items();
const QStringList &condition_items();
const QStringList &tolerance_items();
// The preset tolerances as typed (".001" …), in the order of the preset list
// after its empty item, which shows them framed.
const QStringList &tolerance_presets();
const QStringList &datum_items();
const QStringList &weld_front_items();
const QStringList &weld_type_items();
const QStringList &weld_end_items();
const QStringList &font_size_items();

// The two palette pages, row by row, each entry one button's character.
using PaletteRow = std::vector<char16_t>;
const std::vector<PaletteRow> &palette_symbols();
const std::vector<PaletteRow> &palette_symbols2();

// "." and the digits become framed characters; every other code unit stays.
char16_t tolerance_char(char16_t c);
QString convert_tolerance(const QString &text);
// The tolerance field's text as typed: the field shows what it frames, and
// reads it back by the same rows of the symbol table.
QString typed_tolerance(const QString &field);

// A datum list's letter "A"..."Z" to its framed letter.
char16_t framed_datum_letter(char16_t c);

enum class WeldSide { Above, Below };
// A weld text character to its glyph above or below the reference line; nothing
// for characters the font has no weld text glyph for.
std::optional<char16_t> weld_char(char16_t c, WeldSide side);
// A dimension character (the weld text's, lower case, °, ×, =) to its glyph.
std::optional<char16_t> dimension_char(char16_t c, WeldSide side);
// A tail text character to its glyph beside the tail's fork.
std::optional<char16_t> tail_char(char16_t c);

} // namespace codemap
