#include "command_line.h"

#include "commands.h"
#include "console.h"
#include "options.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>
#include <vector>

using namespace cli;

namespace {

// The options Qt reads for a window (QGuiApplication, QApplication, the xcb
// and wayland platforms). Qt takes each with one dash or two, a value after
// it or after "=".
constexpr const char *window_options[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "reverse",
    "session",
    "display",
    "geometry",
    "style",
    "stylesheet",
    "widgetcount",
    "name",
    "title",
    "visual",
    "ncols",
    "cmap",
    "nograb",
    "dograb",
    "sync",
    "qmljsdebugger",
    "testability",
};

bool window_option(const QString &arg) {
    if (!arg.startsWith(u'-') || arg == u"-" || arg == u"--")
        return false;
    QString name = arg.mid(arg.startsWith(QStringLiteral("--")) ? 2 : 1);
    name = name.section(u'=', 0, 0);
    return std::any_of(std::begin(window_options), std::end(window_options),
                       [&](const char *o) { return name == QLatin1String(o); });
}

bool command_word(const QString &arg) {
    return subcommands.contains(arg) || arg == u"--help" || arg == u"-h" || arg == u"--version";
}

// Edits that turn one word into the other.
qsizetype distance(const QString &a, const QString &b) {
    std::vector<qsizetype> row(std::size_t(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = qsizetype(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[std::size_t(j)];
            row[std::size_t(j)] = std::min({above + 1, row[std::size_t(j - 1)] + 1,
                                            diagonal + (a[i - 1].toLower() == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

QString nearest_subcommand(const QString &word) {
    const QString bare =
        word.mid(word.startsWith(u'-') ? (word.startsWith(QStringLiteral("--")) ? 2 : 1) : 0);
    return *std::min_element(
        subcommands.begin(), subcommands.end(),
        [&](const QString &x, const QString &y) { return distance(bare, x) < distance(bare, y); });
}

} // namespace

bool wants_command_line(const QStringList &args) {
    // Anything but the window's own options is a command, or a mistyped one
    // refused there: never a window that a script without a display waits on.
    return !args.isEmpty() && !window_option(args.first());
}

bool command_draws(const QStringList &args) {
    if (args.value(0) != u"render")
        return false;
    // Read as the options are read, last word winning; anything not plainly
    // a text format (a batch, a mistake) is given the fonts.
    // Without --format, -o's name may ask for a picture ("-o frame.png").
    QString format;
    bool output = false;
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
        else if (word == u"-o" || word == u"-output" || word.startsWith(u"-o=") ||
                 word.startsWith(u"-output="))
            output = true;
    }
    if (format.isEmpty())
        return output;
    return format != u"text" && format != u"unicode" && format != u"json";
}

int run_command_line(const QStringList &args) {
    const QString first = args.value(0);
    if (!command_word(first)) {
        err() << "sorvik-wizard: \"" << shown(first) << "\" is not a command; did you mean \""
              << nearest_subcommand(first) << "\"? Try 'sorvik-wizard --help'.\n";
        err().flush();
        return 2;
    }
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
    const int status = o->command == u"render"    ? render(*o)
                       : o->command == u"explain" ? explain_callouts(*o)
                                                  : check_callouts(*o);
    err().flush();
    return finish_output(status);
}
