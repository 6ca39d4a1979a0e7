// The command line's standard output and error: output written in large,
// checked pieces; what a user typed shown safely in messages.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextStream>

namespace cli {

// Standard output, written in large pieces and checked: a lost output (a full
// disk, /dev/full) is an error like any other file's.
class Output {
public:
    Output &operator<<(const QString &text) { return append(text.toUtf8()); }
    Output &operator<<(const char *text) { return append(QByteArray(text)); }
    Output &append(const QByteArray &bytes);
    // Writes what is held; false once any write failed.
    bool flush();
    QString error() const;

private:
    QByteArray buffer_;
    int failure_ = 0;
};

Output &out();
QTextStream &err();

// What a user typed or a file held, as a message or a listing shows it:
// control characters (a NUL, an escape that would drive the terminal) and
// direction marks (U+202E turns what follows around) as escapes, the rest as
// it was.
QString shown(const QString &text);

// Writes the status's end to standard output; 2 when the output is lost.
int finish_output(int status);

// Writes the whole file or nothing; says why it failed, naming the file
// written (a link's target).
bool write_file(const QString &path, const QByteArray &bytes);

} // namespace cli
