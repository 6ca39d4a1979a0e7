// The subcommands, each in a file of its own; each returns the exit status.
#pragma once

#include "options.h"

#include <QStringList>

namespace cli {

int render(const Options &o);
int check_callouts(const Options &o);
int explain_callouts(const Options &o);
int history_command(const QStringList &args);

} // namespace cli
