#include "folder_writer.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Files handed over but not yet written: enough to keep the thread busy,
// few enough that a long batch does not pile up in memory.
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

} // namespace

FolderWriter::FolderWriter(const QString &folder) {
    folder_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        open_error_ = systemError(errno);
        return;
    }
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
    for (;;) {
        File file;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !waiting_.empty() || closing_; });
            if (waiting_.empty())
                return;
            file = std::move(waiting_.front());
            waiting_.pop_front();
        }
        changed_.notify_all();
        writeOne(file);
    }
}

// Whether the folder holds a plain file `name` with exactly these bytes. A
// link is never taken for its target: it is replaced as before.
bool FolderWriter::sameBytes(const File &file) {
    const int fd = ::openat(folder_, file.name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      st.st_size == file.bytes.size() &&
                      readExactly(fd, compare_buffer_, file.bytes.size()) &&
                      std::memcmp(compare_buffer_.constData(), file.bytes.constData(),
                                  size_t(file.bytes.size())) == 0;
    ::close(fd);
    return same;
}

void FolderWriter::writeOne(const File &file) {
    if (sameBytes(file)) {
        ++unchanged_;
        return;
    }
    const auto fail = [&](int error) { failures_.push_back({file.index, systemError(error)}); };
    // A hidden name of this process's own beside the file; created only if
    // new, so no other file is ever written through.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = '.' + file.name + '.' + QByteArray::number(::getpid()) + '-' +
                    QByteArray::number(temporary_count_++);
        // New files get the permissions a plain write would give them.
        fd =
            ::openat(folder_, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        fail(errno);
        return;
    }
    errno = 0;
    bool written = writeAll(fd, file.bytes);
    int error = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::renameat(folder_, temporary.constData(), folder_, file.name.constData()) == 0)
        return;
    if (written)
        error = errno;
    ::unlinkat(folder_, temporary.constData(), 0);
    fail(error);
}
