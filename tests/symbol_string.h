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
