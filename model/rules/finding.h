// What the rule check says about a callout: findings, each with its rule,
// severity, sentence and source, under one of the two drawing standards.
// Shared by the checks of frames, welds and the symbols beside a frame.
#pragma once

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

// Errors first, then warnings, then notes; each group in the order found.
void sort_by_severity(std::vector<Finding> &findings);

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
