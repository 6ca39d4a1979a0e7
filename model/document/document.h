// The document the window shows: the Top and Bottom lines, the frame
// builder's selection, the line store, the composite symbol, composite mode
// and the paste size. Pages show it and hand it plain values; the publisher
// reads it. It knows no widgets.
#pragma once

#include "callout.h"
#include "companion.h"
#include "frame.h"
#include "weld.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

enum class Line { Top, Bottom };

// The text with every U+0000 removed; all other characters keep their order.
// Publishing cleans the lines so: an unchosen weld list leaves no trace.
QString without_nulls(const QString &text);

// What the line store keeps of a line when it is left: the frame builder's
// selection and the line's text.
struct StoredLine {
    FrameSelection frame;
    QString text;
    bool operator==(const StoredLine &) const = default;
};

// Why the document rewrote a line: the view places the caret by it.
enum class LineChange {
    frame,    // rebuilt by the frame builder: caret at the end, focus in the line
    weld,     // rebuilt by the weld builder: caret and selection stay
    restored, // brought back by a line switch
    cleared,  // emptied by Clear
    cleaned,  // U+0000 removed before a publish
};

class SymbolDocument : public QObject {
    Q_OBJECT
public:
    explicit SymbolDocument(QObject *parent = nullptr) : QObject(parent) {}

    // Everything an undo step takes back: the lines, the line store, the
    // frame and weld builders' selections and composite mode. The paste size
    // is a setting and stays. A member added to the document that a user's
    // action changes belongs here too.
    struct State {
        Line current = Line::Top;
        std::array<QString, 2> texts;
        FrameSelection frame;
        char16_t composite = 0;
        std::array<StoredLine, 2> stored;
        char16_t stored_composite = 0;
        WeldSelection weld;
        bool composite_mode = false;
        Companion companion;
        // What made each line as it stands (none once typed in), and as stored.
        std::array<callout::Kind, 2> made_by{};
        std::array<callout::Kind, 2> stored_made_by{};
        // The frame an entry placed that the builder's selections cannot hold.
        std::optional<frame_model::Frame> entered;
        bool operator==(const State &) const = default;
    };
    State state() const;
    // The frames `state` holds, as callout() gives them.
    static FrameCallout calloutOf(const State &state);
    // The callout `state`'s publish puts on the clipboard, as the builders
    // or an entry made it; Kind::none when the Top line is not one (typed
    // or inserted by hand, or empty). Its lines are not composed.
    static callout::Callout publishedOf(const State &state);
    callout::Callout published() const { return publishedOf(state()); }
    // Puts `state` back and tells the pages and lines, as a line switch
    // does; publishes nothing.
    void restoreState(const State &state);

    Line currentLine() const { return current_; }
    const QString &text(Line line) const { return texts_[index(line)]; }
    // The frame builder's selection for the current line.
    const FrameSelection &frame() const { return frame_; }
    // The composite symbol as chosen now: a free-standing characteristic, zero for none.
    char16_t compositeSymbol() const { return composite_; }
    const StoredLine &stored(Line line) const { return stored_[index(line)]; }
    // The composite symbol kept once for both lines, as last stored.
    char16_t storedCompositeSymbol() const { return stored_composite_; }
    bool compositeMode() const { return composite_mode_; }
    // The frames the builder made for both lines: the current line's
    // selection and the other's as stored, the composite symbol as chosen;
    // the Bottom line's only in composite mode.
    FrameCallout callout() const;
    int pasteSize() const { return paste_size_; } // 0 when none is chosen
    // The weld builder's selection, as last set.
    const WeldSelection &weld() const { return weld_; }
    // The Companions page's symbol, as last set.
    const Companion &companion() const { return companion_; }

    // A line as the user edited it (typing, a palette symbol, a paste).
    void setText(Line line, const QString &text);
    // The frame builder's new selection: rebuilds the current line and publishes.
    void setFrame(const FrameSelection &frame);
    // A composite symbol chosen: the frame builder rebuilds and publishes.
    void setCompositeSymbol(char16_t symbol);
    // A whole callout, as the builder's controls would make it: one frame
    // rebuilds the current line; a composite frame turns composite mode on,
    // rebuilds and stores both lines with the composite symbol and makes the
    // Top line current. One publish.
    void setCallout(const FrameCallout &callout);
    // A callout read whole, with the lines read() composed: a frame as
    // setCallout, a welding symbol as setWeld, a symbol beside a frame as
    // setCompanion. A frame the builder's selections cannot hold goes in as
    // its lines: one segment into the current line; two turn composite mode
    // on and fill the Top and Bottom lines (with the composite symbol); the
    // builder's selection is emptied. One publish.
    void enter(const callout::Callout &callout);
    // Lines kept as they were published, whose words could not hold them
    // (the history's "lines" entries): the current line, or with a second
    // line both lines in composite mode with `composite`; one publish.
    void enterLines(const QStringList &lines, char16_t composite);
    // The weld builder's selection: rebuilds the Top line and publishes.
    void setWeld(const WeldSelection &weld);
    // The Companions page's symbol: rebuilds the Top line, as the weld
    // builder does, and publishes.
    void setCompanion(const Companion &companion);
    // Makes `line` current: the line left is stored unless it is empty, and
    // `line` comes back as stored. Publishes nothing.
    void switchLine(Line line);
    // Stores the current line, turns composite mode on or off with the Top
    // line current, and publishes.
    void setCompositeMode(bool on);
    void setPasteSize(int size);
    // Clear: the builder's start state, the current line emptied and stored; publishes.
    void clear();
    // Publishes the document as it is (To Clipboard, a key released in a line).
    void publish();

signals:
    void lineChanged(Line line, LineChange why);
    // The frame builder's selection or the composite symbol changed by a line switch or Clear.
    void frameChanged();
    void currentLineChanged(Line line);
    void compositeModeChanged(bool on);
    // The weld builder's selection changed by restoreState.
    void weldChanged();
    // The symbol beside a frame changed by restoreState.
    void companionChanged();
    // What must be published changed: the lines are free of U+0000 by now.
    void publishRequested();

private:
    static size_t index(Line line) { return line == Line::Bottom ? 1 : 0; }
    void store(Line line);
    void restore(Line line);
    void rebuildFrame();
    // The current line rebuilt by the frame builder or an entered frame; one publish.
    void fillCurrent(const QString &line, callout::Kind madeBy);
    // Composite mode on, both lines filled and stored, the Top line current; one publish.
    void fillBoth(const std::array<QString, 2> &lines, const std::array<FrameSelection, 2> &frames,
                  char16_t composite, callout::Kind madeBy);
    // The Top line rebuilt by the weld or companion builder; one publish.
    void fillTop(const QString &line, callout::Kind madeBy);

    Line current_ = Line::Top;
    std::array<QString, 2> texts_;
    FrameSelection frame_;
    char16_t composite_ = 0;
    std::array<StoredLine, 2> stored_;
    char16_t stored_composite_ = 0;
    WeldSelection weld_;
    Companion companion_;
    std::array<callout::Kind, 2> made_by_{};
    std::array<callout::Kind, 2> stored_made_by_{};
    std::optional<frame_model::Frame> entered_;
    bool composite_mode_ = false;
    int paste_size_ = 0;
};
