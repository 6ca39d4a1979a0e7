// Composing a welding symbol from the weld builder's selections.
#pragma once

#include <QString>

struct WeldSelection {
    char16_t front = 0; // left end; zero when nothing is chosen
    char16_t type = 0;  // weld symbol
    char16_t end = 0;   // right end
    QString before_above, before_below, after_above, after_below; // as typed
    bool operator==(const WeldSelection &) const = default;
};

// Left end, the text before the weld symbol, the weld symbol, the text after it,
// the right end. Text characters without a weld glyph are left out.
QString compose_weld(const WeldSelection &sel);

// One weld text field converted to glyphs above or below the reference line.
QString convert_weld_text(const QString &text, bool above);
