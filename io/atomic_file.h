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

// Writes many files, each whole or not at all as above, with one flush to the
// disk for the whole batch instead of one per file: every file goes to its
// temporary file first, the disk is flushed once, then each is renamed into
// place. A file that fails leaves its old file as it was and says why; the
// others are written all the same. Returns whether every file was written.
bool writeFilesAtomically(std::span<FileToWrite> files);
