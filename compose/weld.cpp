#include "weld.h"

#include "codemap.h"

QString convert_weld_text(const QString &text, bool above) {
    const auto side = above ? codemap::WeldSide::Above : codemap::WeldSide::Below;
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (const auto glyph = codemap::weld_char(c.unicode(), side))
            out += QChar(*glyph);
    return out;
}

QString compose_weld(const WeldSelection &sel) {
    QString out;
    const auto piece = [&out](char16_t c) {
        if (c != 0)
            out += QChar(c);
    };
    piece(sel.front);
    out += convert_weld_text(sel.before_above, true);
    out += convert_weld_text(sel.before_below, false);
    piece(sel.type);
    out += convert_weld_text(sel.after_above, true);
    out += convert_weld_text(sel.after_below, false);
    piece(sel.end);
    return out;
}
