#include "command_line.h"

#include "commands.h"
#include "console.h"
#include "options.h"

#include <QCoreApplication>

using namespace cli;

bool wants_command_line(const QStringList &args) {
    return !args.isEmpty() && (subcommands.contains(args.first()) || args.first() == u"--help" ||
                               args.first() == u"-h" || args.first() == u"--version");
}

bool command_draws(const QStringList &args) {
    if (args.value(0) != u"render")
        return false;
    // Read as the options are read, last word winning; anything not plainly
    // a text format (a batch, a mistake) is given the fonts.
    QString format = QStringLiteral("text");
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString word = args[i];
        if (word.startsWith(u"--"))
            word.remove(0, 1);
        if (word == u"-batch" || word.startsWith(u"-batch="))
            return true;
        if (word == u"-format")
            format = args.value(++i);
        else if (word.startsWith(u"-format="))
            format = word.mid(8);
    }
    return format != u"text" && format != u"unicode" && format != u"json";
}

int run_command_line(const QStringList &args) {
    const QString first = args.value(0);
    if (first == u"--help" || first == u"-h" || args.mid(1).contains(QStringLiteral("--help"))) {
        out() << usage_text;
        return finish_output(0);
    }
    if (first == u"--version") {
        out() << "sorvik-wizard " << QCoreApplication::applicationVersion() << "\n";
        return finish_output(0);
    }
    if (first == u"history") {
        const int status = history_command(args);
        err().flush();
        return finish_output(status);
    }
    const std::optional<Options> o = read_options(args);
    if (!o) {
        err() << "Try 'sorvik-wizard --help'.\n";
        return 2;
    }
    const int status = o->command == u"render" ? render(*o) : check_callouts(*o);
    err().flush();
    return finish_output(status);
}
