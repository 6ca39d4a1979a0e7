#include "history_file.h"

#include "atomic_file.h"
#include "output_target.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A thousand long callouts take well under a megabyte.
constexpr qint64 max_history_file_size = 32 * 1024 * 1024;

// One writer at a time: the folder the history file is written in is locked
// while a writer reads the file, changes it and writes it back. The folder,
// not a lock file beside the history, so nothing is left behind; the lock
// ends with the process however it ends.
class FolderLock {
public:
    explicit FolderLock(const QString &file) {
        const QString target = outputTarget(file).path;
        const QString folder = QFileInfo(target.isEmpty() ? file : target).absolutePath();
        fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int fd_ = -1;
};

} // namespace

HistoryLoad load_history(const QString &path) {
    HistoryLoad r;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return r; // nothing there: an empty history
    // A link that leads nowhere readable (a loop, no permission) is said as
    // such, as writing to it would say it.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno != ENOENT)
            r.error = QString::fromLocal8Bit(std::strerror(errno));
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = QStringLiteral("not a file");
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    const QByteArray data = f.read(max_history_file_size + 1);
    if (data.size() > max_history_file_size) {
        r.error = QStringLiteral("larger than %1 bytes").arg(max_history_file_size);
        return r;
    }
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        return r;
    }
    r.history = CalloutHistory::fromText(data, &r.dropped);
    return r;
}

namespace {

bool write_history(const QString &path, const CalloutHistory &history, QString *error) {
    QString reason;
    if (writeFileAtomically(path, history.toText(), reason))
        return true;
    if (error)
        *error = writeError(path, reason);
    return false;
}

} // namespace

bool save_history(const QString &path, CalloutHistory &history, CalloutHistory &base,
                  QString *error) {
    const FolderLock lock(path);
    HistoryLoad now = load_history(path);
    if (!now.error.isEmpty()) {
        if (error)
            *error = now.error;
        return false;
    }
    history.keepOthersEntries(base, now.history);
    if (!write_history(path, history, error))
        return false;
    base = history;
    return true;
}

bool update_history(const QString &path, const std::function<void(CalloutHistory &)> &change,
                    QString *error, std::size_t *dropped) {
    const FolderLock lock(path);
    HistoryLoad loaded = load_history(path);
    if (dropped)
        *dropped = loaded.dropped;
    if (!loaded.error.isEmpty()) {
        if (error)
            *error = loaded.error;
        return false;
    }
    change(loaded.history);
    return write_history(path, loaded.history, error);
}

bool save_history(const QString &path, const CalloutHistory &history, QString *error) {
    const FolderLock lock(path);
    return write_history(path, history, error);
}
