#include "callout_history.h"

#include <QSet>
#include <QStringDecoder>
#include <QUtf8StringView>
#include <algorithm>
#include <optional>

namespace {

const QByteArray favourite_tag = "favourite";
const QByteArray favourite_prefix = favourite_tag + '\t';

// One code point in UTF-8; QString::fromUcs4 would take U+FEFF for a byte
// order mark and drop it.
QByteArray utf8_of(char32_t u) {
    char16_t units[2] = {char16_t(u), 0};
    qsizetype n = 1;
    if (QChar::requiresSurrogates(u)) {
        units[0] = QChar::highSurrogate(u);
        units[1] = QChar::lowSurrogate(u);
        n = 2;
    }
    return QStringView(units, n).toUtf8();
}

// Characters a terminal or an editor would act on or reorder rather than show.
bool needs_code_point(char32_t u) {
    return u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x061c || u == 0x200e ||
           u == 0x200f || (u >= 0x2028 && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069) ||
           u == 0xfeff;
}

// Every field written so that reading it back gives the same text: a
// backslash, a tab and a line break escaped, other controls and direction
// marks as \u{HEX}, and a "#" at the start of a line (a comment otherwise).
QByteArray escaped(const QString &field, bool line_start) {
    QByteArray out;
    out.reserve(field.size());
    if (line_start && field.startsWith(u'#'))
        out += '\\';
    for (const char32_t u : field.toUcs4()) {
        switch (u) {
        case U'\\':
            out += "\\\\";
            break;
        case U'\t':
            out += "\\t";
            break;
        case U'\n':
            out += "\\n";
            break;
        case U'\r':
            out += "\\r";
            break;
        default:
            if (needs_code_point(u))
                out += "\\u{" + QByteArray::number(uint(u), 16) + '}';
            else
                out += utf8_of(u);
        }
    }
    return out;
}

// Reads what escaped() wrote; nothing when the bytes are not UTF-8 (a
// damaged line, which would not read back as it was).
std::optional<QString> unescaped(QByteArrayView field) {
    if (!QUtf8StringView(field).isValidUtf8())
        return std::nullopt;
    if (!field.contains('\\') && !field.startsWith("\xef\xbb\xbf"))
        return QString::fromUtf8(field);
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\' && i + 1 < field.size()) {
            const char next = field[++i];
            if (next == 'u' && i + 1 < field.size() && field[i + 1] == '{') {
                const qsizetype close = field.indexOf('}', i + 2);
                bool ok = false;
                const uint code =
                    close < 0 ? 0
                              : field.sliced(i + 2, close - i - 2).toByteArray().toUInt(&ok, 16);
                if (!ok || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                    return std::nullopt;
                const char32_t u = code;
                out += utf8_of(u);
                i = close;
                continue;
            }
            c = next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        out += c;
    }
    // fromUtf8 would take a leading U+FEFF for a byte order mark and drop it.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decode(out);
}

} // namespace

bool CalloutHistory::add(const QString &callout, bool replaceNewest) {
    if (callout.isEmpty())
        return false;
    if (!entries_.empty() && entries_.front().callout == callout)
        return false;
    HistoryEntry entry{callout, false, {}};
    const auto same = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const HistoryEntry &e) { return e.callout == callout; });
    if (same != entries_.end()) {
        entry = *same;
        entries_.erase(same);
    } else if (replaceNewest && !entries_.empty() && !entries_.front().favourite) {
        entries_.erase(entries_.begin());
    }
    entries_.insert(entries_.begin(), std::move(entry));
    const auto plain = std::count_if(entries_.begin(), entries_.end(),
                                     [](const HistoryEntry &e) { return !e.favourite; });
    if (std::size_t(plain) > max_entries) {
        const auto oldest = std::find_if(entries_.rbegin(), entries_.rend(),
                                         [](const HistoryEntry &e) { return !e.favourite; });
        entries_.erase(std::next(oldest).base());
    }
    return true;
}

void CalloutHistory::setFavourite(std::size_t index, bool favourite, const QString &name) {
    HistoryEntry &e = entries_.at(index);
    e.favourite = favourite;
    e.name = favourite ? name : QString();
}

void CalloutHistory::remove(std::size_t index) {
    entries_.erase(entries_.begin() + qsizetype(index));
}

