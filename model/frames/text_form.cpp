/*
 * Reads and writes two simpler callout forms: a frame of one or two segments into a FrameCallout
 * of FrameSelections, and a welding symbol into a WeldSelection. Frame reading lexes each segment
 * with whole-callout columns and parses it with read_segment. Weld reading splits the text on
 * unescaped pipes, matches the first fields by name against the code map's weld lists, and passes
 * the rest to weld_words or to the four text fields. Errors are thrown as Unreadable and caught in
 * read_frame and read_weld, which return the message instead of a result; callout_segments also
 * splits frame_text's callouts.
 */
#include "text_form.h"

#include <QHash>

#include "characteristics.h"
#include "codemap.h"
#include "symbol_table.h"
#include "weld_words.h"

#include <QHash>
#include <QRegularExpression>
#include <vector>

namespace text_form {
namespace {

// A single letter always lexes as Letter; read_segment decides from its place whether it is a
// datum or a modifier letter.
struct Token {
    enum Kind { Separator, Characteristic, Diameter, Value, Modifier, Letter } kind;
    QString text;      // as written
    int column;        // 1-based, in the whole callout
    char16_t code = 0; // characteristic: framed code; modifier: font code; letter: A..Z
};

// A reading error: the message names the word and where it stands.
struct Unreadable {
    QString message;
};

// Messages end with the 1-based column in the whole callout.
[[noreturn]] void fail(const QString &what, int column) {
    throw Unreadable{QStringLiteral("%1 at column %2").arg(what).arg(column)};
}

QString quoted(const QString &word) {
    return QStringLiteral("\u201C%1\u201D").arg(word);
}

// The first code map modifier with that letter, or null.
const codemap::Modifier *modifier_by_letter(char16_t letter) {
    for (const codemap::Modifier &m : codemap::modifiers())
        if (m.letter == letter)
            return &m;
    return nullptr;
}

// By the Unicode character or a look-alike (⊥ for ⟂) the symbol table gives.
const codemap::Characteristic *characteristic_by_char(char16_t c) {
    const symbols::Symbol *s = symbols::by_unicode(symbols::Family::framed_characteristics, c);
    return s ? codemap::characteristic(s->code) : nullptr;
}

// True for any character the symbol table lists under the diameter sign.
bool is_diameter(char16_t c) {
    const symbols::Symbol *s = symbols::find(codemap::diameter_sign);
    return s && s->unicode.find(c) != std::u16string_view::npos;
}

// Splits a segment into tokens, with columns counted from offset, the segment's start in the whole
// callout. An unknown word fails at once, so the only words accepted are single letters, "dia" and
// characteristic words.
std::vector<Token> tokens(const QString &text, int offset) {
    std::vector<Token> out;
    qsizetype i = 0;
    const auto column = [&](qsizetype at) { return offset + int(at) + 1; };
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        const qsizetype start = i;
        if (c == u' ' || c == u'\t' || c == u'\r') {
            ++i;
        } else if (c == u'|') {
            out.push_back({Token::Separator, QStringLiteral("|"), column(i++)});
        } else if (c == u'(') {
            const qsizetype close = text.indexOf(u')', i);
            const QString inner = close < 0 ? QString() : text.mid(i + 1, close - i - 1).trimmed();
            const codemap::Modifier *m =
                inner.size() == 1 ? modifier_by_letter(inner[0].toUpper().unicode()) : nullptr;
            if (!m)
                fail(quoted(text.mid(i, close < 0 ? 1 : close - i + 1)) +
                         QStringLiteral(" is not a modifier"),
                     column(i));
            // Reached only when a closer was found, since an unclosed parenthesis has already
            // failed above.
            out.push_back({Token::Modifier, text.mid(i, close - i + 1), column(i), m->code});
            i = close + 1;
        } else if (c >= 0x24B6 && c <= 0x24CF) { // circled capitals
            // Only circled capitals that the symbol table lists as framed modifiers and the code
            // map knows pass.
            const symbols::Symbol *s = symbols::by_unicode(symbols::Family::framed_modifiers, c);
            const codemap::Modifier *m = s ? codemap::modifier(s->code) : nullptr;
            if (!m)
                fail(quoted(text.mid(i, 1)) + QStringLiteral(" is not a modifier"), column(i));
            out.push_back({Token::Modifier, text.mid(i, 1), column(i++), m->code});
        } else if ((c >= u'0' && c <= u'9') || c == u'.' || c == u',') {
            while (i < text.size() && (text[i].isDigit() || text[i] == u'.' || text[i] == u','))
                ++i;
            out.push_back({Token::Value, text.mid(start, i - start), column(start)});
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            // A word ends at the first character that is not an ASCII letter.
            while (i < text.size() && text[i].isLetter() && text[i].unicode() < 0x80)
                ++i;
            const QString word = text.mid(start, i - start);
            const QString lower = word.toLower();
            // One-letter words become Letter tokens before any other check.
            if (word.size() == 1) {
                out.push_back({Token::Letter, word, column(start), word[0].toUpper().unicode()});
                continue;
            }
            if (lower == u"dia") {
                out.push_back({Token::Diameter, word, column(start)});
                continue;
            }
            const codemap::Characteristic *found = nullptr;
            // If two characteristics share a word, the last one in the list wins.
            for (const codemap::Characteristic &ch : codemap::characteristics())
                if (lower == QLatin1String(ch.word))
                    found = &ch;
            if (!found)
                fail(quoted(word) + QStringLiteral(" is not a characteristic, modifier or datum"),
                     column(start));
            out.push_back({Token::Characteristic, word, column(start), found->framed});
        } else if (is_diameter(c)) {
            out.push_back({Token::Diameter, text.mid(i, 1), column(i++)});
        } else if (const codemap::Characteristic *ch = characteristic_by_char(c)) {
            out.push_back({Token::Characteristic, text.mid(i, 1), column(i++), ch->framed});
        } else {
            fail(quoted(text.mid(i, 1)) + QStringLiteral(" cannot be read"), column(i));
        }
    }
    return out;
}

// One segment: [characteristic] [dia] value [modifier] { | datum [modifier] }.
FrameSelection read_segment(const std::vector<Token> &t, int end_column) {
    // at is the parse position that every lambda reads; here() falls back to end_column once the
    // tokens are used up.
    FrameSelection sel;
    std::size_t at = 0;
    const auto is = [&](Token::Kind k) { return at < t.size() && t[at].kind == k; };
    const auto skip_separators = [&] {
        while (is(Token::Separator))
            ++at;
    };
    const auto here = [&] { return at < t.size() ? t[at].column : end_column; };
    // A Letter counts as a modifier only if some modifier has that letter; take_modifier then
    // returns that modifier's code.
    const auto modifier_here = [&] {
        return is(Token::Modifier) || (is(Token::Letter) && modifier_by_letter(t[at].code));
    };
    const auto take_modifier = [&] {
        const Token &k = t[at++];
        return k.kind == Token::Modifier ? k.code : modifier_by_letter(k.code)->code;
    };

    skip_separators();
    if (is(Token::Characteristic)) {
        sel.symbol = t[at++].code;
        skip_separators();
    }
    if (is(Token::Diameter)) {
        sel.dia = true;
        ++at;
    }
    if (!is(Token::Value))
        fail(at < t.size() ? quoted(t[at].text) + QStringLiteral(" stands where the tolerance "
                                                                 "value belongs")
                           : QStringLiteral("The tolerance value is missing"),
             here());
    QString value = t[at].text;
    value.replace(u',', u'.');
    // The same number rule as frame_text: "0,3" is stored as "0.3", ".5" passes, and "1.2.3"
    // fails.
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(value).hasMatch())
        fail(quoted(t[at].text) + QStringLiteral(" is not a tolerance value"), t[at].column);
    sel.tolerance = value;
    ++at;
    // At most one modifier follows the value; a second one fails.
    if (modifier_here())
        sel.condition = take_modifier();
    if (modifier_here())
        fail(quoted(t[at].text) + QStringLiteral(": the tolerance takes one modifier"), here());

