/*
 * Reads a frame callout, written in words or in the Unicode pipe form, into a frame_model::Frame,
 * and writes a frame back in either form. read splits the callout into segments and lexes each one
 * into tokens whose columns count from the start of the whole callout. A Parser then fills one
 * Segment and the Beside that the whole frame shares, and read finally decides whether the later
 * segments make a composite or a stacked frame. Errors are thrown as Unreadable from anywhere in
 * the lexer or parser and caught once in read, which returns the message in place of a frame.
 * unicode_text and words write each segment through segment_text, cell_text and datum_text.
 */
#include "frame_text.h"

#include "characteristics.h"
#include "codemap.h"
#include "symbol_table.h"
#include "text_form.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace frame_text {
namespace {

using namespace frame_model;

// One lexed piece of a segment. Several spellings map to one kind: the diameter sign, "dia" and
// "sdia" all give Diameter, and both the square sign and "sq" give Square. The parser therefore
// looks at the text only where the spelling matters, such as sdia, S, X, between and transl.
struct Token {
    enum Kind {
        Pipe,
        Word,
        Number,
        Plus,
        Minus,
        Slash,
        Square,
        Circled,
        Characteristic,
        Diameter,
        Triangle,
        Translation,
        Statistical,
        Brackets,
        Arrow,
        AllAround,
        AllOver,
    } kind;
    QString text;      // as written; the inside of brackets
    int column;        // 1-based, in the whole callout
    char16_t code = 0; // circled: its capital; characteristic: its framed glyph
};

// Carries a reading error out of any depth of the lexer or parser; read catches it and returns its
// message instead of a frame.
struct Unreadable {
    QString message;
};

// Every message ends with the 1-based column in the whole callout, e.g. fail("“q” cannot be read",
// 7) throws "“q” cannot be read at column 7".
[[noreturn]] void fail(const QString &what, int column) {
    throw Unreadable{QStringLiteral("%1 at column %2").arg(what).arg(column)};
}

QString quoted(const QString &word) {
    return QStringLiteral("\u201C%1\u201D").arg(word);
}

// True when c is one of the characters the symbol table lists for the diameter sign, so any
// look-alike listed there also reads as a diameter; false if the table has no such symbol.
bool is_diameter(char16_t c) {
    const symbols::Symbol *s = symbols::find(codemap::diameter_sign);
    return s && s->unicode.find(c) != std::u16string_view::npos;
}

// Only ASCII letters build words, so a non-ASCII letter ends a word and goes on to the sign
// lookups at the end of tokens().
bool ascii_letter(QChar c) {
    return c.unicode() < 0x80 && c.isLetter();
}

// offset is the segment's 0-based start in the whole callout, so column() gives whole-callout
// columns: offset 10 and index 2 give column 13. The order of the branches matters: single signs
// first, then brackets, numbers, the hyphenated all-around and all-over, plain words, and the
// symbol-table lookups last.
std::vector<Token> tokens(const QString &text, int offset) {
    std::vector<Token> out;
    qsizetype i = 0;
    const auto column = [&](qsizetype at) { return offset + int(at) + 1; };
    // Matches a keyword at i without regard to case, and only as a whole word: the keyword must
    // not be followed by another ASCII letter.
    const auto starts = [&](const char *word) {
        const QString w = QLatin1String(word);
        return text.mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0 &&
               (i + w.size() == text.size() || !ascii_letter(text[i + w.size()]));
    };
    const auto single = [&](Token::Kind k) {
        out.push_back({k, text.mid(i, 1), column(i)});
        ++i;
    };
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        const qsizetype start = i;
        if (c == u' ' || c == u'\t' || c == u'\r') {
            ++i;
        } else if (c == u'|') {
            single(Token::Pipe);
        } else if (c == u'+') {
            single(Token::Plus);
        } else if (c == u'-' || c == 0x2212) {
            single(Token::Minus);
        } else if (c == u'/') {
            single(Token::Slash);
        } else if (c == 0x25A1) {
            single(Token::Square);
        } else if (c == 0x25B3 || c == 0x2206) {
            single(Token::Triangle);
        } else if (c == 0x25B7) {
            single(Token::Translation);
        } else if (c == 0x2194) {
            single(Token::Arrow);
        } else if (c == 0x00D7) { // "4×"
            out.push_back({Token::Word, QStringLiteral("X"), column(i++)});
        } else if (c >= 0x24B6 && c <= 0x24CF) {
            out.push_back({Token::Circled, text.mid(i, 1), column(i), char16_t(u'A' + c - 0x24B6)});
            ++i;
        } else if (c == u'(' || c == u'[' || c == u'<' || c == 0x27E8) {
            const char16_t closer = c == u'(' ? u')' : c == u'[' ? u']' : c == u'<' ? u'>' : 0x27E9;
            // The search starts at the opener itself, which is never its own closer, so close is
            // the first closer after it, or -1 if there is none.
            const qsizetype close = text.indexOf(QChar(closer), i);
            if (close < 0)
                fail(quoted(text.mid(i, 1)) + QStringLiteral(" is not closed"), column(i));
            const QString inner = text.mid(i + 1, close - i - 1).trimmed();
            if (c == u'[') {
                out.push_back({Token::Brackets, inner, column(i)});
            } else if (c != u'(' && inner.compare(u"ST", Qt::CaseInsensitive) == 0) {
                out.push_back({Token::Statistical, text.mid(i, close - i + 1), column(i)});
            } else if (c == u'(' && inner.size() == 1 && ascii_letter(inner[0])) {
                out.push_back({Token::Circled, text.mid(i, close - i + 1), column(i),
                               inner[0].toUpper().unicode()});
            } else {
                fail(quoted(text.mid(i, close - i + 1)) + QStringLiteral(" cannot be read"),
                     column(i));
            }
            i = close + 1;
        } else if ((c >= u'0' && c <= u'9') || c == u'.' || c == u',') {
            while (i < text.size() && (text[i].isDigit() || text[i] == u'.' || text[i] == u','))
                ++i;
            out.push_back({Token::Number, text.mid(start, i - start), column(start)});
        } else if (starts("all-around")) {
            // 10 and 8 are the lengths of "all-around" and "all-over"; the token keeps the
            // spelling as typed.
            out.push_back({Token::AllAround, text.mid(i, 10), column(i)});
            i += 10;
        } else if (starts("all-over")) {
            out.push_back({Token::AllOver, text.mid(i, 8), column(i)});
            i += 8;
        } else if (ascii_letter(text[i])) {
            while (i < text.size() && ascii_letter(text[i]))
                ++i;
            const QString word = text.mid(start, i - start);
            const QString lower = word.toLower();
            // dia and sdia both give Diameter, and read_cell tells them apart by text; sq is the
            // word form of the unit-area square.
            if (lower == u"dia" || lower == u"sdia") {
                out.push_back({Token::Diameter, word, column(start)});
            } else if (lower == u"sq") {
                out.push_back({Token::Square, word, column(start)});
            } else {
                Token t{Token::Word, word, column(start)};
                // A word that is a characteristic's word becomes a Characteristic carrying its
                // framed glyph code; if two characteristics shared a word, the later one in the
                // list would win.
                for (const codemap::Characteristic &ch : codemap::characteristics())
                    if (lower == QLatin1String(ch.word))
                        t = {Token::Characteristic, word, column(start), ch.framed};
                out.push_back(t);
            }
        } else if (is_diameter(c)) {
            single(Token::Diameter);
        } else if (const symbols::Symbol *s =
                       symbols::by_unicode(symbols::Family::framed_characteristics, c)) {
            out.push_back({Token::Characteristic, text.mid(i, 1), column(i), s->code});
            ++i;
        } else {
            fail(quoted(text.mid(i, 1)) + QStringLiteral(" cannot be read"), column(i));
        }
    }
    return out;
}

