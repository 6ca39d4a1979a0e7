#include "atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString &error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    // Qt reports a write cut short by a full disk as an unknown error; the
    // system's own error says what happened.
    errno = 0;
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
    if (!written) {
        error = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
        file.cancelWriting();
        return false;
    }
    // A filesystem may report a full disk only when the data reaches it.
    if (::fsync(file.handle()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes all of `bytes` to `fd`, whatever a single write takes.
bool writeAll(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool writeFilesAtomically(std::span<FileToWrite> files) {
    // New files get the permissions a plain write would give them.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    std::vector<QByteArray> temporary(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileToWrite &f = files[i];
        f.error.clear();
        const QFileInfo target(f.path);
        QByteArray name = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") +
                                            target.fileName() + QStringLiteral(".XXXXXX"));
        const int fd = ::mkstemp(name.data());
        if (fd < 0) {
            f.error = systemError();
            continue;
        }
        errno = 0;
        const bool written = ::fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, f.bytes);
        if (!written)
            f.error = errno != 0 ? systemError() : QStringLiteral("Could not write the file");
        if (::close(fd) != 0 && written)
            f.error = systemError();
        if (!f.error.isEmpty()) {
            ::unlink(name.constData());
            continue;
        }
        temporary[i] = name;
    }
    bool all = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileToWrite &f = files[i];
        if (temporary[i].isEmpty()) {
            all = false;
            continue;
        }
        if (::rename(temporary[i].constData(), QFile::encodeName(f.path).constData()) == 0)
            continue;
        f.error = systemError();
        ::unlink(temporary[i].constData());
        all = false;
    }
    return all;
}
