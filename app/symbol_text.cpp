#include "symbol_text.h"

#include "bundled_font.h"
#include "symbol_table.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QRawFont>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace {

// Where the symbol font's free-standing symbols stand: their middle at this
// share of the em above the baseline, this share of the em tall.
constexpr double symbol_middle = 724.0 / 2000;
constexpr double symbol_height = 1350.0 / 2000;

// The symbol font's free-standing glyph for a Unicode character, or 0;
// found in the symbol table once a character.
char16_t symbol_code(char16_t c) {
    static QHash<char16_t, char16_t> found;
    if (const auto known = found.constFind(c); known != found.cend())
        return *known;
    using F = symbols::Family;
    char16_t code = 0;
    for (F family : {F::free_standing_characteristics, F::free_standing_modifiers,
                     F::free_standing_dimensioning_signs, F::free_standing_other_shapes})
        if (const symbols::Symbol *s = symbols::by_unicode(family, c)) {
            code = s->code;
            break;
        }
    found.insert(c, code);
    return code;
}

// Whether `font` itself, not a fallback font, has a glyph for `c`.
bool has_glyph(const QFont &font, QChar c) {
    static QHash<QString, QRawFont> raw;
    auto it = raw.find(font.key());
    if (it == raw.end())
        it = raw.insert(font.key(), QRawFont::fromFont(font));
    return it->supportsCharacter(c);
}

} // namespace

std::vector<SymbolTextRun> symbol_text_runs(const QString &text, const QFont &font) {
    std::vector<SymbolTextRun> runs;
    const QFontMetrics metrics(font);
    // A symbol a little taller than a capital, its middle at the capitals'.
    const int cap = metrics.capHeight();
    QFont symbols = symbol_font(std::max(1, int(cap * 1.15 / symbol_height + 0.5)));
    const int drop = int(symbol_middle * symbols.pixelSize() - cap / 2.0 + 0.5);
    for (QChar c : text) {
        // The font's own glyphs: a fallback font would be looked for, and
        // none installed has these symbols.
        const char16_t code = c.isSurrogate() || c.unicode() < 0x80 || has_glyph(font, c)
                                  ? char16_t(0)
                                  : symbol_code(c.unicode());
        const bool symbol = code != 0;
        if (runs.empty() || (runs.back().font != font) != symbol)
            runs.push_back({{}, symbol ? symbols : font, symbol ? drop : 0});
        runs.back().text += symbol ? QChar(code) : c;
    }
    return runs;
}

namespace {

const QString dots(QChar(0x2026));

// How many of the characters of `runs` fit `width` with "…" after them, or
// -1 when all of them fit without it.
qsizetype fitting(const std::vector<SymbolTextRun> &runs, const QFont &font, int width) {
    int whole = 0;
    for (const SymbolTextRun &run : runs)
        whole += QFontMetrics(run.font).horizontalAdvance(run.text);
    if (whole <= width)
        return -1;
    int used = QFontMetrics(font).horizontalAdvance(dots);
    qsizetype kept = 0;
    for (const SymbolTextRun &run : runs) {
        const QFontMetrics metrics(run.font);
        for (qsizetype i = 0; i < run.text.size(); ++i) {
            used += metrics.horizontalAdvance(run.text[i]);
            if (used > width)
                return kept > 0 && run.text[i].isLowSurrogate() ? kept - 1 : kept;
            ++kept;
        }
    }
    return kept;
}

} // namespace

QString elided_symbol_text(const QString &text, const QFont &font, int width) {
    const qsizetype kept = fitting(symbol_text_runs(text, font), font, width);
    return kept < 0 ? text : text.left(kept) + dots;
}

void draw_symbol_text(QPainter *painter, const QRect &rect, const QString &text,
                      const QFont &font) {
    std::vector<SymbolTextRun> runs = symbol_text_runs(text, font);
    if (qsizetype kept = fitting(runs, font, rect.width()); kept >= 0) {
        auto run = runs.begin();
        for (; run != runs.end() && kept >= run->text.size(); ++run)
            kept -= run->text.size();
        if (run != runs.end()) {
            run->text.truncate(kept);
            runs.erase(run + 1, runs.end());
        }
        runs.push_back({dots, font, 0});
    }
    const QFontMetrics metrics(font);
    const int baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    int x = rect.left();
    painter->save();
    for (const SymbolTextRun &run : runs) {
        painter->setFont(run.font);
        painter->drawText(QPoint(x, baseline + run.drop), run.text);
        x += QFontMetrics(run.font).horizontalAdvance(run.text);
    }
    painter->restore();
}

QString symbol_text_html(const QString &text, const QFont &font) {
    const std::vector<SymbolTextRun> runs = symbol_text_runs(text, font);
    if (runs.size() == 1 && runs.front().font == font)
        return text;
    QString html = QStringLiteral("<p style=\"white-space:pre\">");
    for (const SymbolTextRun &run : runs) {
        if (run.font == font) {
            html += run.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
            continue;
        }
        html += QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px\">%3</span>")
                    .arg(run.font.family())
                    .arg(run.font.pixelSize())
                    .arg(run.text.toHtmlEscaped());
    }
    return html + QStringLiteral("</p>");
}

namespace {

class ToolTipSymbols : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const QString tip = widget->toolTip();
        if (tip.isEmpty() || Qt::mightBeRichText(tip))
            return false;
        const QString html = symbol_text_html(tip, QToolTip::font());
        if (html == tip)
            return false;
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), html, widget);
        return true;
    }
};

} // namespace

void show_symbols_in_tool_tips(QObject *application) {
    application->installEventFilter(new ToolTipSymbols(application));
}
