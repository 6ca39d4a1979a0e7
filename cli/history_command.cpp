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
        err() << "sorvik-wizard: " << shown(path) << ": " << loaded.error << "\n";
        return 2;
    }
    if (!parser.isSet(add)) {
        const QByteArray text = loaded.history.toText();
        // The entries without the file's comment lines.
        for (const QByteArray &line : text.split('\n'))
            if (!line.isEmpty() && !line.startsWith('#'))
                out().append(line + '\n');
        return 0;
    }
    const callout::Callout c = callout::read(parser.value(add));
    if (!c) {
        err() << "sorvik-wizard: " << shown(c.error) << "\n";
        return 2;
    }
    CalloutHistory &history = loaded.history;
    history.add(callout::text(c));
    if (parser.isSet(name))
        history.setFavourite(0, true, parser.value(name));
    QString error;
    if (!save_history(path, history, &error)) {
        err() << "sorvik-wizard: " << shown(path) << ": " << error << "\n";
        return 2;
    }
    return 0;
}

} // namespace cli
