// What every writer does with what already lies at its name: the window's
// files (writeFileAtomically), the command line's -o (writeOutputFile) and a
// batch's names (FolderWriter), over every kind of file: one rule for all.
#include "atomic_file.h"
#include "folder_writer.h"
#include "output_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// The three ways the program writes a file, each run against every kind of thing at the name.
enum class Writer { Window, Output, Batch };

// Writes `bytes` as `name` in `folder` the way `writer` does.
bool write_as(Writer writer, const QString &folder, const QString &name, const QByteArray &bytes,
              QString &error) {
    // The batch case breaks out because the FolderWriter must live as a local object after the
    // switch.
    switch (writer) {
    case Writer::Window:
        return writeFileAtomically(folder + u'/' + name, bytes, error);
    case Writer::Output:
        return writeOutputFile(folder + u'/' + name, bytes, error);
    case Writer::Batch:
        break;
    }
    // A batch of one file: its first failure, if any, gives the error, and success means finish()
    // reported no failures.
    FolderWriter batch(folder);
    batch.write(name, bytes);
    const std::vector<FolderWriter::Failure> failures = batch.finish();
    error = failures.empty() ? QString() : failures.front().error;
    return failures.empty();
}

QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// QDir::System is what makes pipes, sockets and device files show up in the listing, so a writer
// that left or replaced one is seen.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// With `follow` it reports what a link points at, without it the link itself. A failed call, as
// when nothing lies at the path, returns the zeroed struct, so st_ino and st_mode are 0.
struct stat status_of(const QString &path, bool follow) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    (follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st));
    return st;
}

// Reads a pipe or a socket on a thread of its own until the writer closes
// it. Should the writer never come (it waits to read the pipe itself, or
// wrote a file in its place), the guard opens the pipe after `patience`, so
// neither side waits forever, and says so.
class StreamReader {
public:
    // Makes the stream at the path before any writer runs: a Unix socket bound there and listening
    // for one connection, or a FIFO with mode 0600.
    StreamReader(const QString &path, bool socket)
        : path_(QFile::encodeName(path)), socket_(socket) {
        if (socket_) {
            listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path_.constData(), size_t(path_.size()));
            ::bind(listening_, reinterpret_cast<const sockaddr *>(&address), sizeof address);
            ::listen(listening_, 1);
        } else {
            ::mkfifo(path_.constData(), 0600);
        }
        // Both threads start only once the socket or pipe exists, so the writer under test always
        // finds it at the name.
        reader_ = std::thread([this] { read(); });
        guard_ = std::thread([this] { guard(); });
    }
    // Joining here means a QVERIFY that returns early still ends both threads; a std::thread
    // destroyed while joinable would terminate the test run.
    ~StreamReader() { finish(); }

    // Waits for the reader; the bytes read, and whether the guard had to step in.
    QByteArray finish() {
        // The reader goes first: it stops once the writer closes its end, or once the guard
        // unblocks it. Only after that is done_ set, and the notify wakes the guard at once
        // instead of after its full ten seconds.
        if (reader_.joinable())
            reader_.join();
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_all();
        if (guard_.joinable())
            guard_.join();
        // Setting listening_ back to -1 makes a second call, from the destructor after an explicit
        // finish(), close nothing again.
        if (listening_ >= 0)
            ::close(listening_);
        listening_ = -1;
        return received_;
    }
    bool timedOut() const { return timed_out_; }

private:
    // accept() or the read-only open of the FIFO blocks until a writer arrives. The loop then
    // collects everything until end of file; a failed accept or open leaves received_ empty.
    void read() {
        const int fd = socket_ ? ::accept(listening_, nullptr, nullptr)
                               : ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            received_.append(buffer, n);
        ::close(fd);
    }
    // The predicate covers both a spurious wakeup and a done_ set before the wait began; a true
    // result means finish() came in time.
    void guard() {
        std::unique_lock lock(mutex_);
        if (done_changed_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; }))
            return;
        timed_out_ = true;
        // Shutting the listening socket down makes the reader's accept() fail and return.
        if (socket_) {
            ::shutdown(listening_, SHUT_RDWR);
            return;
        }
        // A reader and a writer at once: both waiting opens return.
        const int fd = ::open(path_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }

    QByteArray path_;
    bool socket_;
    int listening_ = -1;
    QByteArray received_;
    // Atomic because the guard thread sets it while the test thread may read it.
    std::atomic<bool> timed_out_ = false;
    std::mutex mutex_;
    std::condition_variable done_changed_;
    // Guarded by mutex_; it is the condition the guard waits on.
    bool done_ = false;
    std::thread reader_, guard_;
};

} // namespace

