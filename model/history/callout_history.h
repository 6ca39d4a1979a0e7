// The history of published callouts and the favourites among them: each
// entry a callout in the text form, most recent first, each callout once.
// A favourite is an entry pinned with an optional name: it is never dropped.
#pragma once

#include "document.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

struct HistoryEntry {
    QString callout; // the text form: Unicode pipe text (a composite frame's
                     // two lines joined by "\n"), or a welding symbol in words
    bool favourite = false;
    QString name; // a favourite's name; may be empty
    bool operator==(const HistoryEntry &) const = default;
};

class CalloutHistory {
public:
    // The most entries kept that are not favourites; older ones are dropped.
    static constexpr std::size_t max_entries = 1000;
    // Choices made within this time of the last one build one callout.
    static constexpr qint64 settle_ms = 2000;
    // The window writes its file this long after the last change.
    static constexpr int save_delay_ms = 2000;

    const std::vector<HistoryEntry> &entries() const { return entries_; }
    // Puts `callout` first; an equal entry moves there with its pin and name.
    // With `replaceNewest` the newest entry gives way instead, unless it is a
    // favourite: consecutive choices that build one callout leave one entry.
    // Whether anything changed.
    bool add(const QString &callout, bool replaceNewest = false);
    void setFavourite(std::size_t index, bool favourite, const QString &name = {});
    void remove(std::size_t index);

    // The file's text: a comment, then an entry a line, a favourite as
    // "favourite<TAB>NAME<TAB>CALLOUT"; tab, line feed and backslash escaped.
    QByteArray toText() const;
    // Reads what toText wrote; lines it cannot read are passed over.
    static CalloutHistory fromText(QByteArrayView text);

private:
    std::vector<HistoryEntry> entries_;
};

// The callout the document's publish puts on the clipboard, as the builders
// or an entry made it, in the text form; empty when the Top line is not one
// (typed or inserted by hand, or empty).
QString published_callout(const SymbolDocument::State &state);
inline QString published_callout(const SymbolDocument &document) {
    return published_callout(document.state());
}