void CalloutHistory::keepOthersEntries(const CalloutHistory &base, const CalloutHistory &theirs) {
    QSet<QString> known;
    for (const HistoryEntry &e : base.entries_)
        known.insert(e.callout);
    for (const HistoryEntry &e : entries_)
        known.insert(e.callout);
    // Another writer's entries go where that writer put them, before the
    // entries that followed them there; ours keep their order.
    std::size_t at = 0;
    for (const HistoryEntry &e : theirs.entries_) {
        if (known.contains(e.callout)) {
            const auto ours =
                std::find_if(entries_.begin(), entries_.end(),
                             [&](const HistoryEntry &o) { return o.callout == e.callout; });
            if (ours != entries_.end())
                at = std::max(at, std::size_t(ours - entries_.begin()) + 1);
            continue;
        }
        known.insert(e.callout);
        entries_.insert(entries_.begin() + qsizetype(std::min(at, entries_.size())), e);
        ++at;
    }
    std::size_t plain = 0;
    std::erase_if(entries_,
                  [&](const HistoryEntry &e) { return !e.favourite && ++plain > max_entries; });
}

QByteArray CalloutHistory::toText() const {
    QByteArray out = "# Sorvik Wizard: the callouts put on the clipboard, most recent first.\n"
                     "# A favourite: \"favourite\", its name and the callout, between tabs.\n";
    for (const HistoryEntry &e : entries_) {
        if (e.favourite)
            out += favourite_tag + '\t' + escaped(e.name, false) + '\t';
        out += escaped(e.callout, !e.favourite) + '\n';
    }
    return out;
}

CalloutHistory CalloutHistory::fromText(QByteArrayView text, std::size_t *unreadable) {
    CalloutHistory history;
    std::size_t unread = 0;
    std::size_t plain = 0;
    QSet<QString> seen;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        HistoryEntry entry;
        const bool favourite = line.startsWith(favourite_prefix);
        // Past the entries kept only favourites are read: a long file is
        // scanned for them, not unescaped.
        if (!favourite && plain == max_entries)
            continue;
        if (favourite) {
            line = line.sliced(favourite_prefix.size());
            const qsizetype tab = line.indexOf('\t');
            const std::optional<QString> name = tab < 0 ? std::nullopt : unescaped(line.first(tab));
            if (!name) {
                ++unread;
                continue;
            }
            entry.favourite = true;
            entry.name = *name;
            line = line.sliced(tab + 1);
        }
        const std::optional<QString> callout = unescaped(line);
        if (!callout || callout->isEmpty()) {
            ++unread;
            continue;
        }
        entry.callout = *callout;
        if (!entry.favourite && plain == max_entries)
            continue;
        if (seen.contains(entry.callout))
            continue;
        seen.insert(entry.callout);
        plain += entry.favourite ? 0 : 1;
        history.entries_.push_back(std::move(entry));
    }
    if (unreadable)
        *unreadable = unread;
    return history;
}

namespace {

const QString lines_word = QStringLiteral("lines ");

// Whether `words` read back to the lines the document published; not when a
// builder's field held what the words cannot say (letters typed into a
// tolerance, a "|" in a weld's size): such a callout is kept as its lines.
bool reads_back(const QString &words, const SymbolDocument::State &state) {
    const callout::Callout back = callout::read(words);
    if (!back || without_nulls(back.lines.top()) != state.texts[0])
        return false;
    if (back.kind == callout::Kind::frame && back.frame->composite)
        return state.composite_mode && back.lines.below() == state.texts[1] &&
               back.lines.composite == state.composite;
    return true;
}

} // namespace

QString published_callout(const SymbolDocument::State &state) {
    if (state.texts[0].isEmpty())
        return {};
    const QString words = callout::text(SymbolDocument::publishedOf(state));
    if (words.isEmpty() || reads_back(words, state))
        return words;
    QString lines = lines_word + state.texts[0];
    if (state.composite_mode && !state.texts[1].isEmpty())
        lines += u'\n' + state.texts[1] + u'\n' + QChar(state.composite);
    return lines;
}

bool is_lines_callout(const QString &callout) {
    return callout.startsWith(lines_word);
}

PublishedLines lines_callout(const QString &callout) {
    const QStringList parts = callout.mid(lines_word.size()).split(u'\n');
    PublishedLines l;
    l.lines << parts.value(0);
    if (parts.size() >= 2) {
        l.lines << parts[1];
        l.composite_symbol = parts.value(2).isEmpty() ? 0 : parts[2][0].unicode();
    }
    return l;
}
