// Text in the window's fonts with the symbols they lack (⌖, Ⓜ, ⌀, ⟨ST⟩'s
// brackets…) drawn from the symbol font's free-standing glyphs, so that the
// status line, the history and the tool tips never show an empty box.
#pragma once

#include <QFont>
#include <QString>
#include <vector>

class QObject;
class QPainter;
class QRect;

struct SymbolTextRun {
    QString text; // as drawn: a symbol's run holds the symbol font's code points
    QFont font;
    int drop = 0; // pixels below the text's baseline
};

// `text` in `font`, cut into runs: the characters `font` lacks that the
// symbol font draws become runs of their own in it, sized to the text.
std::vector<SymbolTextRun> symbol_text_runs(const QString &text, const QFont &font);
// `text` cut at its end with "…" where, drawn so, it would be wider than
// `width` pixels.
QString elided_symbol_text(const QString &text, const QFont &font, int width);
// Draws `text` left-aligned and centred vertically in `rect`.
void draw_symbol_text(QPainter *painter, const QRect &rect, const QString &text, const QFont &font);
// Rich text for a tool tip that draws `text` the same way; `text` itself
// when it needs no symbol.
QString symbol_text_html(const QString &text, const QFont &font);
// Shows every tool tip of the application through symbol_text_html.
void show_symbols_in_tool_tips(QObject *application);
