// The geometric characteristics and the circled modifiers of a frame, with the
// words and Unicode characters that name them and the symbol font's code
// points: views of the symbol table.
#pragma once

#include "symbol_table.h"

#include <QString>
#include <span>

namespace codemap {

struct Characteristic {
    const char *word;   // the text form's short word: "pos", "flat", ...
    const char *name;   // "position"
    char16_t unicode;   // the standard character: U+2316 for position
    char16_t framed;    // inside a frame (the Symbol list)
    char16_t composite; // free-standing (the Composite list)
    symbols::Kind kind;
};
// In the text form's order: position, flatness, straightness, ...
std::span<const Characteristic> characteristics();
// By the symbol font's code point (framed or free-standing); null when none.
const Characteristic *characteristic(char16_t code);

struct Modifier {
    char16_t letter;  // "M"
    char16_t unicode; // the circled capital: U+24C2
    char16_t code;    // the symbol font's circled letter (the condition lists)
    symbols::Kind kind;
};
// In the order M L S T F P U.
std::span<const Modifier> modifiers();
const Modifier *modifier(char16_t code);

} // namespace codemap