class TestExistingFiles : public QObject {
    Q_OBJECT

private slots:
    // What lies at the name, and what each writer must leave there.
    void each_kind_by_each_writer_data() {
        // Every writer against every kind: 3 × 16 = 48 rows, named like "-o, link loop".
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("kind");
        const QStringList kinds = {
            "nothing",           "file",
            "link to a file",    "link to a link",
            "link to nothing",   "link loop",
            "named pipe",        "socket",
            "link to a pipe",    "link to /dev/null",
            "link to /dev/full", "folder",
            "link to a folder",  "null device",
            "full device",       "block device",
        };
        const std::pair<Writer, const char *> writers[] = {
            {Writer::Window, "window"}, {Writer::Output, "-o"}, {Writer::Batch, "batch"}};
        for (const auto &[writer, writer_name] : writers)
            for (const QString &kind : kinds)
                QTest::addRow("%s, %s", writer_name, qPrintable(kind)) << writer << kind;
    }

    void each_kind_by_each_writer() {
        QFETCH(Writer, writer);
        QFETCH(QString, kind);
        const bool root = ::geteuid() == 0;
        // Only the three kinds made with mknod end in "device"; the links to /dev/null and
        // /dev/full run for everyone.
        if (kind.endsWith(u"device") && !root)
            QSKIP("device nodes are made with mknod, which needs root; the links to "
                  "/dev/null and /dev/full cover devices meanwhile");
        const QByteArray drawing = "<svg>new drawing</svg>\n";
        QTemporaryDir dir;
        // Link targets lie in another folder, as a dotfiles folder does.
        const QString out = dir.filePath("out"), elsewhere = dir.filePath("elsewhere");
        QVERIFY(QDir().mkpath(out) && QDir().mkpath(elsewhere));
        const QString name = "frame.svg", at = out + "/frame.svg";
        const QString target = elsewhere + "/real.svg";
        const auto put = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        // A character node with major 1 and minor 3 or 7 is the Linux null or full device; the
        // block device uses minor 0.
        const auto node = [&](const QString &path, mode_t type, unsigned minor) {
            return ::mknod(QFile::encodeName(path).constData(), type | 0666, makedev(1, minor)) ==
                   0;
        };

        std::optional<StreamReader> reader;
        QString stream; // the pipe or socket the bytes must reach
        if (kind == u"file") {
            QVERIFY(put(at, "old"));
        } else if (kind == u"link to a file") {
            QVERIFY(put(target, "old"));
            QVERIFY(QFile::link(target, at));
        } else if (kind == u"link to a link") {
            QVERIFY(put(target, "old"));
            QVERIFY(QFile::link(target, elsewhere + "/middle"));
            // A relative target resolves from out, the link's folder, so out/../elsewhere/middle
            // leads on to real.svg.
            QVERIFY(QFile::link("../elsewhere/middle", at)); // relative, from the link's folder
        } else if (kind == u"link to nothing") {
            QVERIFY(QFile::link(target, at));
        } else if (kind == u"link loop") {
            // A link that names itself: following it fails with too many levels of links.
            QVERIFY(QFile::link(at, at));
        } else if (kind == u"named pipe" || kind == u"socket") {
            // The StreamReader creates the pipe or socket itself, once every other kind has been
            // set up.
            stream = at;
        } else if (kind == u"link to a pipe") {
            stream = target;
            QVERIFY(QFile::link(target, at));
        } else if (kind == u"link to /dev/null" || kind == u"link to /dev/full") {
            // Dropping the 8 characters of "link to " leaves the device path, for example
            // "/dev/null".
            QVERIFY(QFile::link(kind.mid(8), at));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkpath(at + "/inner"));
        } else if (kind == u"link to a folder") {
            QVERIFY(QDir().mkpath(elsewhere + "/folder"));
            QVERIFY(QFile::link(elsewhere + "/folder", at));
        } else if (kind == u"null device" || kind == u"full device") {
            QVERIFY(node(at, S_IFCHR, kind == u"null device" ? 3 : 7));
        } else if (kind == u"block device") {
            QVERIFY(node(at, S_IFBLK, 0));
        }
        // For "link to a pipe" the link at the name dangles until this line makes the FIFO at its
        // target.
        if (!stream.isEmpty())
            reader.emplace(stream, kind == u"socket");
        // Taken through the link. For "nothing" and "link to nothing" it is all zeros, which is
        // why the inode check below skips those two kinds.
        const struct stat before = status_of(at, true);
        const QStringList entries_before = entries(out);

