#include "output_target.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The folder part of `path`, with its slash: "" for a name alone.
QByteArray folderOf(const QByteArray &path) {
    return path.left(path.lastIndexOf('/') + 1);
}

// The system's own limit on links followed in one name.
constexpr int max_links = 40;

// Opens a socket's name as a stream to it: open() cannot.
int connectSocket(const QByteArray &path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// While it lives, a write to a pipe whose reader is gone fails with EPIPE
// instead of ending the program, and the signal it raised is taken back.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~PipeSignalHeld() {
        sigset_t pending;
        if (::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none{};
            ::sigtimedwait(&pipe_, nullptr, &none);
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld &) = delete;
    PipeSignalHeld &operator=(const PipeSignalHeld &) = delete;

private:
    sigset_t pipe_{}, previous_{};
};

// The number of an open file of this program named by `path` ("/proc/self/fd/1",
// where /dev/stdout leads), or -1. Such a name is written through the open
// file itself, as the shell gave it (a pipe, a file opened to append).
int openFileNumber(const QByteArray &path) {
    for (const QByteArrayView prefix : {"/proc/self/fd/", "/dev/fd/"})
        if (path.startsWith(prefix)) {
            bool number = false;
            const int fd = path.mid(prefix.size()).toInt(&number);
            return number && fd >= 0 ? fd : -1;
        }
    return -1;
}

} // namespace

int writeAllBytes(int fd, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return errno != 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

OutputTarget outputTarget(const QString &name) {
    OutputTarget target;
    QByteArray path = QFile::encodeName(name);
    for (int links = 0;; ++links) {
        if (openFileNumber(path) >= 0) { // this program's own open file, standard output
            target.kind = OutputTarget::Kind::Stream;
            target.path = QFile::decodeName(path);
            return target;
        }
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0) {
            const int error = errno;
            target.path = QFile::decodeName(path);
            if (error != ENOENT) {
                target.kind = OutputTarget::Kind::Refused;
                target.error = systemError(error);
            }
            return target;
        }
        if (S_ISLNK(st.st_mode)) {
            if (links == max_links) {
                target.kind = OutputTarget::Kind::Refused;
                target.path = name;
                target.error = systemError(ELOOP);
                return target;
            }
            QByteArray to(qsizetype(st.st_size > 0 ? st.st_size : 4095) + 1, Qt::Uninitialized);
            const ssize_t n = ::readlink(path.constData(), to.data(), size_t(to.size()));
            if (n < 0 || n >= to.size()) {
                target.kind = OutputTarget::Kind::Refused;
                target.path = QFile::decodeName(path);
                target.error = systemError(n < 0 ? errno : ENAMETOOLONG);
                return target;
            }
            to.truncate(n);
            path = to.startsWith('/') ? to : folderOf(path) + to;
            continue;
        }
        target.path = QFile::decodeName(path);
        if (S_ISREG(st.st_mode)) {
            target.kind = OutputTarget::Kind::File;
        } else if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode)) {
            target.kind = OutputTarget::Kind::Stream;
        } else {
            target.kind = OutputTarget::Kind::Refused;
            target.error = S_ISDIR(st.st_mode) ? QStringLiteral("Is a folder")
                                               : QStringLiteral("Is a block device, not a file");
        }
        return target;
    }
}

QString writeError(const QString &name, const QString &reason) {
    const QString real = outputTarget(name).path;
    return real == name ? reason : QStringLiteral("%1: %2").arg(real, reason);
}

std::optional<QString> fileToWriteWhole(const QString &name, QByteArrayView bytes, bool &written,
                                        QString &error) {
    const OutputTarget target = outputTarget(name);
    switch (target.kind) {
    case OutputTarget::Kind::Refused:
        error = target.error;
        written = false;
        return std::nullopt;
    case OutputTarget::Kind::Stream:
        written = writeToStream(target.path, bytes, error);
        return std::nullopt;
    case OutputTarget::Kind::New:
    case OutputTarget::Kind::File:
        break;
    }
    return target.path;
}

bool writeToStream(const QString &path, QByteArrayView bytes, QString &error) {
    const QByteArray name = QFile::encodeName(path);
    if (const int open_file = openFileNumber(name); open_file >= 0) {
        const PipeSignalHeld held;
        const int failure = writeAllBytes(open_file, bytes);
        error = failure != 0 ? systemError(failure) : QString();
        return failure == 0;
    }
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        error = systemError(errno);
        return false;
    }
    const bool socket = S_ISSOCK(st.st_mode);
    // No O_CREAT and no O_TRUNC: a stream is never made or cut here.
    const int fd =
        socket ? connectSocket(name) : ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = systemError(errno);
        return false;
    }
    // A regular file put in its place meanwhile would be written over in place.
    if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = QStringLiteral("Changed into a file while it was opened");
        return false;
    }
    int failure = 0;
    {
        const PipeSignalHeld held;
        failure = writeAllBytes(fd, bytes);
    }
    if (::close(fd) != 0 && failure == 0 && errno != EINTR)
        failure = errno;
    if (failure != 0) {
        error = systemError(failure);
        return false;
    }
    return true;
}
