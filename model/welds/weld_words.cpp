/*
 * Reads and writes the text form of a welding symbol's sides, the symbols across the joint, the
 * dashed line and the tail text, one field at a time. read_field recognises a field by its leading
 * words: a side's words are split into positioned words and read by read_side, while flags,
 * backing, the dashed line and the tail text are set directly. Each error message quotes the word
 * and its column. side_words and fields write the same word forms back, and escaped_text and
 * unescaped_text carry free text through a field.
 */
#include "weld_words.h"

#include "codemap.h"

#include <vector>

namespace weld_words {
namespace {

struct Word {
    QString text;
    int column;
};

QString quoted(const QString &word) {
    return QStringLiteral("\u201C%1\u201D").arg(word);
}

QString at(const QString &what, int column) {
    return QStringLiteral("%1 at column %2").arg(what).arg(column);
}

// Words split at spaces; "×" (or an "x" between digits) and an opening
// parenthesis start words of their own, so "3×50(100)" reads as "3 × 50 (100)".
std::vector<Word> split(const QString &text, int column) {
    std::vector<Word> out;
    const auto digit = [&](qsizetype i) { return i >= 0 && i < text.size() && text[i].isDigit(); };
    QString word;
    int start = column;
    const auto close = [&] {
        if (!word.isEmpty())
            out.push_back({word, start});
        word.clear();
    };
    // Example: "3×50(100)" at column 10 gives "3" at 10, "×" at 11, "50" at 12 and "(100)" at 14.
    // In "3x50" the x becomes "×", but in "box" it stays a letter because it is not between
    // digits. A closing parenthesis ends no word.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool times = c == u'×' || ((c == u'x' || c == u'X') && digit(i - 1) && digit(i + 1));
        if (c.isSpace()) {
            close();
            continue;
        }
        if (times || c == u'(')
            close();
        if (word.isEmpty())
            start = column + int(i);
        word += times ? QChar(u'×') : c;
        if (times)
            close();
    }
    close();
    return out;
}

// The dimensions' shapes: a number as typed (6, 1.5, 1,5, 1/4), one with
// ISO's prefix, in parentheses, with a degree sign, and two joined by a dash
// (AWS's length-pitch). Matched by hand: a batch reads many callouts, and
// these words are short.
qsizetype number_length(QStringView t) {
    // Gives the length of the number at the start of t, in ASCII digits: a point or comma, and a
    // slash, count only when digits follow them. "1." and "1/" give 1, "1.5/4" gives 5, "50-100"
    // gives 2, "x" gives 0.
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        return i > from;
    };
    if (!digits())
        return 0;
    const qsizetype whole = i;
    if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        ++i;
        if (!digits())
            return whole;
    }
    const qsizetype before_slash = i;
    if (i < t.size() && t[i] == u'/') {
        ++i;
        if (!digits())
            return before_slash;
    }
    return i;
}
bool is_number(QStringView t) {
    return !t.isEmpty() && number_length(t) == t.size();
}
// The number after ISO's prefix a, z or s ("a5"); empty when not so.
QStringView prefixed(QStringView t) {
    // The prefix is lower-cased, so "A5" reads as a5; a bare "a" is no prefixed number.
    const QChar p = t.isEmpty() ? QChar() : t[0].toLower();
    return (p == u'a' || p == u'z' || p == u's') && is_number(t.mid(1)) ? t.mid(1) : QStringView();
}
QStringView parenthesised(QStringView t) {
    // At least one character must stand inside, so "()" is refused.
    return t.size() > 2 && t.front() == u'(' && t.back() == u')' &&
                   is_number(t.mid(1, t.size() - 2))
               ? t.mid(1, t.size() - 2)
               : QStringView();
}
QStringView degrees(QStringView t) {
    return t.size() > 1 && t.back() == u'°' && is_number(t.chopped(1)) ? t.chopped(1)
                                                                       : QStringView();
}
// Length and pitch of "50-100"; empty when not so.
std::pair<QStringView, QStringView> length_pitch(QStringView t) {
    // "50-100" gives ("50", "100"); a dash at the end, or a second part that is not a number,
    // gives the empty pair, which callers test by its first half.
    const qsizetype n = number_length(t);
    if (n == 0 || n + 1 >= t.size() || t[n] != u'-' || !is_number(t.mid(n + 1)))
        return {};
    return {t.left(n), t.mid(n + 1)};
}

