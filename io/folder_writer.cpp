#include "folder_writer.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Writes all of `bytes` to `fd`; returns 0 or why it could not.
int writeBytes(int fd, const QByteArray &bytes) {
    errno = 0;
    return writeAll(fd, bytes) ? 0 : errno != 0 ? errno : EIO;
}

// Writes `bytes` to `fd` and closes it; returns 0 or why it failed.
int writeAndClose(int fd, const QByteArray &bytes) {
    int error = writeBytes(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

FolderWriter::FolderWriter(const QString &folder) {
    folder_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        open_error_ = systemError(errno);
        return;
    }
    pid_ = QByteArray::number(::getpid());
    thread_ = std::thread([this] { run(); });
}

FolderWriter::~FolderWriter() {
    finish();
    if (folder_ >= 0)
        ::close(folder_);
}

void FolderWriter::write(const QString &name, QByteArray bytes) {
    const std::size_t index = given_++;
    if (!isOpen()) {
        failures_.push_back({index, open_error_});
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
        for (const File &file : taken)
            writeOne(file);
        taken.clear();
    }
}

// What the folder holds under a file's name. A link is never taken for its
// target: it is replaced as any other file.
FolderWriter::Existing FolderWriter::existing(const File &file) {
    const int fd = ::openat(folder_, file.name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Existing::None : Existing::Other;
    struct stat st {};
    const bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      st.st_size == file.bytes.size() &&
                      readExactly(fd, compare_buffer_, file.bytes.size()) &&
                      std::memcmp(compare_buffer_.constData(), file.bytes.constData(),
                                  size_t(file.bytes.size())) == 0;
    ::close(fd);
    return same ? Existing::Same : Existing::Other;
}

// A new file is written without a name and linked into the folder once
// whole: no temporary name to create and remove, and nothing left behind if
// the program is killed. Returns false where the system cannot (no
// O_TMPFILE on this file system, no /proc) or the name was taken meanwhile,
// for the other way.
bool FolderWriter::linkNew(const File &file) {
    if (!unnamed_files_)
        return false;
    const int fd = ::openat(folder_, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
            unnamed_files_ = false;
            return false;
        }
        fail(file, error);
        return true;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    int error = writeBytes(fd, file.bytes);
    if (error == 0 && ::linkat(AT_FDCWD, self.constData(), folder_, file.name.constData(),
                               AT_SYMLINK_FOLLOW) != 0) {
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
        ::unlinkat(folder_, file.name.constData(), 0);
    }
    if (error != 0)
        fail(file, error);
    return true;
}

// Any other file: written under a temporary name, then renamed over the old.
void FolderWriter::replace(const File &file) {
    // A hidden name of this process's own beside the file; created only if
    // new, so no other file is ever written through.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = '.' + file.name + '.' + pid_ + '-' + QByteArray::number(temporary_count_++);
        // New files get the permissions a plain write would give them.
        fd =
            ::openat(folder_, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        fail(file, errno);
        return;
    }
    int error = writeAndClose(fd, file.bytes);
    if (error == 0 &&
        ::renameat(folder_, temporary.constData(), folder_, file.name.constData()) == 0)
        return;
    if (error == 0)
        error = errno;
    ::unlinkat(folder_, temporary.constData(), 0);
    fail(file, error);
}

void FolderWriter::fail(const File &file, int error) {
    failures_.push_back({file.index, systemError(error)});
}

void FolderWriter::writeOne(const File &file) {
    switch (existing(file)) {
    case Existing::Same:
        ++unchanged_;
        return;
    case Existing::None:
        if (linkNew(file))
            return;
        break;
    case Existing::Other:
        break;
    }
    replace(file);
}
