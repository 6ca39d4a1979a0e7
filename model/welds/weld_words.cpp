#include "weld_words.h"

#include "codemap.h"

#include <QRegularExpression>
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

// The dimensions' shapes, each compiled once (a batch reads many callouts):
// a number as typed (6, 1.5, 1/4), one with ISO's prefix, in parentheses,
// with a degree sign, and two joined by a dash (AWS's length-pitch).
struct Shapes {
    QRegularExpression number, prefixed, parenthesised, degrees, length_pitch;
};

const Shapes &shapes() {
    static const Shapes s = [] {
        const QString n = QStringLiteral(R"((\d+(?:[.,]\d+)?(?:/\d+)?))");
        const auto whole = [](const QString &p) {
            return QRegularExpression(u'^' + p + u'$', QRegularExpression::CaseInsensitiveOption);
        };
        return Shapes{whole(n), whole(QStringLiteral("([azs])") + n),
                      whole(QStringLiteral("\\(") + n + QStringLiteral("\\)")),
                      whole(n + QStringLiteral("°")), whole(n + u'-' + n)};
    }();
    return s;
}

bool matches(const QRegularExpression &shape, const QString &text,
             QRegularExpressionMatch *m = nullptr) {
    const auto found = shape.match(text);
    if (m)
        *m = found;
    return found.hasMatch();
}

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
    static const QRegularExpression re(QStringLiteral(R"(^\s*(arrow|other)\s+side\s*:)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(field);
    if (!m.hasMatch())
        return std::nullopt;
    const bool arrow = m.captured(1).compare(u"arrow", Qt::CaseInsensitive) == 0;
    return std::pair{arrow ? &WeldSelection::arrow_side : &WeldSelection::other_side,
                     int(m.capturedEnd(0))};
}

QString read_side(const QString &text, int column, WeldSideSelection &side) {
    const std::vector<Word> words = split(text, column);
    std::size_t i = 0;
    const auto value = [&](std::size_t n) -> QString {
        return n < words.size() && matches(shapes().number, words[n].text) ? words[n].text
                                                                           : QString();
    };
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
    for (; i < words.size(); ++i) {
        const Word &w = words[i];
        const QString t = w.text;
        QRegularExpressionMatch m;
        QString error;
        bool named = false;
        for (const auto &[word, member] : named_dimensions)
            if (same(t, word)) {
                named = true;
                if (value(i + 1).isEmpty())
                    return at(quoted(t) + QStringLiteral(" needs a number after it"), w.column);
                error = set(side.*member, value(i + 1), w);
                ++i;
            }
        if (named) {
        } else if (matches(shapes().prefixed, t, &m)) {
            side.prefix = m.captured(1).toLower()[0].unicode();
            error = set(side.size, m.captured(2), w);
        } else if (matches(shapes().number, t) && i + 1 < words.size() &&
                   words[i + 1].text == u"×") {
            if (value(i + 2).isEmpty())
                return at(QStringLiteral("\u201C×\u201D needs a number after it"),
                          words[i + 1].column);
            error = set(side.count, t, w);
            if (error.isEmpty())
                error = set(side.length, value(i + 2), words[i + 2]);
            i += 2;
        } else if (matches(shapes().number, t)) {
            error = set(side.size.isEmpty() ? side.size : side.length, t, w);
        } else if (matches(shapes().parenthesised, t, &m)) {
            error = set(side.length.isEmpty() ? side.throat : side.pitch, m.captured(1), w);
        } else if (matches(shapes().degrees, t, &m)) {
            error = set(side.angle, m.captured(1), w);
        } else if (matches(shapes().length_pitch, t, &m)) {
            error = set(side.length, m.captured(1), w);
            if (error.isEmpty())
                error = set(side.pitch, m.captured(2), w);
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
    for (const auto &[d, word] : dashed_words)
        if (same(t, word) || same(QString(t).replace(QStringLiteral(" line"), QString()), word))
            return true;
    return false;
}

std::optional<QString> read_field(const QString &field, int column, WeldSelection &weld) {
    const QString t = field.simplified();
    if (const auto side = side_of(field)) {
        WeldSideSelection &s = weld.*(side->first);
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
        weld.tail_text = unescaped_text(field.trimmed().mid(5));
        for (qsizetype i = 0; i < weld.tail_text.size(); ++i)
            if (weld.tail_text[i] != u' ' && !codemap::tail_char(weld.tail_text[i].unicode()))
                return at(quoted(weld.tail_text.mid(i, 1)) +
                              QStringLiteral(" has no tail text glyph"),
                          column + int(field.indexOf(weld.tail_text)) + int(i));
        return std::nullopt;
    }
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
