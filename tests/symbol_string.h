// Symbol strings written as lists of code points in tests.
#pragma once

#include <QString>
#include <initializer_list>

inline QString u(std::initializer_list<char16_t> codes) {
    QString s;
    for (char16_t c : codes)
        s += QChar(c);
    return s;
}

// The worked examples: a position frame, ⌀ .005 Ⓜ | A | B Ⓜ, and a welding
// symbol with 1/4 and 2-3 below its reference line.
inline const QString worked_frame =
    u({0xEB, 0xFB, 0xEC, 0xE0, 0xF9, 0xEE, 0xEE, 0xF3, 0xDE, 0xEC, 0xC0, 0xEC, 0xC1, 0xDE, 0xED});
inline const QString worked_weld =
    u({0x013F, 0x0227, 0x0225, 0x022A, 0x0123, 0x0228, 0x0223, 0x0229, 0x0102});