    // datums counts the filled slots of sel.datums; a closing or doubled pipe fills none, so "0.3
    // | A | | B |" gives A and B.
    int datums = 0;
    while (is(Token::Separator)) {
        ++at;
        if (at == t.size() || is(Token::Separator))
            continue; // a closing or doubled pipe
        if (!is(Token::Letter))
            fail(quoted(t[at].text) + QStringLiteral(" is not a datum letter"), here());
        if (datums == 3)
            fail(quoted(t[at].text) + QStringLiteral(": a frame holds at most three datums"),
                 here());
        // Slots fill from the first; pipe_line skips any slot whose letter is 0.
        FrameSelection::Datum &d = sel.datums[datums++];
        d.letter = t[at++].code;
        if (modifier_here())
            d.modifier = take_modifier();
        // A datum takes at most one modifier; anything else before the next pipe fails.
        if (at < t.size() && !is(Token::Separator))
            fail(quoted(t[at].text) + QStringLiteral(" follows the datum"), here());
    }
    if (at < t.size())
        fail(quoted(t[at].text) + QStringLiteral(" cannot stand here"), here());
    return sel;
}

// Writes the diameter sign, the trimmed value and the modifier glyph, and adds the closing pipe
// only when the cell has content, so an empty selection writes no empty cell.
void append_tolerance(QString &out, const FrameSelection &sel) {
    QString part;
    if (sel.dia)
        part += QChar(0x2300);
    part += sel.tolerance.trimmed();
    if (const codemap::Modifier *m = codemap::modifier(sel.condition))
        part += QChar(m->unicode);
    if (!part.isEmpty())
        out += part + u'|';
}

