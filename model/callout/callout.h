// The door every callout text comes in by: the window's quick entries, the
// history and the command line all read through here, so a new kind of
// callout is added here once. Words or Unicode; one frame, a composite or
// stacked frame, a welding symbol, a symbol beside a frame.
//
//   const callout::Callout c = callout::read(text);
//   if (!c) show(c.error);
//   else use(c.lines.top(), callout::findings(c, standard), callout::text(c));
#pragma once

#include "companion.h"
#include "finding.h"
#include "frame.h"
#include "tolerance_frame.h"
#include "weld.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace callout {

// Most characters in a callout, and in a line it makes: Qt's own limit for a
// one-line edit. A longer line could not be shown or drawn, and reading is
// the only work done before the picture's size would refuse it.
inline constexpr int max_length = 32767;

enum class Kind {
    none,        // not read: see the error
    frame,       // a frame or composite frame the builder's selections hold
    model_frame, // a frame with entries only the frame model holds, or stacked segments
    weld,        // a welding symbol
    companion,   // a symbol beside a frame
};

// The lines a callout puts in the window and on the clipboard, composed once.
struct Lines {
    QStringList lines;      // the Top line first; a segment a line
    char16_t composite = 0; // a composite frame's free-standing characteristic
    QString top() const { return lines.value(0); }
    // The lines under the Top line, joined by line ends: a composite frame's Bottom line.
    QString below() const { return lines.mid(1).join(u'\n'); }
    bool operator==(const Lines &) const = default;
};

// A callout as read: its kind, the value of that kind and its lines.
struct Callout {
    Kind kind = Kind::none;
    std::optional<FrameCallout> frame;       // Kind::frame
    std::optional<frame_model::Frame> model; // Kind::model_frame
    std::optional<WeldSelection> weld;       // Kind::weld
    std::optional<Companion> companion;      // Kind::companion
    Lines lines;                             // set by read(); see compose()
    QString error;                           // Kind::none: the word and its column, or the limit
    explicit operator bool() const { return kind != Kind::none; }
};

// Which readers to try: any, or the welding symbol's alone (the Weld page's entry).
enum class Expect { any, weld };

// Reads `text` and composes its lines. Refused, with a message naming the
// limit, when the text or a line it makes is longer than max_length.
Callout read(const QString &text, Expect expect = Expect::any);

// The values a builder made, as callouts; their lines are left to compose().
Callout of(const FrameCallout &frame);
Callout of(const frame_model::Frame &frame);
Callout of(const WeldSelection &weld);
Callout of(const Companion &companion);

// The lines of `c`: a welding symbol's may hold U+0000 for unchosen lists.
Lines compose(const Callout &c);

// The text form that reads back to `c`: Unicode pipe text for a frame (a
// line a segment), words for a welding symbol or a symbol beside a frame.
QString text(const Callout &c);

// The rule check's findings for `c`, as each kind's check gives them.
std::vector<check::Finding> findings(const Callout &c, check::Standard standard);

} // namespace callout
