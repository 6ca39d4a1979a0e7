/*
 * Builds the characteristic and modifier lists from the symbol table once, on first use, and looks
 * entries up by the symbol font's code point. Each characteristic starts from its framed glyph and
 * then takes the code of the free-standing glyph of the same kind. Both lists are sorted by kind.
 */
#include "characteristics.h"

#include <algorithm>
#include <vector>

namespace codemap {
namespace {

// A characteristic's framed glyph carries its word and Unicode character; its
// free-standing glyph is the row of the same kind.
std::vector<Characteristic> build_characteristics() {
    std::vector<Characteristic> out;
    for (const symbols::Symbol &s : symbols::table())
        if (s.family == symbols::Family::framed_characteristics)
            out.push_back({s.words, s.name, s.unicode.front(), s.code, 0, s.kind});
    for (const symbols::Symbol &s : symbols::table())
        if (s.family == symbols::Family::free_standing_characteristics)
            for (Characteristic &c : out)
                if (c.kind == s.kind)
                    c.composite = s.code;
    std::sort(out.begin(), out.end(),
              [](const Characteristic &a, const Characteristic &b) { return a.kind < b.kind; });
    return out;
}

std::vector<Modifier> build_modifiers() {
    std::vector<Modifier> out;
    for (const symbols::Symbol &s : symbols::table())
        if (s.family == symbols::Family::framed_modifiers && s.words)
            out.push_back({char16_t(s.words[0]), s.unicode.front(), s.code, s.kind});
    std::sort(out.begin(), out.end(),
              [](const Modifier &a, const Modifier &b) { return a.kind < b.kind; });
    return out;
}

const std::vector<Characteristic> &characteristic_list() {
    // The list is built on the first call, even with several threads, and lives for the rest of
    // the program, so the spans handed out point into it.
    static const std::vector<Characteristic> all = build_characteristics();
    return all;
}

const std::vector<Modifier> &modifier_list() {
    static const std::vector<Modifier> all = build_modifiers();
    return all;
}

} // namespace

std::span<const Characteristic> characteristics() {
    return characteristic_list();
}

const Characteristic *characteristic(char16_t code) {
    for (const Characteristic &c : characteristic_list())
        if (c.framed == code || c.composite == code)
            return &c;
    return nullptr;
}

std::span<const Modifier> modifiers() {
    return modifier_list();
}

const Modifier *modifier(char16_t code) {
    for (const Modifier &m : modifier_list())
        if (m.code == code)
            return &m;
    return nullptr;
}

} // namespace codemap