// Builds one line such as "|c|⌀0.3|A|B|" for characteristic c; a selection with nothing in it
// gives an empty string rather than a lone "|".
QString pipe_line(const FrameSelection &sel, char16_t characteristic) {
    QString out = QStringLiteral("|");
    if (const codemap::Characteristic *c = codemap::characteristic(characteristic))
        out += QChar(c->unicode) + QStringLiteral("|");
    append_tolerance(out, sel);
    for (const FrameSelection::Datum &d : sel.datums) {
        if (d.letter == 0)
            continue;
        out += QChar(d.letter);
        if (const codemap::Modifier *m = codemap::modifier(d.modifier))
            out += QChar(m->unicode);
        out += u'|';
    }
    return out == u"|" ? QString() : out;
}

// A name as typed or as the code map has it, for comparing: lower case,
// without parentheses, single spaces.
QString folded(const QString &name) {
    // "Fillet (Arrow Side)" folds to "fillet arrow side".
    QString s = name.toLower();
    s.replace(u'(', u' ').replace(u')', u' ');
    return s.simplified();
}

// The item of `items` that `name` names, by its meaning in the code map; the
// word "weld" after a weld's kind may be left out ("fillet, arrow side").
std::optional<char16_t> weld_item(const QStringList &items, const QString &name) {
    // An empty or blank name gives code 0 rather than no match, so a field left blank means
    // nothing chosen.
    const QString wanted = folded(name);
    if (wanted.isEmpty())
        return char16_t(0);
    // The ends without a place in the lists (weld all around on the right)
    // are read as the listed ones of their family.
    QList<char16_t> codes;
    // Each item's first character is its code, and the list order decides which code wins when two
    // names match.
    for (const QString &item : items)
        if (!item.isEmpty())
            codes << item[0].unicode();
    if (!codes.isEmpty())
        if (const symbols::Symbol *listed = symbols::find(codes.front())) {
            using F = symbols::Family;
            // A list of left or right arrow ends also admits the all-around ends of the same side,
            // appended after the listed codes.
            const F more = listed->family == F::weld_arrow_ends_left    ? F::weld_all_around_left
                           : listed->family == F::weld_arrow_ends_right ? F::weld_all_around_right
                                                                        : listed->family;
            // The table is walked once for each of these families.
            static const QHash<F, QList<char16_t>> unlisted = [] {
                QHash<F, QList<char16_t>> out;
                for (const symbols::Symbol &s : symbols::table())
                    if (s.family == F::weld_all_around_left || s.family == F::weld_all_around_right)
                        out[s.family] << s.code;
                return out;
            }();
            if (more != listed->family)
                codes << unlisted.value(more);
        }
    // Every weld end's and type's names folded once: a batch reads many welds.
    static const QHash<char16_t, std::pair<QString, QString>> names = [] {
        using F = symbols::Family;
        QHash<char16_t, std::pair<QString, QString>> out;
        for (const symbols::Symbol &s : symbols::table()) {
            if (s.family != F::weld_arrow_ends_left && s.family != F::weld_arrow_ends_right &&
                s.family != F::weld_types && s.family != F::weld_all_around_left &&
                s.family != F::weld_all_around_right)
                continue;
            // Each code matches by its full folded meaning and by a brief form without "weld":
            // "fillet weld, arrow side" gives "fillet, arrow side", and "fillet weld" gives
            // "fillet".
            const QString full = folded(codemap::meaning(s.code));
            QString brief = full;
            brief.replace(QStringLiteral(" weld,"), QStringLiteral(","));
            if (brief.endsWith(QStringLiteral(" weld")))
                brief.chop(5);
            out.insert(s.code, {full, brief});
        }
        return out;
    }();
    // The first code in list order whose full or brief name equals the folded name wins; if none
    // does, the caller reports the field as unknown.
    for (const char16_t code : codes) {
        const auto known = names.constFind(code);
        if (known != names.cend() && (wanted == known->first || wanted == known->second))
            return code;
    }
    return std::nullopt;
}

