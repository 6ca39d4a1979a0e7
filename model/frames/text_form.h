// The text form of a frame: what a drafter types or pastes ("pos dia .005 M | A | B",
// or the Unicode pipe notation "|⌖|⌀.005Ⓜ|A|B|"), read into the builder's
// selections, and written back as Unicode pipe text.
#pragma once

#include "frame.h"
#include "weld.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace text_form {

struct FrameResult {
    std::optional<FrameCallout> frame; // set when the whole callout reads
    QString error;                     // otherwise: the word and its column
};

// A frame callout's segments, split at ";" and line ends, each with the
// offset of its first character; blank segments at the end are left out.
std::vector<std::pair<QString, int>> callout_segments(const QString &callout);

// One frame a line; ";" or a new line starts the lower segment of a composite
// frame, whose characteristic the upper segment names.
FrameResult read_frame(const QString &callout);

// "|⌖|⌀.005Ⓜ|A|BⓂ|"; a composite frame as two lines, the lower without its
// characteristic.
QString unicode_text(const FrameCallout &frame);

// A welding symbol in words: "weld LEFT | TYPE | RIGHT", each named as the
// lists' tool tips name it ("Arrow (down-left)", "Fillet weld, arrow side" or
// "fillet, arrow side", "Tail"; any may be left empty), then any of the texts
// as "before above TEXT", "before below TEXT", "after above TEXT" or "after
// below TEXT", each after its own "|".
struct WeldResult {
    std::optional<WeldSelection> weld;
    QString error;
};
bool is_weld(const QString &callout); // starts with the word "weld"
WeldResult read_weld(const QString &callout);
QString weld_text(const WeldSelection &weld);

} // namespace text_form
