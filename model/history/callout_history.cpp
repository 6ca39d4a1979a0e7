#include "callout_history.h"

#include "companion_text.h"
#include "text_form.h"

#include <QSet>
#include <algorithm>

namespace {

const QByteArray favourite_tag = "favourite";
const QByteArray favourite_prefix = favourite_tag + '\t';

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
    if (!field.contains('\\'))
        return QString::fromUtf8(field);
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
        const bool favourite = line.startsWith(favourite_prefix);
        // Past the entries kept only favourites are read: a long file is
        // scanned for them, not unescaped.
        if (!favourite && plain == max_entries)
            continue;
        if (favourite) {
            line = line.sliced(favourite_prefix.size());
            const qsizetype tab = line.indexOf('\t');
            if (tab < 0)
                continue;
            entry.favourite = true;
            entry.name = unescaped(line.first(tab));
            line = line.sliced(tab + 1);
        }
        entry.callout = unescaped(line);
        if (entry.callout.isEmpty())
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
    const QString &top = state.texts[0];
    if (top.isEmpty())
        return {};
    FrameCallout callout = SymbolDocument::calloutOf(state);
    if (top == compose_frame(callout.upper)) {
        if (callout.lower == FrameSelection{} && callout.composite_symbol == 0)
            callout.composite = false;
        if (callout.composite && state.texts[1] != compose_frame(callout.lower))
            return {};
        return text_form::unicode_text(callout);
    }
    const WeldSelection &weld = state.weld;
    if (top == without_nulls(compose_weld(weld)))
        return text_form::weld_text(weld);
    if (top == compose_companion(state.companion))
        return text_form::companion_text(state.companion);
    return {};
}
