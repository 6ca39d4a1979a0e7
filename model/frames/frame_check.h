// Checking a frame or a welding symbol against the drafting standards while it
// is composed. The check advises: it never changes a line.
#pragma once

#include "frame.h"
#include "tolerance_frame.h"
#include "weld.h"

#include <QString>
#include <vector>

namespace check {

enum class Standard { AsmeY14_5_2018, Iso1101 };
enum class Severity { Error, Warning, Note };
// Which part of a composite frame a finding is about.
enum class Segment { Upper, Lower, Both };

struct Finding {
    QString rule; // stable id, e.g. "datum.form"
    Severity severity;
    QString message; // one short sentence for the drafter
    QString source;  // the standard and topic the rule comes from
    Segment segment = Segment::Upper;
};

std::vector<Finding> check_frame(const FrameCallout &frame, Standard standard);
// The frame model: every entry of both standards, each segment against the
// same rules as the builder's frames and the rules of the entries it adds.
std::vector<Finding> check_frame(const frame_model::Frame &frame, Standard standard);
std::vector<Finding> check_weld(const WeldSelection &weld, Standard standard);

// The drawing standard as a whole, frames and welds: "ASME (Y14.5, AWS A2.4)",
// "ISO (1101, 2553)", the names the Settings page offers and the settings keep.
QString standard_name(Standard standard);
// "ASME Y14.5-2018", "ISO 1101": the names settings files written before the
// weld standards joined them hold; still read as the same standards.
QString former_standard_name(Standard standard);
// "✖", "⚠", "ℹ".
QString severity_sign(Severity severity);
// The sign and the sentence, with the segment named for a composite frame.
QString describe(const Finding &finding);

} // namespace check
