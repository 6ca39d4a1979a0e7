// The program without its window: rendering and checking callouts from the
// command line, for scripts and documentation builds.
#pragma once

#include <QStringList>

// Whether the arguments (without the program's name) ask for the command line
// rather than the window: anything but none or one of Qt's window options
// (-platform, -style, --display=...). A mistyped subcommand is refused there.
bool wants_command_line(const QStringList &args);

// Whether the command may draw, and so needs a QGuiApplication: `render` to
// a picture or HTML. `check`, `history`, --help, --version and `render` to
// text, Unicode or JSON need only a QCoreApplication, which spares them the
// font database's start and end.
bool command_draws(const QStringList &args);

// Runs one command line and returns the exit status: 0 done (and for `check`
// no rule errors), 1 rule errors, 2 a callout or the command cannot be read or
// a file cannot be written. Needs a QGuiApplication when command_draws().
int run_command_line(const QStringList &args);
