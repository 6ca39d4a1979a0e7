// Opening a file with the desktop's default application.
#pragma once

#include <QString>

// The program that opens files: "open" on macOS, "xdg-open" elsewhere.
QString default_opener();

// Has `opener` (by default the desktop's) open the file at `path` and waits
// until it returns. The path is passed as the one argument, without a shell,
// and made absolute so that it can never be taken for an option. True when
// the opener ran and reported success.
bool ExecuteFile(const QString &path, const QString &opener = default_opener());
