#include "commands.h"

#include "batch.h"
#include "callout_input.h"
#include "companion_check.h"
#include "console.h"
#include "frame_check.h"
#include "weld_check.h"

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
    const bool batch = !o.batch.isEmpty() || o.callouts == QStringList{QStringLiteral("-")};
    if (batch) {
        const auto lines = read_batch(o.batch.isEmpty() ? QStringLiteral("-") : o.batch);
        if (!lines)
            return 2;
        for (const BatchLine &line : *lines) // NAME<TAB>CALLOUT or a bare callout
            callouts.append({line.number, line.text.mid(line.text.indexOf(u'\t') + 1), line.error});
    } else {
        for (const QString &c : o.callouts)
            callouts.append({0, c, {}});
    }
    const QString file = o.batch.isEmpty() ? QStringLiteral("-") : shown(o.batch);
    bool errors = false, unreadable = false;
    for (const BatchLine &callout : callouts) {
        const QString where =
            batch ? file + u':' + QString::number(callout.number) + QStringLiteral(": ")
                  : QString();
        const Callout c = callout.error.isEmpty()
                              ? read_callout(callout.text)
                              : Callout{std::nullopt, std::nullopt, callout.error, {}, {}};
        if (!c.read()) {
            out() << where << "error: " << shown(c.error) << "\n";
            unreadable = true;
            continue;
        }
        const auto findings = c.weld        ? check::check_weld(*c.weld, o.standard)
                              : c.companion ? check::check_companion(*c.companion, o.standard)
                              : c.model     ? check::check_frame(*c.model, o.standard)
                                            : check::check_frame(*c.frame, o.standard);
        for (const check::Finding &f : findings) {
            out() << where << severity_word(f.severity) << ": "
                  << (f.segment == check::Segment::Lower ? "Lower segment: " : "")
                  << shown(f.message) << " [" << f.rule << "]\n";
            errors = errors || f.severity == check::Severity::Error;
        }
    }
    return unreadable ? 2 : errors ? 1 : 0;
}

} // namespace cli
