// Writing a file whole or not at all: every file the program writes goes
// through here.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Writes `bytes` into a temporary file beside `path`, flushes it to the disk
// and checks each step, then renames it over `path`. On any failure the file
// at `path` is as it was, no temporary file is left, and `error` says why.
// What lies at `path` is treated by the one rule of outputTarget(): a link's
// target is replaced and the link kept, a pipe or device is written to as a
// stream, a folder is refused.
// A file replaced keeps its permissions. The temporary file is hidden and
// names the writing process; one a killed write left is removed by the next
// write of the same file.
// Qt's QSaveFile alone does not do this: an error that only shows when its
// buffer is flushed inside commit() (a full disk under a small file) still
// renames the short temporary file over the old one.
bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString &error);

// Removes the temporary files writes of `path` left when their process was
// killed (not those of a write still going); how many.
int removeStaleTemporaries(const QString &path);
