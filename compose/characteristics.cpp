#include "characteristics.h"

namespace codemap {
namespace {

// Symbols after Unicode's names: POSITION INDICATOR, FLATNESS, STRAIGHTNESS,
// WHITE CIRCLE, CYLINDRICITY, ARC, SEGMENT, PERPENDICULAR, PARALLEL TO, ANGLE,
// BULLSEYE, SYMMETRY, NORTH EAST ARROW, TOTAL RUNOUT.
constexpr Characteristic characteristic_table[] = {
    {"pos", "position", 0x2316, 0x00FB, 0x2500},
    {"flat", "flatness", 0x23E5, 0x00E4, 0x2524},
    {"str", "straightness", 0x23E4, 0x00B3, 0x2550},
    {"circ", "circularity", 0x25CB, 0x00BA, 0x2552},
    {"cyl", "cylindricity", 0x232D, 0x00E5, 0x251C},
    {"lp", "profile of a line", 0x2312, 0x00FC, 0x2534},
    {"sp", "profile of a surface", 0x2313, 0x00E6, 0x252C},
    {"perp", "perpendicularity", 0x27C2, 0x00E3, 0x2518},
    {"par", "parallelism", 0x2225, 0x00E1, 0x2510},
    {"ang", "angularity", 0x2220, 0x00B2, 0x253C},
    {"conc", "concentricity", 0x25CE, 0x00E2, 0x2514},
    {"sym", "symmetry", 0x232F, 0x00FF, 0x2551},
    {"cr", "circular runout", 0x2197, 0x00E7, 0x250C},
    {"tr", "total runout", 0x2330, 0x00E8, 0x2502},
};

constexpr Modifier modifier_table[] = {
    {u'M', 0x24C2, 0x00DE}, {u'L', 0x24C1, 0x00DD}, {u'S', 0x24C8, 0x00DF}, {u'T', 0x24C9, 0x2026},
    {u'F', 0x24BB, 0x0178}, {u'P', 0x24C5, 0x017E}, {u'U', 0x24CA, 0x03C7},
};

} // namespace

std::span<const Characteristic> characteristics() {
    return characteristic_table;
}

const Characteristic *characteristic(char16_t code) {
    for (const Characteristic &c : characteristic_table)
        if (c.framed == code || c.composite == code)
            return &c;
    return nullptr;
}

std::span<const Modifier> modifiers() {
    return modifier_table;
}

const Modifier *modifier(char16_t code) {
    for (const Modifier &m : modifier_table)
        if (m.code == code)
            return &m;
    return nullptr;
}

} // namespace codemap
