// The text form of the frame model: every entry of an ASME Y14.5 or ISO 1101
// frame in words ("pos dia 0.3 M P 12 | A | B | C") or in the Unicode pipe
// form ("|⌖|⌀0.3ⓂⓅ12|A|B|C|"), read and written back.
#pragma once

#include "tolerance_frame.h"

#include <QString>
#include <optional>

namespace frame_text {

struct Result {
    std::optional<frame_model::Frame> frame; // set when the whole callout reads
    QString error;                           // otherwise: the word and its column
};

// One segment a line; ";" or a new line starts the next. A segment without a
// characteristic, or with the first's, makes a composite frame; one with
// another characteristic is a single-segment frame stacked under the first.
Result read(const QString &callout);

// The Unicode pipe form: a line per segment, "4X" and the all-around or
// all-over sign before the first, the between arrow after it.
QString unicode_text(const frame_model::Frame &frame);
// The same frame in words, segments joined by " ; ".
QString words(const frame_model::Frame &frame);

} // namespace frame_text
