#include "commands.h"

#include "batch.h"
#include "callout.h"
#include "console.h"
#include "explain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {
namespace {

explain::Explanation explanation_of(const callout::Callout &c, check::Standard standard) {
    return c.weld        ? explain::explain(*c.weld, standard)
           : c.companion ? explain::explain(*c.companion, standard)
           : c.model     ? explain::explain(*c.model, standard)
                         : explain::explain(*c.frame, standard);
}

// One object a callout, on one line: the whole text and each clause with its source.
QByteArray json_of(const QString &callout, const explain::Explanation &e,
                   check::Standard standard) {
    QJsonArray clauses;
    for (const explain::Clause &c : e.clauses)
        clauses.append(QJsonObject{{QStringLiteral("field"), c.field},
                                   {QStringLiteral("text"), c.text},
                                   {QStringLiteral("source"), c.source}});
    const QJsonObject o{{QStringLiteral("callout"), callout},
                        {QStringLiteral("standard"), standard == check::Standard::Iso1101
                                                         ? QStringLiteral("iso")
                                                         : QStringLiteral("asme")},
                        {QStringLiteral("explanation"), e.text()},
                        {QStringLiteral("clauses"), clauses}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

int explain_callouts(const Options &o) {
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
    bool unreadable = false;
    for (const BatchLine &callout : callouts) {
        const QString where =
            batch ? file + u':' + QString::number(callout.number) + QStringLiteral(": ")
                  : QString();
        callout::Callout c;
        if (callout.error.isEmpty())
            c = callout::read(callout.text);
        else
            c.error = callout.error;
        if (!c) {
            err() << "sorvik-wizard: " << where << shown(c.error) << "\n";
            unreadable = true;
            continue;
        }
        const explain::Explanation e = explanation_of(c, o.standard);
        if (o.format == Format::json)
            out().append(json_of(callout.text, e, o.standard));
        else
            out() << where << e.text() << "\n";
    }
    return unreadable ? 2 : 0;
}

} // namespace cli
