/*
 * Runs `check`: collects callouts from the arguments or from a batch, reads each one, and prints
 * every finding with its severity, segment and rule. Returns 2 when any callout could not be read,
 * else 1 when any finding is an error, else 0.
 */
#include "commands.h"

#include "batch.h"
#include "callout.h"
#include "console.h"

namespace cli {
namespace {

QString severity_word(check::Severity s) {
    switch (s) {
    case check::Severity::Error:
        return QStringLiteral("error");
    case check::Severity::Warning:
        return QStringLiteral("warning");
    case check::Severity::Note:
        break;
    }
    return QStringLiteral("note");
}

} // namespace

int check_callouts(const Options &o) {
    QList<BatchLine> callouts;
    // A lone "-" callout reads a batch from standard input, the same as --batch -.
    const bool batch = !o.batch.isEmpty() || o.callouts == QStringList{QStringLiteral("-")};
    if (batch) {
        const auto lines = read_batch(o.batch.isEmpty() ? QStringLiteral("-") : o.batch);
        if (!lines)
            return 2;
        // Without a tab indexOf gives -1, so mid(0) keeps the whole line as a bare callout.
        for (const BatchLine &line : *lines) // NAME<TAB>CALLOUT or a bare callout
            callouts.append({line.number, line.text.mid(line.text.indexOf(u'\t') + 1), line.error});
    } else {
        for (const QString &c : o.callouts)
            callouts.append({0, c, {}});
    }
    const QString file = o.batch.isEmpty() ? QStringLiteral("-") : shown(o.batch);
    bool errors = false, unreadable = false;
    for (const BatchLine &callout : callouts) {
        // For example "calls.txt:4: " in a batch, and nothing for callouts given as arguments.
        const QString where =
            batch ? file + u':' + QString::number(callout.number) + QStringLiteral(": ")
                  : QString();
        const callout::Callout c =
            callout.error.isEmpty() ? callout::read(callout.text) : callout::Callout{};
        // A line already refused for its length is never read and is reported with its own error.
        if (!c) {
            out() << where << "error: " << shown(callout.error.isEmpty() ? c.error : callout.error)
                  << "\n";
            unreadable = true;
            continue;
        }
        for (const check::Finding &f : callout::findings(c, o.standard)) {
            out() << where << severity_word(f.severity) << ": "
                  << (f.segment == check::Segment::Lower ? "Lower segment: " : "")
                  << shown(f.message) << " [" << f.rule << "]\n";
            errors = errors || f.severity == check::Severity::Error;
        }
    }
    // An unreadable callout outranks rule errors; warnings and notes leave the status at 0.
    return unreadable ? 2 : errors ? 1 : 0;
}

} // namespace cli
