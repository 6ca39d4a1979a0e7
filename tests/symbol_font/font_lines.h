// Lines of the Sorvik font that its hinting tests draw beside the worked
// examples: every framed letter and digit, and frames and welds on code points
// FreeType's auto-hinter counts as other scripts.
#pragma once

#include "symbol_string.h"

// A frame of every framed letter and digit.
inline QString letters_frame() {
    QString s = u({0xEB});
    for (char16_t c = 0xC0; c <= 0xD9; ++c)
        s += QChar(c);
    for (char16_t c = 0xEE; c <= 0xF7; ++c)
        s += QChar(c);
    return s + QChar(0xED);
}

// Framed glyphs on code points the auto-hinter counts as other scripts
// (superscripts, Greek, Cyrillic), and a weld with text above the line, on
// Greek code points, between weld glyphs on Latin ones.
inline const QString other_frame = u({0xEB, 0xB2, 0xEC, 0xBA, 0xB3, 0x03C7, 0x03C9, 0x03CA, 0x03CD,
                                      0xEC, 0x0401, 0xC2, 0x0402, 0x0403, 0x0405, 0x0404, 0xED});
inline const QString other_weld =
    u({0x0101, 0x0391, 0x03B8, 0x0390, 0x0112, 0x03A3, 0x03B0, 0x03B1, 0x0102});
