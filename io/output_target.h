// The one rule for what already lies at a name the program writes to, which
// every writer follows (the command line's files, Save Picture, Install Font,
// the settings file).
#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

struct OutputTarget {
    enum class Kind {
        New,    // nothing there: a new file is made
        File,   // a regular file: replaced whole by a new file beside it
        Stream, // a named pipe, a character device or a socket: written to as
                // a stream, never opened for reading, never replaced
        Refused // a folder, a block device, a name that cannot be looked up
    };
    Kind kind = Kind::New;
    // The file the bytes go to: the name with every link on it followed, so
    // a link stays a link and its target is what changes.
    QString path;
    QString error; // why it is refused
};

// What writing to `name` does, by the rule above. A link to nothing leads
// to a new file at its target.
OutputTarget outputTarget(const QString &name);

// Writes `bytes` to the named pipe, character device or socket at `path`,
// opening it for writing only: a pipe waits for its reader as a shell's
// redirection does. False, with the reason in `error`, when it cannot be
// opened or a write fails (a full device, a reader gone).
bool writeToStream(const QString &path, QByteArrayView bytes, QString &error);

// Follows the rule for `name` as far as it decides alone: a refused name
// fails with its reason and a stream is written to, both setting `written`
// and returning nothing; a new or existing file returns the path to write
// whole, which is the caller's to do.
std::optional<QString> fileToWriteWhole(const QString &name, QByteArrayView bytes, bool &written,
                                        QString &error);

// Why a write to `name` failed, naming the file a link there leads to,
// since that is the file written.
QString writeError(const QString &name, const QString &reason);

// Writes all of `bytes` to the open file `fd`, again after an interrupted or
// short write; returns 0 or the system's error number.
int writeAllBytes(int fd, QByteArrayView bytes);
