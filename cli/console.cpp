/*
 * Gathers standard output in a buffer that is written out in large blocks. The first write failure
 * is kept, so later output is dropped and finish_output can turn the failure into status 2.
 * Messages go to err() on standard error, and shown() escapes text before it is printed.
 */
#include "console.h"

#include "folder_writer.h"
#include "output_target.h"

#include <cstring>
#include <unistd.h>

namespace cli {

Output &Output::append(const QByteArray &bytes) {
    buffer_ += bytes;
    // The buffer is written once 65536 bytes or more have built up.
    if (buffer_.size() >= 1 << 16)
        flush();
    return *this;
}

bool Output::flush() {
    // After a failure the buffer is cleared without being written, and every later flush reports
    // false.
    if (failure_ == 0 && !buffer_.isEmpty())
        failure_ = writeAllBytes(STDOUT_FILENO, buffer_);
    buffer_.clear();
    return failure_ == 0;
}

QString Output::error() const {
    return QString::fromLocal8Bit(std::strerror(failure_));
}

Output &out() {
    static Output s;
    return s;
}
QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

QString shown(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Controls, and the marks that reorder or hide the text around them
        // (U+202E shows what follows backwards).
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x061c || u == 0x200e ||
            u == 0x200f || (u >= 0x2028 && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069))
            out += u == u'\t'  ? QStringLiteral("\\t")
                   : u < 0x100 ? QStringLiteral("\\x%1").arg(int(u), 2, 16, QChar(u'0'))
                               : QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar(u'0'));
        else
            out += ch;
    }
    return out;
}

int finish_output(int status) {
    // A failed flush replaces the command's status with 2.
    if (out().flush())
        return status;
    err() << "sorvik-wizard: cannot write standard output: " << out().error() << "\n";
    err().flush();
    return 2;
}

bool write_file(const QString &path, const QByteArray &bytes) {
    QString error;
    if (writeOutputFile(path, bytes, error))
        return true;
    err() << "sorvik-wizard: cannot write " << shown(outputTarget(path).path) << ": " << error
          << "\n";
    return false;
}

} // namespace cli