// The keyword and member of each of the four text fields; reading and writing share this table, so
// their keywords agree.
constexpr std::pair<const char *, QString WeldSelection::*> weld_texts[] = {
    {"before above", &WeldSelection::before_above},
    {"before below", &WeldSelection::before_below},
    {"after above", &WeldSelection::after_above},
    {"after below", &WeldSelection::after_below},
};

} // namespace

// Accepts "weld" alone or followed by a space or pipe, ignoring case and surrounding blanks:
// "WELD|..." passes and "welding" does not.
bool is_weld(const QString &callout) {
    const QString t = callout.trimmed();
    return t.startsWith(QStringLiteral("weld"), Qt::CaseInsensitive) &&
           (t.size() == 4 || t[4].isSpace() || t[4] == u'|');
}

WeldResult read_weld(const QString &callout) {
    try {
        // After is_weld's check, start is the "weld" at the front, past any leading blanks.
        const qsizetype start = callout.indexOf(QStringLiteral("weld"), 0, Qt::CaseInsensitive);
        if (!is_weld(callout) || start < 0)
            fail(QStringLiteral("A welding symbol starts with \u201Cweld\u201D"), 1);
        // Fields between "|", each with the column it starts at.
        std::vector<std::pair<QString, int>> fields;
        // Fields run from just after "weld" to each unescaped pipe, so the first field is the text
        // between "weld" and the first pipe, as in "weld a | b | c". A backslash skips the next
        // character, which keeps "\|" inside a text, and i reaches callout.size() so that the last
        // field is closed.
        qsizetype from = start + 4;
        for (qsizetype i = from; i <= callout.size(); ++i) {
            if (i < callout.size() && callout[i] == u'\\') {
                ++i; // an escaped "|" in a text
                continue;
            }
            if (i < callout.size() && callout[i] != u'|')
                continue;
            fields.emplace_back(callout.mid(from, i - from), int(from));
            from = i + 1;
        }
        // The column of a field's first character that is not a space.
        const auto column = [](const std::pair<QString, int> &f) {
            // A field "  A" starting at 0-based 5 gives column 5 + 2 + 1 = 8.
            qsizetype lead = 0;
            while (lead < f.first.size() && f.first[lead].isSpace())
                ++lead;
            return f.second + int(lead) + 1;
        };
        // The left end, weld type and right end come first; any of them may
        // be left out when a side, the tail text or another named field follows.
        std::size_t positional = 0;
        // Counts up to three leading fields that are not keyword fields; these are read as the
        // left end, weld type and right end, in that order.
        while (positional < fields.size() && positional < 3 &&
               !weld_words::is_keyword_field(fields[positional].first))
            ++positional;
        // Fewer than three positional fields with nothing after them fails just past the callout's
        // end: "weld a | b" alone gives two and fails.
        if (positional < 3 && positional == fields.size())
            fail(QStringLiteral("A welding symbol names its left end, weld type and right end, "
                                "each after \u201C|\u201D"),
                 int(callout.size()) + 1);
        WeldSelection w;
        const QStringList *lists[] = {&codemap::weld_front_items(), &codemap::weld_type_items(),
                                      &codemap::weld_end_items()};
        char16_t *chosen[] = {&w.front, &w.type, &w.end};
        const char *what[] = {"left end", "weld type", "right end"};
        // Each positional field is matched against its own list, and a blank field gives code 0.
        for (std::size_t n = 0; n < positional; ++n) {
            const auto code = weld_item(*lists[n], fields[n].first);
            if (!code)
                fail(quoted(fields[n].first.trimmed()) +
                         QStringLiteral(" is not a %1").arg(QLatin1String(what[n])),
                     column(fields[n]));
            *chosen[n] = *code;
        }
        // The remaining fields are named. Blank ones are skipped, keyword fields go to
        // weld_words::read_field with their 1-based start column, and the rest must begin with one
        // of the four text keywords followed by a space or nothing.
        for (std::size_t n = positional; n < fields.size(); ++n) {
            const QString field = fields[n].first.trimmed();
            if (field.isEmpty())
                continue;
            if (weld_words::is_keyword_field(field)) {
                if (const auto error =
                        weld_words::read_field(fields[n].first, fields[n].second + 1, w))
                    throw Unreadable{*error};
                continue;
            }
            bool found = false;
            for (const auto &[key, member] : weld_texts) {
                const QString k = QLatin1String(key);
                if (!field.startsWith(k, Qt::CaseInsensitive) ||
                    (field.size() > k.size() && !field[k.size()].isSpace()))
                    continue;
                // The text is unescaped and upper-cased, and each of its characters must have a
                // weld glyph on the above side.
                const QString text = weld_words::unescaped_text(field.mid(k.size())).toUpper();
                for (qsizetype i = 0; i < text.size(); ++i)
                    if (!codemap::weld_char(text[i].unicode(), codemap::WeldSide::Above))
                        fail(quoted(text.mid(i, 1)) + QStringLiteral(" has no weld text glyph"),
                             column(fields[n]) + int(k.size()) + 1);
                // A repeated text field replaces the earlier text.
                w.*member = text;
                found = true;
            }
            if (!found)
                fail(quoted(field) + QStringLiteral(" is not one of \u201Cbefore above\u201D, "
                                                    "\u201Cbefore below\u201D, \u201Cafter "
                                                    "above\u201D, \u201Cafter below\u201D"),
                     column(fields[n]));
        }
        return {w, {}};
    } catch (const Unreadable &u) {
        return {std::nullopt, u.message};
    }
}