// Reading and writing share these tables, so a word changed here changes both the accepted and the
// written form; "blended" stands for toes blended.
constexpr std::pair<Contour, const char *> contour_words[] = {
    {Contour::flush, "flush"},
    {Contour::convex, "convex"},
    {Contour::concave, "concave"},
    {Contour::toes_blended, "blended"},
};
constexpr std::pair<Backing, const char *> backing_words[] = {
    {Backing::backing, "backing"},
    {Backing::permanent, "backing M"},
    {Backing::removable, "backing MR"},
};
constexpr std::pair<DashedLine, const char *> dashed_words[] = {
    {DashedLine::above, "dashed above"},
    {DashedLine::below, "dashed below"},
};
constexpr char16_t finish_letters[] = u"CGMRHU";
// Pointers to members let one loop set whichever dimension a keyword names, as in "root 3" or
// "pitch 100".
constexpr std::pair<const char *, QString WeldSideSelection::*> named_dimensions[] = {
    {"size", &WeldSideSelection::size},   {"throat", &WeldSideSelection::throat},
    {"angle", &WeldSideSelection::angle}, {"root", &WeldSideSelection::root},
    {"count", &WeldSideSelection::count}, {"length", &WeldSideSelection::length},
    {"pitch", &WeldSideSelection::pitch},
};

