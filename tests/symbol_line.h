// A line of palette symbols for pictures of any length in tests and benchmarks.
#pragma once

#include "codemap.h"

#include <QString>

// `count` symbols of the palette in its order, from `shift` on, the blank
// first item left out.
inline QString symbol_line(int count, int shift) {
    QString s;
    const QStringList &items = codemap::symbol_items();
    for (int i = 0; i < count; ++i)
        s += items[1 + (i + shift) % (items.size() - 1)];
    return s;
}
