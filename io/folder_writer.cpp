#include "folder_writer.h"

#include "output_target.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The thread is woken for files in groups, not for each one: a wake-up costs
// more than writing a small file. At most max_waiting files wait, so a long
// batch does not pile up in memory.
constexpr std::size_t wake_count = 16;
constexpr std::size_t max_waiting = 64;

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads exactly `size` bytes from `fd` into `buffer`, and whether the file
// ends there.
bool readExactly(int fd, QByteArray &buffer, qsizetype size) {
    buffer.resize(size + 1);
    qsizetype done = 0;
    while (done <= size) {
        const ssize_t n = ::read(fd, buffer.data() + done, size_t(size + 1 - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += n;
    }
    return done == size;
}

} // namespace

OutputFolder::OutputFolder(const QString &path)
    : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      path_(path), pid_(QByteArray::number(::getpid())) {
    if (fd_ < 0)
        open_error_ = systemError(errno);
}

OutputFolder::~OutputFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

OutputFolder::Outcome OutputFolder::write(const QByteArray &name, const QByteArray &bytes,
                                          bool keep_unchanged, QString &error) {
    return writeEntry(name, bytes, keep_unchanged, true, error);
}

OutputFolder::Outcome OutputFolder::writeEntry(const QByteArray &name, const QByteArray &bytes,
                                               bool keep_unchanged, bool follow_links,
                                               QString &error) {
    error.clear();
    if (!isOpen()) {
        error = open_error_;
        return Outcome::Failed;
    }
    struct stat st {};
    if (::fstatat(fd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            error = systemError(errno);
            return Outcome::Failed;
        }
        int failure = 0;
        if (linkNew(name, bytes, failure)) {
            error = failure != 0 ? systemError(failure) : QString();
            return failure == 0 ? Outcome::Written : Outcome::Failed;
        }
    } else if (!S_ISREG(st.st_mode)) {
        if (S_ISLNK(st.st_mode) && !follow_links) {
            error = systemError(ELOOP);
            return Outcome::Failed;
        }
        return writeOther(name, bytes, keep_unchanged, error);
    } else if (keep_unchanged && holds(name, bytes)) {
        return Outcome::Unchanged;
    }
    const int failure = replace(name, bytes);
    if (failure == 0)
        return Outcome::Written;
    error = systemError(failure);
    return Outcome::Failed;
}

// A link, a pipe, a device or a folder at `name`, by the rule every writer
// follows (outputTarget): a link's target is written as a file of its own
// folder, the link kept.
OutputFolder::Outcome OutputFolder::writeOther(const QByteArray &name, const QByteArray &bytes,
                                               bool keep_unchanged, QString &error) {
    bool written = false;
    const std::optional<QString> file_path =
        fileToWriteWhole(path_ + u'/' + QFile::decodeName(name), bytes, written, error);
    if (!file_path)
        return written ? Outcome::Written : Outcome::Failed;
    const QFileInfo file(*file_path);
    OutputFolder folder(file.absolutePath());
    if (!folder.isOpen()) {
        error = folder.openError();
        return Outcome::Failed;
    }
    // The target is no link; should one be put there meanwhile, it is refused.
    return folder.writeEntry(QFile::encodeName(file.fileName()), bytes, keep_unchanged, false,
                             error);
}

// Whether the regular file `name` holds exactly `bytes`. Opened without
// waiting, so whatever replaced it meanwhile (a pipe) cannot hold the batch up.
bool OutputFolder::holds(const QByteArray &name, const QByteArray &bytes) {
    const int fd = ::openat(fd_, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool same =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == bytes.size() &&
        readExactly(fd, compare_buffer_, bytes.size()) &&
        std::memcmp(compare_buffer_.constData(), bytes.constData(), size_t(bytes.size())) == 0;
    ::close(fd);
    return same;
}

// A new file is written without a name and linked into the folder once
// whole: no temporary name to create, look up and remove, and nothing left
// behind if the program is killed. Returns false, having written nothing,
// where the system cannot (no O_TMPFILE on this file system, no /proc) or
// the name was taken meanwhile, for the other way; else `error` says how it went.
bool OutputFolder::linkNew(const QByteArray &name, const QByteArray &bytes, int &error) {
    if (!unnamed_files_)
        return false;
    const int fd = ::openat(fd_, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
            unnamed_files_ = false;
            return false;
        }
        return true;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    error = writeAllBytes(fd, bytes);
    if (error == 0 &&
        ::linkat(AT_FDCWD, self.constData(), fd_, name.constData(), AT_SYMLINK_FOLLOW) != 0) {
        error = errno;
        if (error == ENOENT) // no /proc
            unnamed_files_ = false;
        if (error == ENOENT || error == EEXIST) {
            ::close(fd);
            return false;
        }
    }
    if (::close(fd) != 0 && error == 0) {
        // Linked, but the data may not all have reached the file: take the name back.
        error = errno;
        ::unlinkat(fd_, name.constData(), 0);
    }
    return true;
}

// Swaps the names of the whole new file `temporary` and the file `name`, then
// removes the old file, now under the temporary name. Renaming over a file
// would make ext4 write the new data at once, its guard for programs that
// replace files without syncing; a batch does not wait for the disk, as a new
// file's link does not. The name holds a whole file at every moment either
// way. False, with nothing changed, for anything but a file at
// `name`, or where the file system cannot swap names.
bool OutputFolder::exchange(const QByteArray &temporary, const QByteArray &name) {
    struct stat st {};
    if (::fstatat(fd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        ::renameat2(fd_, temporary.constData(), fd_, name.constData(), RENAME_EXCHANGE) != 0)
        return false;
    ::unlinkat(fd_, temporary.constData(), 0);
    return true;
}

// Any other file: written under a temporary name, then put in place of the old.
// Returns 0 or why it failed.
int OutputFolder::replace(const QByteArray &name, const QByteArray &bytes) {
    // A hidden name of this process's own beside the file; created only if
    // new, so no other file is ever written through.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = '.' + name + '.' + pid_ + '-' + QByteArray::number(temporary_count_++);
        // New files get the permissions a plain write would give them.
        fd = ::openat(fd_, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return errno;
    int error = writeAllBytes(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && exchange(temporary, name))
        return 0;
    if (error == 0 && ::renameat(fd_, temporary.constData(), fd_, name.constData()) == 0)
        return 0;
    if (error == 0)
        error = errno;
    ::unlinkat(fd_, temporary.constData(), 0);
    return error;
}

bool writeOutputFile(const QString &path, const QByteArray &bytes, QString &error) {
    bool written = false;
    const std::optional<QString> file_path = fileToWriteWhole(path, bytes, written, error);
    if (!file_path)
        return written;
    const QFileInfo file(*file_path);
    if (file.fileName().isEmpty()) { // "name/": a folder that is not there
        error = QStringLiteral("Names a folder, not a file");
        return false;
    }
    OutputFolder folder(file.absolutePath());
    if (!folder.isOpen()) {
        error = folder.openError();
        return false;
    }
    return folder.write(QFile::encodeName(file.fileName()), bytes, false, error) ==
           OutputFolder::Outcome::Written;
}

std::size_t OutputFolder::removeStaleTemporaries(const QStringList &suffixes) {
    if (!isOpen() || suffixes.isEmpty())
        return 0;
    // Only the names replace() makes, ".NAME.SUFFIX.PID-COUNT", of a process
    // that has ended: a run beside this one keeps its own.
    QStringList escaped;
    for (const QString &suffix : suffixes)
        escaped << QRegularExpression::escape(suffix);
    const QRegularExpression made(
        QStringLiteral("^\\..+(?:%1)\\.([0-9]+)-[0-9]+$").arg(escaped.join(u'|')));
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int listed = ::dup(fd_);
    DIR *folder = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!folder) {
        if (listed >= 0)
            ::close(listed);
        return 0;
    }
    std::size_t removed = 0;
    while (const dirent *entry = ::readdir(folder)) {
        const QRegularExpressionMatch match = made.match(QFile::decodeName(entry->d_name));
        if (!match.hasMatch())
            continue;
        bool number = false;
        const pid_t maker = pid_t(match.captured(1).toLong(&number));
        struct stat st {};
        if (!number || maker <= 0 || maker == ::getpid() ||
            (::kill(maker, 0) != 0 ? errno != ESRCH : true) ||
            ::fstatat(fd_, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_mtim.tv_sec > now.tv_sec ||
            (st.st_mtim.tv_sec == now.tv_sec && st.st_mtim.tv_nsec >= now.tv_nsec))
            continue;
        if (::unlinkat(fd_, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(folder);
    return removed;
}

FolderWriter::FolderWriter(const QString &folder, const QStringList &suffixes) : folder_(folder) {
    stale_removed_ = folder_.removeStaleTemporaries(suffixes);
    if (folder_.isOpen())
        thread_ = std::thread([this] { run(); });
}

FolderWriter::~FolderWriter() {
    finish();
}

void FolderWriter::write(const QString &name, QByteArray bytes) {
    const std::size_t index = given_++;
    if (!isOpen()) {
        failures_.push_back({index, openError()});
        return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < max_waiting; });
    waiting_.push_back({index, QFile::encodeName(name), std::move(bytes)});
    if (waiting_.size() >= wake_count)
        changed_.notify_all();
}

std::vector<FolderWriter::Failure> FolderWriter::finish() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    return failures_;
}

void FolderWriter::run() {
    std::deque<File> taken;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return waiting_.size() >= wake_count || closing_; });
            if (waiting_.empty())
                return;
            taken.swap(waiting_);
        }
        changed_.notify_all();
        for (const File &file : taken) {
            QString error;
            switch (folder_.write(file.name, file.bytes, true, error)) {
            case OutputFolder::Outcome::Written:
                break;
            case OutputFolder::Outcome::Unchanged:
                ++unchanged_;
                break;
            case OutputFolder::Outcome::Failed:
                failures_.push_back({file.index, error});
                break;
            }
        }
        taken.clear();
    }
}
