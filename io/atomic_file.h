// Writing a file whole or not at all: every file the program writes goes
// through here.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <span>

// Writes `bytes` into a temporary file beside `path`, flushes it to the disk
// and checks each step, then renames it over `path`. On any failure the file
// at `path` is as it was, no temporary file is left, and `error` says why.
// Qt's QSaveFile alone does not do this: an error that only shows when its
// buffer is flushed inside commit() (a full disk under a small file) still
// renames the short temporary file over the old one.
bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString &error);

// One file of a batch: where it goes, what it holds, and after the write why
// it could not be written (empty when it was).
struct FileToWrite {
    QString path;
    QByteArray bytes;
    QString error;
};

// Writes many files, each whole or not at all: every file goes to a
// temporary file beside it, then is renamed into place, so a reader or a
// killed program never meets half a file. Unlike writeFileAtomically it does
// not wait for the disk: a batch is the command line's output, which a build
// makes again, and waiting for the disk once per file would take most of its
// time. A file that fails (a full disk, a missing folder) leaves its old file
// as it was and says why; the others are written all the same. Returns whether
// every file was written.
bool writeFilesAtomically(std::span<FileToWrite> files);
