#include "atomic_file.h"

#include "output_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString system_error(int number) {
    return QString::fromLocal8Bit(std::strerror(number));
}

// ".NAME.PID-COUNT": hidden, and naming the process that writes it, so that a
// later write can tell a killed writer's file from one still being written.
QString temporary_name(const QString &name, int count) {
    return QStringLiteral(".%1.%2-%3").arg(name).arg(::getpid()).arg(count);
}

} // namespace

int removeStaleTemporaries(const QString &path) {
    const QFileInfo target(path);
    const QRegularExpression made(QStringLiteral("^\\.%1\\.([0-9]+)-[0-9]+$")
                                      .arg(QRegularExpression::escape(target.fileName())));
    QDir folder = target.dir();
    int removed = 0;
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = made.match(entry);
        if (!match.hasMatch())
            continue;
        bool number = false;
        const pid_t maker = pid_t(match.captured(1).toLong(&number));
        if (!number || maker <= 0 || maker == ::getpid() ||
            (::kill(maker, 0) != 0 ? errno != ESRCH : true))
            continue;
        struct stat st {};
        const QByteArray name = QFile::encodeName(folder.filePath(entry));
        if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::unlink(name.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString &error) {
    bool streamed = false;
    const std::optional<QString> file_path = fileToWriteWhole(path, bytes, streamed, error);
    if (!file_path)
        return streamed;
    removeStaleTemporaries(*file_path);
    const QByteArray target = QFile::encodeName(*file_path);
    // A file replaced keeps its permissions; a new one gets the usual ones.
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    // A file its owner made read-only is not written over (root may).
    if (replacing && ::access(target.constData(), W_OK) != 0) {
        error = system_error(errno);
        return false;
    }
    const QFileInfo info(*file_path);
    static int count = 0;
    QByteArray temporary;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temporary =
            QFile::encodeName(info.dir().filePath(temporary_name(info.fileName(), count++)));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        error = system_error(errno);
        return false;
    }
    const auto fail = [&](int number) {
        ::close(fd);
        ::unlink(temporary.constData());
        error = system_error(number);
        return false;
    };
    if (const int failure = writeAllBytes(fd, bytes); failure != 0)
        return fail(failure);
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);
    // A filesystem may report a full disk only when the data reaches it.
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        fd = -1;
        const int number = errno;
        ::unlink(temporary.constData());
        error = system_error(number);
        return false;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int number = errno;
        ::unlink(temporary.constData());
        error = system_error(number);
        return false;
    }
    return true;
}
