/*
 * Reads batch files of callouts and checks what a batch writes to. read_batch yields each
 * non-blank, non-comment line with its line number, and turns a line over the length limit into an
 * error entry without keeping its text; plain_file_name tests a name from a batch, and
 * why_no_folder explains why an output folder could not be made.
 */
#include "batch.h"

#include "console.h"
#include "work_limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace cli {

// A leading '.' refuses '.', '..' and hidden names, and since '/' is not among the allowed
// characters a name cannot hold a path: 'frame-1.svg' passes, but '../x' and 'a/b' do not.
bool plain_file_name(const QString &name) {
    if (name.isEmpty() || name.front() == u'.' || name.front() == u'-')
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar ch) {
        const char16_t u = ch.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
               u == u'_' || u == u'.' || u == u'-';
    });
}

std::optional<QList<BatchLine>> read_batch(const QString &path) {
    QFile file;
    // "-" reads standard input; the comma expression sets the file name first, so both branches
    // give one open result.
    const bool opened = path == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                     : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        err() << "sorvik-wizard: cannot read " << shown(path) << ": " << file.errorString() << "\n";
        return std::nullopt;
    }
    QList<BatchLine> lines;
    int number = 0;
    // Read until a read gives nothing: a pipe, a FIFO or a terminal is
    // sequential, and atEnd() is true for it before anything arrives.
    for (;;) {
        QByteArray raw = file.readLine(limits::batch_line_length + 2);
        // Checked before the emptiness test below, because a failed read also returns nothing.
        if (file.error() != QFileDevice::NoError) {
            err() << "sorvik-wizard: cannot read " << shown(path) << ": " << file.errorString()
                  << "\n";
            return std::nullopt;
        }
        if (raw.isEmpty())
            break;
        ++number;
        // Without its newline the piece either ran past the read bound or is the file's last line.
        const bool whole = raw.endsWith('\n');
        if (whole)
            raw.chop(1);
        // Too long: when the piece already ended with its newline, the drain loop stops at once on
        // the seeded "\n"; otherwise it reads 64 KiB pieces until one ends a line or the input
        // ends.
        if (raw.size() > limits::batch_line_length) {
            // The rest of the line is read in pieces and dropped.
            for (QByteArray piece = whole ? QByteArray("\n") : file.readLine(1 << 16);
                 !piece.isEmpty() && !piece.endsWith('\n'); piece = file.readLine(1 << 16)) {
            }
            lines.append({number,
                          {},
                          QStringLiteral("the line is longer than %1 bytes (the batch line "
                                         "length limit)")
                              .arg(limits::batch_line_length)});
            continue;
        }
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Blank and '#' lines are skipped after they are counted, so reported numbers stay those
        // of the file.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        lines.append({number, line, {}});
    }
    // An empty list is still a successful read, unlike nullopt.
    if (lines.isEmpty())
        err() << "sorvik-wizard: " << shown(path) << " holds no callouts\n";
    return lines;
}

// Walks the absolute path one part at a time (/a, then /a/b, ...): a folder passes, anything else
// that exists, or a symlink that exists() does not see, is named as in the way, and a missing part
// is made with mkdir so that the next part can be tested.
QString why_no_folder(const QString &path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    QString prefix;
    for (const QString &part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        prefix += u'/' + part;
        const QFileInfo info(prefix);
        if (info.isDir())
            continue;
        if (info.exists() || info.isSymLink())
            return info.isFile() ? QStringLiteral("%1 is a file").arg(prefix)
                                 : QStringLiteral("%1 is not a folder").arg(prefix);
        if (::mkdir(QFile::encodeName(prefix).constData(), 0777) != 0)
            return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(errno)),
                                                 prefix);
    }
    // Reached when every part turned out to be a folder, so nothing was in the way.
    return QStringLiteral("it changed while it was made");
}

} // namespace cli