// Writes the three positional fields by their code map meanings; simplified() folds the spaces an
// empty meaning leaves before the texts are appended.
QString weld_text(const WeldSelection &weld) {
    QString out = QStringLiteral("weld ") + codemap::meaning(weld.front) + QStringLiteral(" | ") +
                  codemap::meaning(weld.type) + QStringLiteral(" | ") + codemap::meaning(weld.end);
    out = out.simplified();
    // The texts as typed: runs of spaces are glyphs of the line.
    for (const auto &[key, member] : weld_texts)
        if (!(weld.*member).isEmpty())
            out += QStringLiteral(" | ") + QLatin1String(key) + u' ' +
                   weld_words::escaped_text(weld.*member);
    return out + weld_words::fields(weld);
}

// Splits on ";" and newlines, keeping each piece's 0-based start. Trailing blank pieces are
// dropped, so "a;b;\n" gives "a" at 0 and "b" at 2, while a blank piece in the middle is kept and
// fails when parsed as a missing tolerance value.
std::vector<std::pair<QString, int>> callout_segments(const QString &callout) {
    std::vector<std::pair<QString, int>> segments;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= callout.size(); ++i) {
        if (i < callout.size() && callout[i] != u';' && callout[i] != u'\n')
            continue;
        segments.emplace_back(callout.mid(start, i - start), int(start));
        start = i + 1;
    }
    while (!segments.empty() && segments.back().first.trimmed().isEmpty())
        segments.pop_back();
    return segments;
}

// At most two segments, where a second one makes a composite frame. The upper segment must name a
// characteristic and the lower none or the same one; the frame then stores that characteristic's
// composite symbol and clears both segment symbols.
FrameResult read_frame(const QString &callout) {
    const std::vector<std::pair<QString, int>> segments = callout_segments(callout);
    try {
        if (segments.empty())
            fail(QStringLiteral("The callout is empty"), 1);
        if (segments.size() > 2)
            fail(QStringLiteral("A third segment"), segments[2].second + 1);
        FrameCallout frame;
        const auto read = [](const std::pair<QString, int> &s) {
            return read_segment(tokens(s.first, s.second), s.second + int(s.first.size()) + 1);
        };
        frame.upper = read(segments[0]);
        if (segments.size() == 2) {
            frame.lower = read(segments[1]);
            const char16_t shared = frame.upper.symbol;
            if (shared == 0)
                fail(QStringLiteral("A composite frame needs its characteristic in the upper "
                                    "segment"),
                     1);
            if (frame.lower.symbol != 0 && frame.lower.symbol != shared)
                fail(QStringLiteral("The lower segment names another characteristic"),
                     segments[1].second + 1);
            frame.composite = true;
            frame.composite_symbol = codemap::characteristic(shared)->composite;
            frame.upper.symbol = frame.lower.symbol = 0;
        }
        return {frame, {}};
    } catch (const Unreadable &u) {
        return {std::nullopt, u.message};
    }
}

// A single frame writes one line with its characteristic. A composite writes the composite symbol
// on the upper line and none on the lower, falling back to the segments' own symbols when the
// composite symbol is 0; an empty lower line is dropped.
QString unicode_text(const FrameCallout &frame) {
    if (!frame.composite)
        return pipe_line(frame.upper, frame.upper.symbol);
    const char16_t upper = frame.composite_symbol ? frame.composite_symbol : frame.upper.symbol;
    const char16_t lower = frame.composite_symbol ? 0 : frame.lower.symbol;
    const QString second = pipe_line(frame.lower, lower);
    const QString first = pipe_line(frame.upper, upper);
    return second.isEmpty() ? first : first + u'\n' + second;
}

} // namespace text_form
