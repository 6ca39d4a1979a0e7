#include "commands.h"

#include "callout.h"
#include "console.h"
#include "data_folder.h"
#include "history_file.h"

#include <QCommandLineParser>

namespace cli {

int history_command(const QStringList &args) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption file{QStringLiteral("file"), {}, QStringLiteral("FILE")};
    const QCommandLineOption add{QStringLiteral("add"), {}, QStringLiteral("CALLOUT")};
    const QCommandLineOption name{QStringLiteral("name"), {}, QStringLiteral("NAME")};
    parser.addOptions({file, add, name});
    if (!parser.parse(QStringList{QStringLiteral("sorvik-wizard")} + args.mid(1))) {
        err() << "sorvik-wizard: " << shown(parser.errorText()) << "\n";
        return 2;
    }
    if (!parser.positionalArguments().isEmpty() || (parser.isSet(name) && !parser.isSet(add))) {
        err() << "sorvik-wizard: history takes --add CALLOUT, with --name NAME if wanted\n";
        return 2;
    }
    const QString path =
        parser.isSet(file) ? parser.value(file) : data_folder() + history_file_name;
    HistoryLoad loaded = load_history(path);
    if (!loaded.error.isEmpty()) {
        err() << "sorvik-wizard: " << shown(path) << ": " << shown(loaded.error) << "\n";
        return 2;
    }
    if (!parser.isSet(add)) {
        const QByteArray text = loaded.history.toText();
        // The entries without the file's comment lines; nothing from the file
        // reaches a terminal raw, each field shown as messages show it.
        for (const QByteArray &line : text.split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            QStringList fields = QString::fromUtf8(line).split(u'\t');
            for (QString &field : fields)
                field = shown(field);
            out() << fields.join(u'\t') << "\n";
        }
        if (loaded.dropped > 0)
            err() << "sorvik-wizard: " << shown(path) << ": " << loaded.dropped
                  << (loaded.dropped == 1 ? " line cannot be read" : " lines cannot be read")
                  << "\n";
        return 0;
    }
    const callout::Callout c = callout::read(parser.value(add));
    if (!c) {
        err() << "sorvik-wizard: " << shown(c.error) << "\n";
        return 2;
    }
    // Each kind in the form the window keeps it in.
    const QString entry = callout::text(c);
    const bool named = parser.isSet(name);
    const QString favourite_name = parser.value(name);
    QString error;
    const bool saved = update_history(
        path,
        [&](CalloutHistory &history) {
            history.add(entry);
            if (named)
                history.setFavourite(0, true, favourite_name);
        },
        &error, &loaded.dropped);
    if (loaded.dropped > 0)
        err() << "sorvik-wizard: " << shown(path) << ": " << loaded.dropped
              << (loaded.dropped == 1 ? " unreadable line was" : " unreadable lines were")
              << " dropped\n";
    if (!saved) {
        err() << "sorvik-wizard: " << shown(path) << ": " << shown(error) << "\n";
        return 2;
    }
    return 0;
}

} // namespace cli