        QString error;
        const bool written = write_as(writer, out, name, drawing, error);

        // finish() runs before any check, so the bytes received are complete and the guard has
        // been joined.
        const QByteArray received = reader ? reader->finish() : QByteArray();
        QVERIFY2(!reader || !reader->timedOut(), "the writer did not open the stream for writing");
        const bool link = kind.startsWith(u"link");
        // No writer may replace a link with a file, or make a link where there was none.
        QCOMPARE(QFileInfo(at).isSymLink(), link);
        if (kind == u"link loop") {
            QVERIFY(!written);
            QCOMPARE(error, QStringLiteral("Too many levels of symbolic links"));
        } else if (kind.contains(u"folder") || kind == u"block device") {
            QVERIFY(!written);
            QCOMPARE(error, kind == u"block device"
                                ? QStringLiteral("Is a block device, not a file")
                                : QStringLiteral("Is a folder"));
            // A folder, or a folder behind a link, keeps its type; the writer only reports it.
            QCOMPARE(status_of(at, true).st_mode & S_IFMT, before.st_mode & S_IFMT);
        } else if (kind.endsWith(u"/dev/full") || kind == u"full device") {
            QVERIFY(!written);
            QCOMPARE(error, QStringLiteral("No space left on device"));
            QVERIFY(S_ISCHR(status_of(at, true).st_mode));
        } else if (kind.endsWith(u"/dev/null") || kind == u"null device") {
            QVERIFY2(written, qPrintable(error));
            QVERIFY(S_ISCHR(status_of(at, true).st_mode));
            // The same device number shows the node was written to, not replaced by a plain file.
            QCOMPARE(status_of(at, true).st_rdev, before.st_rdev);
        } else if (reader) {
            QVERIFY2(written, qPrintable(error));
            QCOMPARE(received, drawing);
            // lstat on the stream itself: it is still a pipe or a socket, so the bytes went
            // through it rather than into a file put in its place.
            const mode_t type = status_of(stream, false).st_mode & S_IFMT;
            QCOMPARE(type, kind == u"socket" ? S_IFSOCK : S_IFIFO);
        } else {
            // A new file, or a file replaced whole: a new file under the real name.
            QVERIFY2(written, qPrintable(error));
            // For the link kinds the new file must appear at the link's final target, even two
            // links away, and not at the name.
            const QString real = link ? target : at;
            QCOMPARE(contents(real), drawing);
            QVERIFY(!QFileInfo(real).isSymLink());
            // A different inode means the old file was replaced whole, not rewritten in place.
            if (kind != u"nothing" && kind != u"link to nothing")
                QVERIFY(status_of(real, true).st_ino != before.st_ino);
        }
        // Nothing else made or left behind, beside the name or its target.
        QStringList expected = entries_before;
        // Only "nothing" gains an entry, the new name; for every other kind the folder must list
        // exactly what it held before.
        if (kind == u"nothing")
            expected = QStringList{name};
        QCOMPARE(entries(out), expected);
        // No hidden name may be left in the folder where the link targets lie.
        for (const QString &file : entries(elsewhere))
            QVERIFY2(!file.startsWith(u'.'), qPrintable(file));
    }

    // The name's kind as the rule sees it, with the link followed.
    void target_of_a_link_chain() {
        // A chain of two links: a points by a relative name to b, and b by an absolute path to c,
        // which does not exist yet.
        QTemporaryDir dir;
        QVERIFY(QFile::link("b", dir.filePath("a")));
        QVERIFY(QFile::link(dir.filePath("c"), dir.filePath("b")));
        OutputTarget target = outputTarget(dir.filePath("a"));
        // The chain is followed to its end, so the missing c is the new file to make.
        QCOMPARE(target.kind, OutputTarget::Kind::New);
        QCOMPARE(target.path, dir.filePath("c"));
        // Putting a folder at c turns the same chain into a refusal, still reported at c.
        QVERIFY(QDir().mkpath(dir.filePath("c")));
        target = outputTarget(dir.filePath("a"));
        QCOMPARE(target.kind, OutputTarget::Kind::Refused);
        QCOMPARE(target.path, dir.filePath("c"));
    }
};

QTEST_GUILESS_MAIN(TestExistingFiles)
#include "test_existing_files.moc"