bool same(const QString &a, const char *b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// "arrow side:" or "other side:" and the rest of the field.
std::optional<std::pair<WeldSideSelection WeldSelection::*, int>> side_of(const QString &field) {
    // Matches, ignoring case, leading spaces, "arrow" or "other", at least one space, "side",
    // optional spaces and a colon: " Other  side :" matches, while "arrowside:" and "arrow sides:"
    // do not. The int is the index just past the colon, from which read_side's columns count.
    qsizetype i = 0;
    const auto spaces = [&] {
        const qsizetype from = i;
        while (i < field.size() && field[i].isSpace())
            ++i;
        return i > from;
    };
    const auto word = [&](QLatin1StringView w) {
        if (QStringView(field).mid(i, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        i += w.size();
        return true;
    };
    spaces();
    const bool arrow = word(QLatin1StringView("arrow"));
    if (!arrow && !word(QLatin1StringView("other")))
        return std::nullopt;
    if (!spaces() || !word(QLatin1StringView("side")))
        return std::nullopt;
    spaces();
    if (!word(QLatin1StringView(":")))
        return std::nullopt;
    return std::pair{arrow ? &WeldSelection::arrow_side : &WeldSelection::other_side, int(i)};
}

QString read_side(const QString &text, int column, WeldSideSelection &side) {
    // Returns an empty string on success, else the first error; the side keeps whatever was set
    // before the error.
    const std::vector<Word> words = split(text, column);
    std::size_t i = 0;
    const auto value = [&](std::size_t n) -> QString {
        return n < words.size() && is_number(words[n].text) ? words[n].text : QString();
    };
    // Only the first word may name the kind; a kind word later on matches none of the tests below
    // and is an error.
    if (!words.empty())
        for (const WeldKindName &k : weld_kinds())
            if (same(words[0].text, k.word)) {
                side.kind = k.kind;
                i = 1;
            }
    // Each value may be given once: a second one is refused, not overwritten.
    const auto set = [&](QString &member, const QString &v, const Word &w) -> QString {
        if (!member.isEmpty())
            return at(quoted(w.text) + QStringLiteral(" gives a dimension twice"), w.column);
        member = v;
        return {};
    };
    // Tests run in this order and the first shape that fits wins. Example: "bevel 6(5) 45° flush
    // G" becomes bevel, 6, (5), 45°, flush, G and sets kind bevel, size 6, throat 5, angle 45,
    // contour flush and finish G.
    for (; i < words.size(); ++i) {
        const Word &w = words[i];
        const QString t = w.text;
        QString error;
        bool named = false;
        for (const auto &[word, member] : named_dimensions)
            if (same(t, word)) {
                named = true;
                // The keyword takes the next word, which must be a number, and both are consumed;
                // "root" at the end is reported at its own column.
                if (value(i + 1).isEmpty())
                    return at(quoted(t) + QStringLiteral(" needs a number after it"), w.column);
                error = set(side.*member, value(i + 1), w);
                ++i;
            }
        if (named) {
        } else if (const QStringView size = prefixed(t); !size.isEmpty()) {
            side.prefix = t[0].toLower().unicode();
            error = set(side.size, size.toString(), w);
        } else if (is_number(t) && i + 1 < words.size() && words[i + 1].text == u"×") {
            if (value(i + 2).isEmpty())
                return at(QStringLiteral("\u201C×\u201D needs a number after it"),
                          words[i + 1].column);
            error = set(side.count, t, w);
            if (error.isEmpty())
                error = set(side.length, value(i + 2), words[i + 2]);
            i += 2;
        } else if (is_number(t)) {
            // The first bare number is the size and a later one the length, as in "6 50"; a third
            // one hits the duplicate check.
            error = set(side.size.isEmpty() ? side.size : side.length, t, w);
        } else if (const QStringView inner = parenthesised(t); !inner.isEmpty()) {
            // Before a length, a parenthesised number is the throat ("6(5)"); after one, it is the
            // pitch ("3×50(100)"). A throat must therefore come before the length.
            error = set(side.length.isEmpty() ? side.throat : side.pitch, inner.toString(), w);
        } else if (const QStringView angle = degrees(t); !angle.isEmpty()) {
            error = set(side.angle, angle.toString(), w);
        } else if (const auto [length, pitch] = length_pitch(t); !length.isEmpty()) {
            error = set(side.length, length.toString(), w);
            if (error.isEmpty())
                error = set(side.pitch, pitch.toString(), w);
        } else if (t.size() == 1 && QStringView(finish_letters).contains(t[0].toUpper())) {
            if (side.finish)
                return at(quoted(t) + QStringLiteral(" is a second finish letter"), w.column);
            side.finish = t[0].toUpper().unicode();
        } else {
            bool contour = false;
            for (const auto &[c, word] : contour_words)
                if (same(t, word)) {
                    side.contour = c;
                    contour = true;
                }
            if (!contour)
                return at(quoted(t) + QStringLiteral(" is not a weld, dimension, contour or "
                                                     "finish letter"),
                          w.column);
        }
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace

bool is_keyword_field(const QString &field) {
    // Every such field starts with one of these letters; the ends and weld
    // types that come first mostly do not, and are passed over at once.
    qsizetype first = 0;
    while (first < field.size() && field[first].isSpace())
        ++first;
    if (first == field.size() || !QStringView(u"aotmsicbd").contains(field[first].toLower()))
        return false;
    // Simplified text lets "backing   MR" match, and "tail " needs a word after it, so a bare
    // "tail" is no field.
    const QString t = field.simplified();
    if (side_of(t))
        return true;
    if (t.startsWith(QStringLiteral("tail "), Qt::CaseInsensitive))
        return true;
    for (const char *word : {"melt-through", "spacer", "insert", "consumable insert"})
        if (same(t, word))
            return true;
    for (const auto &[b, word] : backing_words)
        if (same(t, word))
            return true;
    // " line" is also removed before comparing, so "dashed below line" is accepted.
    for (const auto &[d, word] : dashed_words)
        if (same(t, word) || same(QString(t).replace(QStringLiteral(" line"), QString()), word))
            return true;
    return false;
}

std::optional<QString> read_field(const QString &field, int column, WeldSelection &weld) {
    const QString t = field.simplified();
    // side_of gets the field as typed, so its index, and every column read_side reports, counts
    // from the field's first character.
    if (const auto side = side_of(field)) {
        WeldSideSelection &s = weld.*(side->first);
        // A side takes one field; a second one is reported at the field's first non-space
        // character.
        if (!s.empty()) {
            qsizetype lead = 0;
            while (lead < field.size() && field[lead].isSpace())
                ++lead;
            return at(QStringLiteral("The side is named twice"), column + int(lead));
        }
        const QString error = read_side(field.mid(side->second), column + side->second, s);
        if (!error.isEmpty())
            return error;
        return std::nullopt;
    }
    if (t.startsWith(QStringLiteral("tail "), Qt::CaseInsensitive)) {
        // Dropping five characters removes "tail" and one space from the trimmed field;
        // unescaped_text trims any further spaces. Every character but a space needs a tail glyph
        // in codemap, and the first one without is reported.
        weld.tail_text = unescaped_text(field.trimmed().mid(5));
        for (qsizetype i = 0; i < weld.tail_text.size(); ++i)
            if (weld.tail_text[i] != u' ' && !codemap::tail_char(weld.tail_text[i].unicode()))
                return at(quoted(weld.tail_text.mid(i, 1)) +
                              QStringLiteral(" has no tail text glyph"),
                          column + int(field.indexOf(weld.tail_text)) + int(i));
        return std::nullopt;
    }
    // These set flags and enumerations without looking at what was set before, so a repeated field
    // is harmless; a field matching none of them changes nothing and returns no error.
    if (same(t, "melt-through"))
        weld.melt_through = true;
    else if (same(t, "spacer"))
        weld.spacer = true;
    else if (same(t, "insert") || same(t, "consumable insert"))
        weld.consumable_insert = true;
    for (const auto &[b, word] : backing_words)
        if (same(t, word))
            weld.backing = b;
    for (const auto &[d, word] : dashed_words)
        if (same(t, word) || same(QString(t).replace(QStringLiteral(" line"), QString()), word))
            weld.dashed_line = d;
    return std::nullopt;
}

// Writes each value in a form read_side maps back to the same member: root and a lone count or
// pitch take their keyword, a count with a length becomes "n × l" and then "(pitch)", and the
// throat comes before any length. Example: a bevel with size 6, throat 5 and angle 45 gives "bevel
// 6 (5) 45°".
QString side_words(const WeldSideSelection &side) {
    QStringList out;
    if (const WeldKindName *k = weld_kind(side.kind))
        out << QLatin1String(k->word);
    QString lead;
    if (side.prefix)
        lead += QChar(side.prefix);
    lead += side.size;
    if (!lead.isEmpty())
        out << lead;
    if (!side.throat.isEmpty())
        out << u'(' + side.throat + u')';
    if (!side.angle.isEmpty())
        out << side.angle + u'°';
    if (!side.root.isEmpty())
        out << QStringLiteral("root ") + side.root;
    if (!side.count.isEmpty() && !side.length.isEmpty()) {
        out << side.count + QStringLiteral(" × ") + side.length;
        if (!side.pitch.isEmpty())
            out << u'(' + side.pitch + u')';
    } else {
        if (!side.count.isEmpty())
            out << QStringLiteral("count ") + side.count;
        // A lone length is bare only after a size word, since a first bare number reads back as
        // the size; otherwise it takes "length".
        if (!side.length.isEmpty() && !side.pitch.isEmpty())
            out << side.length + u'-' + side.pitch;
        else if (!side.length.isEmpty())
            out << (lead.isEmpty() ? QStringLiteral("length ") : QString()) + side.length;
        else if (!side.pitch.isEmpty())
            out << QStringLiteral("pitch ") + side.pitch;
    }
    for (const auto &[c, word] : contour_words)
        if (side.contour == c)
            out << QLatin1String(word);
    if (side.finish)
        out << QString(QChar(side.finish));
    return out.join(u' ');
}

QString fields(const WeldSelection &weld) {
    QString out;
    // Each field is prefixed with " | ", in a fixed order, so a selection with none of them gives
    // an empty string.
    const auto field = [&out](const QString &f) { out += QStringLiteral(" | ") + f; };
    if (!weld.arrow_side.empty())
        field(QStringLiteral("arrow side: ") + side_words(weld.arrow_side));
    if (!weld.other_side.empty())
        field(QStringLiteral("other side: ") + side_words(weld.other_side));
    if (weld.melt_through)
        field(QStringLiteral("melt-through"));
    for (const auto &[b, word] : backing_words)
        if (weld.backing == b)
            field(QLatin1String(word));
    if (weld.consumable_insert)
        field(QStringLiteral("insert"));
    if (weld.spacer)
        field(QStringLiteral("spacer"));
    for (const auto &[d, word] : dashed_words)
        if (weld.dashed_line == d)
            field(QLatin1String(word));
    if (!weld.tail_text.isEmpty())
        field(QStringLiteral("tail ") + escaped_text(weld.tail_text));
    return out;
}

// Backslashes and pipes get a backslash, and a space at either end becomes "\s", since each field
// is trimmed when read. Example: " a|b\" becomes "\sa\|b\\", and inner spaces stay.
QString escaped_text(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u'|')
            out += u'\\';
        if (c == u' ' && (i == 0 || i == text.size() - 1))
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

// A backslash takes the next character as it is, "\s" gives a space, and a lone final backslash
// stays. Trimming comes first, so escaped edge spaces survive: "\sa\|b\\" gives " a|b\".
QString unescaped_text(const QString &words) {
    const QString t = words.trimmed();
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'\\' && i + 1 < t.size()) {
            ++i;
            out += t[i] == u's' ? QChar(u' ') : t[i];
        } else {
            out += t[i];
        }
    }
    return out;
}

} // namespace weld_words
