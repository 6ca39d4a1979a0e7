// The history of published callouts and the favourites among them: each
// entry a callout in the text form, most recent first, each callout once.
// A favourite is an entry pinned with an optional name: it is never dropped.
#pragma once

#include "document.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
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

    // Puts in the entries another writer added to the file since `base` was
    // read from it (`theirs` is the file now): entries this history removed
    // stay removed, no entry is lost to the other writer.
    void keepOthersEntries(const CalloutHistory &base, const CalloutHistory &theirs);

    // The file's text: a comment, then an entry a line, a favourite as
    // "favourite<TAB>NAME<TAB>CALLOUT"; tab, line feed and backslash escaped,
    // other control and direction characters as \u{HEX}, a "#" starting an
    // entry as "\#": every entry reads back as it was.
    QByteArray toText() const;
    // Reads what toText wrote; lines it cannot read (not UTF-8, a favourite
    // without its callout) are passed over and counted in `unreadable`.
    static CalloutHistory fromText(QByteArrayView text, std::size_t *unreadable = nullptr);

private:
    std::vector<HistoryEntry> entries_;
};

// The callout the document's publish puts on the clipboard, as the builders
// or an entry made it, in the text form; empty when the Top line is not one
// (typed or inserted by hand, or empty). A callout whose words would read
// back as another symbol (a tolerance typed with letters or a "|") is kept
// as its lines: "lines TOP", with a composite frame's "\nBOTTOM\nSYMBOL".
QString published_callout(const SymbolDocument::State &state);
struct PublishedLines {
    QStringList lines; // the Top line, and a composite frame's Bottom line
    char16_t composite_symbol = 0;
};
bool is_lines_callout(const QString &callout);
PublishedLines lines_callout(const QString &callout);

inline QString published_callout(const SymbolDocument &document) {
    return published_callout(document.state());
}
