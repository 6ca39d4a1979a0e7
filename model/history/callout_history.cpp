#include "callout_history.h"

#include <QSet>
#include <algorithm>

namespace {

const QByteArray favourite_tag = "favourite";

QByteArray escaped(const QString &field) {
    QByteArray out;
    const QByteArray bytes = field.toUtf8();
    out.reserve(bytes.size());
    for (char c : bytes) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unescaped(QByteArrayView field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\' && i + 1 < field.size()) {
            const char next = field[++i];
            c = next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        out += c;
    }
    return QString::fromUtf8(out);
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

QByteArray CalloutHistory::toText() const {
    QByteArray out = "# Sorvik Wizard: the callouts put on the clipboard, most recent first.\n"
                     "# A favourite: \"favourite\", its name and the callout, between tabs.\n";
    for (const HistoryEntry &e : entries_) {
        if (e.favourite)
            out += favourite_tag + '\t' + escaped(e.name) + '\t';
        out += escaped(e.callout) + '\n';
    }
    return out;
}

CalloutHistory CalloutHistory::fromText(QByteArrayView text) {
    CalloutHistory history;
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
        if (line.startsWith(favourite_tag + '\t')) {
            line = line.sliced(favourite_tag.size() + 1);
            const qsizetype tab = line.indexOf('\t');
            if (tab < 0)
                continue;
            entry.favourite = true;
            entry.name = unescaped(line.first(tab));
            line = line.sliced(tab + 1);
        }
        entry.callout = unescaped(line);
        if (entry.callout.isEmpty() || (!entry.favourite && plain == max_entries))
            continue;
        if (seen.contains(entry.callout))
            continue;
        seen.insert(entry.callout);
        plain += entry.favourite ? 0 : 1;
        history.entries_.push_back(std::move(entry));
    }
    return history;
}

QString published_callout(const SymbolDocument::State &state) {
    return callout::text(SymbolDocument::publishedOf(state));
}