// The entry a token names: a word ("CZ", "M", "ST", "DYN"), a circled
// capital, the statistical sign or the triangle.
const EntryInfo *entry_named(const Token &t) {
    // Each token kind matches by its own rule: a Word by the entry's word without regard to case,
    // and a Circled capital by an entry whose pipe form is that single circled capital. Any other
    // kind returns null at the first entry without looking further, and an empty entry list also
    // gives null.
    for (const EntryInfo &e : entries()) {
        const std::u16string_view pipe(e.pipe);
        switch (t.kind) {
        case Token::Word:
            if (t.text.compare(QLatin1String(e.word), Qt::CaseInsensitive) == 0)
                return &e;
            break;
        case Token::Circled:
            // A Circled token read from "(x)" carries the capital X, so it matches the same entry
            // as the circled glyph of X.
            if (pipe.size() == 1 && pipe[0] >= 0x24B6 && pipe[0] <= 0x24CF &&
                char16_t(u'A' + pipe[0] - 0x24B6) == t.code)
                return &e;
            break;
        case Token::Statistical:
            // The first statistical entry in entries() is returned.
            if (e.entry == Entry::statistical)
                return &e;
            break;
        case Token::Triangle:
            if (e.entry == Entry::dynamic_profile)
                return &e;
            break;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

// Turns a decimal comma into a point and accepts only digits with at most one point, where a
// leading point is allowed: "0,3" gives "0.3" and ".5" passes, while "1.2.3" and "." fail.
QString number_value(const Token &t) {
    QString v = t.text;
    v.replace(u',', u'.');
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(v).hasMatch())
        fail(quoted(t.text) + QStringLiteral(" is not a number"), t.column);
    return v;
}

// Degrees of freedom (u v w x y z, separated by commas), BASIC or a basic value.
QString bracket_content(const Token &t) {
    // Spaces are removed first, so "u, v" reads as "u,v". Freedom letters must be lower case;
    // anything else is upper-cased and must be BASIC or an unsigned number, so "basic" is stored
    // as "BASIC".
    static const QRegularExpression freedom(QStringLiteral("^[uvwxyz](,[uvwxyz])*$"));
    static const QRegularExpression basic(QStringLiteral("^(BASIC|\\d+\\.?\\d*|\\.\\d+)$"));
    QString inner = t.text;
    inner.remove(u' ');
    if (freedom.match(inner).hasMatch())
        return inner;
    if (basic.match(inner.toUpper()).hasMatch())
        return inner.toUpper().replace(u',', u'.');
    // fail never returns, so control cannot fall off the end of this value-returning function.
    fail(quoted(QStringLiteral("[%1]").arg(t.text)) +
             QStringLiteral(" is not degrees of freedom (u, v, w, x, y, z), BASIC or a value"),
         t.column);
}

// Reads one segment's tokens from left to right. at is its only state, and every read method
// leaves it on the first token it did not use. end_column, just past the segment's last character,
// is reported when the tokens run out.
struct Parser {
    const std::vector<Token> &t;
    int end_column;
    std::size_t at = 0;

    bool is(Token::Kind k, std::size_t ahead = 0) const {
        return at + ahead < t.size() && t[at + ahead].kind == k;
    }
    // Matches only Word tokens by text, without regard to case; this is how "between", "S", "X"
    // and "transl" are recognised.
    bool word(const char *w) const {
        return is(Token::Word) && t[at].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    int here() const { return at < t.size() ? t[at].column : end_column; }
    // Names the current token for messages, or "The end" when all tokens are used, giving e.g.
    // "The end stands where the unit length belongs".
    QString what() const { return at < t.size() ? quoted(t[at].text) : QStringLiteral("The end"); }
    void skip_pipes() {
        while (is(Token::Pipe))
            ++at;
    }

    // Reads "4X", all-around and all-over in any order and any number of times before the
    // characteristic. A count must be a whole number from 1 to 9999, so "0X" and "2.5X" fail, and
    // a later count replaces an earlier one. Beside is shared by every segment, so these marks may
    // stand before any segment.
    void read_beside_before(Beside &b) {
        for (;;) {
            if (is(Token::Number) && is(Token::Word, 1) &&
                t[at + 1].text.compare(u"X", Qt::CaseInsensitive) == 0) {
                bool ok = false;
                const int n = t[at].text.toInt(&ok);
                if (!ok || n < 1 || n > 9999)
                    fail(quoted(t[at].text) + QStringLiteral(" is not a count of features"),
                         here());
                b.count = n;
                at += 2;
            } else if (is(Token::AllAround)) {
                b.all_around = true;
                ++at;
            } else if (is(Token::AllOver)) {
                b.all_over = true;
                ++at;
            } else {
                return;
            }
        }
    }

    // Reads the zone shape, the value, an optional unit after "/" and then the modifier entries up
    // to the datums. "S" followed by a diameter, or "sdia", gives a spherical zone; every other
    // diameter spelling gives a plain one.
    void read_cell(ToleranceCell &cell) {
        if (word("S") && is(Token::Diameter, 1)) {
            cell.shape = ZoneShape::spherical_diameter;
            at += 2;
        } else if (is(Token::Diameter)) {
            cell.shape = t[at].text.compare(u"sdia", Qt::CaseInsensitive) == 0
                             ? ZoneShape::spherical_diameter
                             : ZoneShape::diameter;
            ++at;
        }
        if (!is(Token::Number))
            fail(at < t.size()
                     ? what() + QStringLiteral(" stands where the tolerance value belongs")
                     : QStringLiteral("The tolerance value is missing"),
                 here());
        cell.value = number_value(t[at++]);
        if (is(Token::Slash)) {
            ++at;
            if (is(Token::Square)) {
                cell.unit_area = true;
                ++at;
            }
            if (!is(Token::Number))
                fail(what() + QStringLiteral(" stands where the unit length belongs"), here());
            cell.unit_length = number_value(t[at++]);
        }
        // Entries run until a pipe, the word between, or a token followed by the arrow, which is
        // the first label of "C↔D"; that label is left for read_between.
        while (at < t.size() && !is(Token::Pipe) && !word("between") && !is(Token::Arrow, 1)) {
            const EntryInfo *e = entry_named(t[at]);
            if (!e)
                fail(what() + QStringLiteral(" is not a modifier of the tolerance"), here());
            // Each entry may appear once, so a repeated modifier fails as written twice.
            if (cell.has(e->entry))
                fail(what() + QStringLiteral(" is written twice"), here());
            ++at;
            CellEntry entry{e->entry, {}, {}};
            // A value entry's number is optional, while a signed entry must be followed by + or -
            // and a number: "+0.2" is stored as "+0.2", and "−0.2" written with the Unicode minus
            // is stored as "-0.2".
            if (e->takes == Takes::value && is(Token::Number)) {
                entry.value = number_value(t[at++]);
            } else if (e->takes == Takes::signed_value) {
                if (!(is(Token::Plus) || is(Token::Minus)) || !is(Token::Number, 1))
                    fail(QStringLiteral("UZ takes a signed offset (\u201C+0.2\u201D)"), here());
                entry.value = t[at].text + number_value(t[at + 1]);
                entry.value.replace(QChar(0x2212), u'-');
                at += 2;
            } else if (e->takes == Takes::height && is(Token::Number)) {
                entry.value = number_value(t[at++]);
                if (is(Token::Minus) && is(Token::Number, 1)) {
                    entry.second = number_value(t[at + 1]);
                    at += 2;
                }
            }
            cell.entries.push_back(entry);
        }
        // Entries are kept in the order of the Entry enum rather than as typed, so the same
        // modifiers written in a different order give an identical cell and write back alike.
        std::stable_sort(cell.entries.begin(), cell.entries.end(),
                         [](const CellEntry &a, const CellEntry &b) { return a.entry < b.entry; });
    }

    // Reads one datum letter, which must be a one-letter word. In any order after it come at most
    // one material condition (M, L or S, plain or circled), the translation sign or "transl", and
    // at most one bracket. A second condition or bracket stops the loop and is left for the
    // caller.
    DatumLetter read_letter() {
        if (!is(Token::Word) || t[at].text.size() != 1)
            fail(what() + QStringLiteral(" is not a datum letter"), here());
        DatumLetter d;
        d.letter = t[at++].text[0].toUpper().unicode();
        for (;;) {
            const bool circled = is(Token::Circled);
            const char16_t letter = circled ? t[at].code
                                            : (is(Token::Word) && t[at].text.size() == 1
                                                   ? t[at].text[0].toUpper().unicode()
                                                   : char16_t(0));
            if ((letter == u'M' || letter == u'L' || letter == u'S') &&
                d.condition == DatumCondition::none) {
                d.condition = letter == u'M'   ? DatumCondition::maximum
                              : letter == u'L' ? DatumCondition::least
                                               : DatumCondition::regardless;
                ++at;
            } else if (is(Token::Translation) || word("transl")) {
                d.translation = true;
                ++at;
            } else if (is(Token::Brackets) && d.brackets.isEmpty()) {
                d.brackets = bracket_content(t[at++]);
            } else {
                return d;
            }
        }
    }

    // Each pipe opens a datum cell, and a closing or doubled pipe is skipped. A cell holds one or
    // more letters joined by "-" ("A-B"), a segment holds at most three cells, and the between
    // sign may follow a pipe or a cell and ends the datums.
    void read_datums(Segment &s, Beside &b) {
        while (is(Token::Pipe)) {
            ++at;
            if (at == t.size() || is(Token::Pipe))
                continue; // a closing or doubled pipe
            if (read_between(b))
                break;
            if (s.datums.size() == 3)
                fail(what() + QStringLiteral(": a frame holds at most three datum cells"), here());
            DatumCell cell;
            cell.letters.push_back(read_letter());
            while (is(Token::Minus)) {
                ++at;
                cell.letters.push_back(read_letter());
            }
            s.datums.push_back(cell);
            if (read_between(b))
                break;
            if (at < t.size() && !is(Token::Pipe))
                fail(what() + QStringLiteral(" follows the datum"), here());
        }
    }

    // "between C D" or "C↔D".
    bool read_between(Beside &b) {
        const auto label = [&] {
            // "between" itself is no label: "BETWEEN↔D" would read as the word.
            if (!(is(Token::Word) || is(Token::Number)) || word("between"))
                fail(what() + QStringLiteral(" is not a label of the between sign"), here());
            // Labels are stored in upper case: "between c d" gives C and D.
            return t[at++].text.toUpper();
        };
        if (word("between")) {
            ++at;
            b.between_from = label();
            b.between_to = label();
            return true;
        }
        // The arrow form needs the arrow as the very next token, so a lone label with no arrow is
        // left to the datum reader.
        if ((is(Token::Word) || is(Token::Number)) && is(Token::Arrow, 1)) {
            b.between_from = label();
            ++at;
            b.between_to = label();
            return true;
        }
        return false;
    }

    // Within a segment the order is: beside marks, the characteristic (pipes allowed around it),
    // the tolerance cell, then either the between sign or the datum cells. Any token left over
    // fails.
    Segment read_segment(Beside &b) {
        Segment s;
        read_beside_before(b);
        skip_pipes();
        if (is(Token::Characteristic)) {
            s.characteristic = codemap::characteristic(t[at++].code)->kind;
            skip_pipes();
        }
        read_cell(s.tolerance);
        if (!read_between(b))
            read_datums(s, b);
        if (at < t.size())
            fail(what() + QStringLiteral(" cannot stand here"), here());
        return s;
    }
};

// The first characteristic of the given kind, or null, so a segment without a characteristic
// writes no characteristic cell.
const codemap::Characteristic *by_kind(symbols::Kind kind) {
    for (const codemap::Characteristic &c : codemap::characteristics())
        if (c.kind == kind)
            return &c;
    return nullptr;
}

// In words every part is its own space-separated word, as in "sdia 0.3/sq25 M". In Unicode the
// shape sign and value run together, as in "S⌀0.3/□25", and entries follow with no space unless
// their pipe form begins with an ASCII capital, which is set off by a space.
QString cell_text(const ToleranceCell &c, bool unicode) {
    QString out;
    const auto word = [&](const QString &w) {
        if (!out.isEmpty())
            out += u' ';
        out += w;
    };
    if (c.shape != ZoneShape::none)
        word(unicode ? (c.shape == ZoneShape::diameter ? QStringLiteral("\u2300")
                                                       : QStringLiteral("S\u2300"))
                     : (c.shape == ZoneShape::diameter ? QStringLiteral("dia")
                                                       : QStringLiteral("sdia")));
    QString value = c.value;
    if (!c.unit_length.isEmpty())
        value += u'/' +
                 (c.unit_area ? (unicode ? QStringLiteral("\u25A1") : QStringLiteral("sq"))
                              : QString()) +
                 c.unit_length;
    if (unicode)
        out += value;
    else
        word(value);
    for (const CellEntry &e : c.entries) {
        const EntryInfo &i = info(e.entry);
        const QString pipe = QString::fromUtf16(i.pipe);
        if (!unicode) {
            word(QLatin1String(i.word));
            if (!e.value.isEmpty())
                word(e.value);
            // The second height value follows the first as "-" with no space, which read_cell
            // reads back as value, minus, number.
            if (!e.second.isEmpty())
                out += u'-' + e.second;
            continue;
        }
        if (pipe[0].unicode() >= u'A' && pipe[0].unicode() <= u'Z')
            out += u' ';
        out += pipe + e.value;
        if (!e.second.isEmpty())
            out += u'-' + e.second;
    }
    return out;
}

// The letters of a cell are joined by "-", each followed by its condition, translation and bracket
// in that order. The tables are indexed by the condition's enum value, with 1 to 3 standing for M,
// L and S: "A M transl [u,v]" in words, "AⓂ▷[u,v]" in Unicode.
QString datum_text(const DatumCell &cell, bool unicode) {
    QString out;
    for (const DatumLetter &d : cell.letters) {
        if (!out.isEmpty())
            out += u'-';
        out += QChar(d.letter);
        static const char16_t circled[] = {0, 0x24C2, 0x24C1, 0x24C8};
        static const char *letters[] = {"", " M", " L", " S"};
        if (d.condition != DatumCondition::none)
            out += unicode ? QString(QChar(circled[int(d.condition)]))
                           : QLatin1String(letters[int(d.condition)]);
        if (d.translation)
            out += unicode ? QStringLiteral("\u25B7") : QStringLiteral(" transl");
        if (!d.brackets.isEmpty())
            out += (unicode ? QString() : QStringLiteral(" ")) + u'[' + d.brackets + u']';
    }
    return out;
}

// Writes segment n; a later segment of a composite frame writes no characteristic, because it
// shares the first one's. Unicode gives one closed line such as "|c|⌀0.3|A|B|"; words put " | "
// only before each datum, as in "pos dia 0.3 | A | B".
QString segment_text(const Frame &f, std::size_t n, bool unicode) {
    const Segment &s = f.segments[n];
    const codemap::Characteristic *c = f.composite && n > 0 ? nullptr : by_kind(s.characteristic);
    QString out;
    if (unicode) {
        out = QStringLiteral("|");
        if (c)
            out += QChar(c->unicode) + QStringLiteral("|");
        out += cell_text(s.tolerance, true) + u'|';
        for (const DatumCell &d : s.datums)
            out += datum_text(d, true) + u'|';
        return out;
    }
    if (c)
        out = QLatin1String(c->word) + u' ';
    out += cell_text(s.tolerance, false);
    for (const DatumCell &d : s.datums)
        out += QStringLiteral(" | ") + datum_text(d, false);
    return out;
}

// The marks written before the first segment, each followed by a space: count 4 with all-around
// gives "4X all-around ".
QString before_text(const Beside &b) {
    QString out;
    if (b.count > 0)
        out += QStringLiteral("%1X ").arg(b.count);
    if (b.all_around)
        out += QStringLiteral("all-around ");
    if (b.all_over)
        out += QStringLiteral("all-over ");
    return out;
}

} // namespace

// Reads up to four segments, each parsed with columns counted over the whole callout, so every
// message points into the text as typed; a fifth segment fails at its own start column.
Result read(const QString &callout) {
    const std::vector<std::pair<QString, int>> segments = text_form::callout_segments(callout);
    try {
        if (segments.empty())
            fail(QStringLiteral("The callout is empty"), 1);
        if (segments.size() > 4)
            fail(QStringLiteral("A fifth segment"), segments[4].second + 1);
        Frame frame;
        for (const auto &[text, offset] : segments) {
            const std::vector<Token> t = tokens(text, offset);
            // end_column is one past the segment's last character, where "is missing" errors
            // point.
            Parser p{t, offset + int(text.size()) + 1};
            frame.segments.push_back(p.read_segment(frame.beside));
        }
        // With several segments, each later one counts as composite when it has no characteristic
        // or the first one's, and as stacked otherwise. For a first segment with characteristic c,
        // "c 0.3|A ; 0.1" is composite; a later segment naming another characteristic is stacked,
        // and the two kinds may not mix.
        const symbols::Kind first = frame.segments.front().characteristic;
        if (frame.segments.size() > 1) {
            bool stacked = false, composite = false;
            for (std::size_t n = 1; n < frame.segments.size(); ++n) {
                const symbols::Kind k = frame.segments[n].characteristic;
                (k == symbols::Kind::none || k == first ? composite : stacked) = true;
            }
            if (first == symbols::Kind::none)
                fail(QStringLiteral("A frame of several segments needs its characteristic in "
                                    "the first"),
                     1);
            if (composite && stacked)
                fail(QStringLiteral("A segment without its own characteristic belongs to a "
                                    "composite frame, whose segments share one"),
                     segments[1].second + 1);
            frame.composite = composite;
            // A composite frame keeps its characteristic only in the first segment, so writing it
            // back shows the characteristic once.
            if (composite)
                for (std::size_t n = 1; n < frame.segments.size(); ++n)
                    frame.segments[n].characteristic = symbols::Kind::none;
        }
        return {frame, {}};
    } catch (const Unreadable &u) {
        return {std::nullopt, u.message};
    }
}

// One line per segment, with the beside marks at the front of the first line and the between sign
// at its end, as in "4X |c|0.3|A| C↔D". A frame with no segments gives an empty string.
QString unicode_text(const Frame &frame) {
    QStringList lines;
    for (std::size_t n = 0; n < frame.segments.size(); ++n)
        lines << segment_text(frame, n, true);
    if (lines.isEmpty())
        return QString();
    lines.first().prepend(before_text(frame.beside));
    if (!frame.beside.between_from.isEmpty())
        lines.first() += u' ' + frame.beside.between_from + QChar(0x2194) + frame.beside.between_to;
    return lines.join(u'\n');
}

// The word form of unicode_text: the between sign goes at the end of the first segment, before the
// " ; " that joins the segments, as in "4X pos dia 0.3 | A between C D ; 0.1 | A".
QString words(const Frame &frame) {
    QStringList segments;
    for (std::size_t n = 0; n < frame.segments.size(); ++n)
        segments << segment_text(frame, n, false);
    if (segments.isEmpty())
        return QString();
    segments.first().prepend(before_text(frame.beside));
    if (!frame.beside.between_from.isEmpty())
        segments.first() += QStringLiteral(" between ") + frame.beside.between_from + u' ' +
                            frame.beside.between_to;
    return segments.join(QStringLiteral(" ; "));
}

} // namespace frame_text
