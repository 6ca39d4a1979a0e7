/*
 * Prepares findings for the drafter to read. It sorts them by severity, names the two standards,
 * and puts a sign in front of each message, plus the segment's name when a finding is about a
 * composite frame's lower segment.
 */
#include "finding.h"

#include <algorithm>

namespace check {

void sort_by_severity(std::vector<Finding> &findings) {
    // stable_sort keeps findings of equal severity in the order the checks added them, and the
    // enum's order (Error, Warning, Note) puts errors first.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding &a, const Finding &b) { return a.severity < b.severity; });
}

QString standard_name(Standard standard) {
    return standard == Standard::AsmeY14_5_2018 ? QStringLiteral("ASME (Y14.5, AWS A2.4)")
                                                : QStringLiteral("ISO (1101, 2553)");
}

QString former_standard_name(Standard standard) {
    return standard == Standard::AsmeY14_5_2018 ? QStringLiteral("ASME Y14.5-2018")
                                                : QStringLiteral("ISO 1101");
}

QString severity_sign(Severity severity) {
    switch (severity) {
    case Severity::Error:
        return QStringLiteral("✖");
    case Severity::Warning:
        return QStringLiteral("⚠");
    case Severity::Note:
        break;
    }
    return QStringLiteral("ℹ");
}

QString describe(const Finding &finding) {
    QString where;
    if (finding.segment == Segment::Lower)
        where = QStringLiteral("Lower segment: ");
    return severity_sign(finding.severity) + u' ' + where + finding.message;
}

} // namespace check
