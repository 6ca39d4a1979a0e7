// The rule check's tables: each rule a row saying how each standard rates it,
// when it applies, what the drafter reads and where it comes from. Shared by
// the checks of frames, welds and the symbols beside a frame.
#pragma once

#include "finding.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace check::rule_table {

// A standard's rating of a rule: a severity, or off under that standard.
using Level = std::optional<Severity>;
inline constexpr Level Error = Severity::Error, Warning = Severity::Warning, Note = Severity::Note,
                       Off = std::nullopt;

template <typename Subject> struct Rule {
    const char *id;
    Level asme, iso;
    bool (*applies)(const Subject &);
    const char *message;
    const char *source;
};

// Adds a finding, in the table's order, for each rule that the standard
// rates and that applies to `subject`.
template <typename Subject, std::size_t N>
void apply(const Rule<Subject> (&rules)[N], const Subject &subject, Standard standard,
           Segment segment, std::vector<Finding> &out) {
    for (const Rule<Subject> &r : rules) {
        const Level level = standard == Standard::AsmeY14_5_2018 ? r.asme : r.iso;
        if (level && r.applies(subject))
            out.push_back({QString::fromLatin1(r.id), *level, QString::fromUtf8(r.message),
                           QString::fromUtf8(r.source), segment});
    }
}

} // namespace check::rule_table
