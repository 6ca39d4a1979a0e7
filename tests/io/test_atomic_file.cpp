// Writing a file whole or not at all, alone or in a batch, on a disk that
// fills up part way, and the home folder the program keeps its files below.
#include "atomic_file.h"
#include "file_size_limit.h"
#include "folder_writer.h"
#include "home_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <dlfcn.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The sizes of the files this program asked the system to put on the disk.
QList<qint64> synced_sizes;

} // namespace

// Stands in for the system's fsync while the tests run: notes the file's
// size, then syncs it.
extern "C" int fsync(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        synced_sizes.append(st.st_size);
    using Sync = int (*)(int);
    static const auto system_fsync = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    return system_fsync(fd);
}

namespace {

QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT

    QTemporaryDir temp;

private slots:
    void writes_and_replaces() {
        const QString path = temp.filePath(QStringLiteral("file.ini"));
        QString error;
        // The new bytes reach the disk before the name: a crash after the
        // rename finds the whole file, not an empty one.
        synced_sizes.clear();
        QVERIFY(writeFileAtomically(path, "first", error));
        QCOMPARE(synced_sizes, QList<qint64>{5});
        QVERIFY(writeFileAtomically(path, "second", error));
        QCOMPARE(contents(path), QByteArray("second"));
        QVERIFY(writeFileAtomically(path, "", error));
        QCOMPARE(contents(path), QByteArray());
        QCOMPARE(entries(temp.path()), QStringList{"file.ini"});
    }

    // A file replaced keeps its permissions, also where the writer may write
    // whatever they are (root); a new file gets the usual ones.
    void permissions_kept_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("read-only") << 0444;
        QTest::newRow("owner only") << 0600;
        QTest::newRow("group writable") << 0664;
    }
    void permissions_kept() {
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SorvikWizard.history"));
        QString error;
        QVERIFY(writeFileAtomically(path, "old", error));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        if (!writeFileAtomically(path, "new", error)) {
            // Only a writer that may not write the file fails, and says so.
            QVERIFY(::geteuid() != 0 && !(mode & 0200));
            return;
        }
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), mode);
        QCOMPARE(contents(path), QByteArray("new"));
    }

    // A write killed before its rename leaves a hidden temporary file naming
    // its process; the next write of that file removes it, but not one of a
    // write still going, nor another file's.
    void killed_writes_removed() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("h"));
        const QStringList left{
            QStringLiteral(".h.999999999-0"), QStringLiteral(".h.%1-3").arg(::getppid()),
            QStringLiteral(".other.999999999-0"), QStringLiteral("h.999999999-0")};
        for (const QString &name : left) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QString error;
        QVERIFY(writeFileAtomically(path, "new", error));
        QCOMPARE(
            entries(dir.path()),
            (QStringList{".h.%1-3", ".other.999999999-0", "h", "h.999999999-0"}.replaceInStrings(
                QStringLiteral("%1"), QString::number(::getppid()))));
    }

    // The disk fills up after `room` bytes of the new file. A small file sits
    // in the writer's buffer until it is flushed, a large one is written at once.
    void full_disk_leaves_the_old_file_data() {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("size");
        QTest::newRow("small file, no room") << 0 << 40;
        QTest::newRow("small file, room for part") << 10 << 40;
        QTest::newRow("large file, room for part") << 100'000 << 1'000'000;
        QTest::newRow("a byte short") << 999'999 << 1'000'000;
    }

    void full_disk_leaves_the_old_file() {
        QFETCH(int, room);
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SorvikWizard.ini"));
        const QByteArray old = "[Other]\nkeep=this\n";
        QString error;
        QVERIFY(writeFileAtomically(path, old, error));
        {
            const FileSizeLimit full(static_cast<rlim_t>(room));
            QVERIFY(!writeFileAtomically(path, QByteArray(size, 'x'), error));
        }
        QVERIFY2(error.contains(QStringLiteral("large")) || error.contains(QStringLiteral("space")),
                 qPrintable(error));
        QCOMPARE(contents(path), old);
        QCOMPARE(entries(dir.path()), QStringList{"SorvikWizard.ini"});
    }

    void failures_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such folder") << QStringLiteral("missing/file");
        QTest::newRow("a folder at the path") << QStringLiteral("folder");
        QTest::newRow("a file as the folder") << QStringLiteral("plain/file");
    }

    void failures() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QString error;
        QVERIFY(writeFileAtomically(dir.filePath(QStringLiteral("plain")), "p", error));
        const QStringList before = entries(dir.path());
        QVERIFY(!writeFileAtomically(dir.filePath(name), "bytes", error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(contents(dir.filePath(QStringLiteral("plain"))), QByteArray("p"));
    }

    void home_folder_data() {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("HOME") << "/home/ann"
                              << "/home/acct"
                              << "/home/ann";
        QTest::newRow("HOME empty") << ""
                                    << "/home/acct"
                                    << "/home/acct";
        QTest::newRow("HOME relative") << "ann"
                                       << "/home/acct"
                                       << "/home/acct";
        QTest::newRow("HOME dot") << "."
                                  << "/home/acct"
                                  << "/home/acct";
        QTest::newRow("neither") << "ann"
                                 << ""
                                 << "";
    }

    void home_folder() {
        QFETCH(QString, home);
        QFETCH(QString, account);
        QFETCH(QString, chosen);
        QCOMPARE(chooseHomeFolder(home, account), chosen);
    }

    // The command line's one file: whole or not at all, new or replacing an
    // old one, always written (an unchanged file gets its new time too).
    void output_file_data() {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("error");
        const QByteArray large(1'000'000, 'x');
        QTest::newRow("new") << QByteArray() << QByteArray("drawing") << qint64(0) << QString();
        QTest::newRow("replacing") << QByteArray("old drawing") << large << qint64(0) << QString();
        QTest::newRow("the same bytes")
            << QByteArray("drawing") << QByteArray("drawing") << qint64(0) << QString();
        QTest::newRow("new, full disk")
            << QByteArray() << large << qint64(100'000) << QStringLiteral("File too large");
        QTest::newRow("replacing, full disk")
            << QByteArray("old drawing") << large << qint64(100'000)
            << QStringLiteral("File too large");
    }
    void output_file() {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, limit);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("frame.svg"));
        QString reason;
        if (!old.isNull()) {
            QVERIFY(writeFileAtomically(path, old, reason));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-3),
                                     QFileDevice::FileModificationTime));
        }
        {
            std::optional<FileSizeLimit> full;
            if (limit > 0)
                full.emplace(static_cast<rlim_t>(limit));
            QCOMPARE(writeOutputFile(path, bytes, reason), error.isEmpty());
        }
        QCOMPARE(reason, error);
        if (error.isEmpty()) {
            QCOMPARE(contents(path), bytes);
            QVERIFY(QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) < 3600);
        } else {
            QCOMPARE(QFileInfo::exists(path), !old.isNull());
            if (!old.isNull())
                QCOMPARE(contents(path), old);
        }
        QCOMPARE(entries(dir.path()).size(), QFileInfo::exists(path) ? 1 : 0);
        QVERIFY(!writeOutputFile(dir.filePath(QStringLiteral("missing/frame.svg")), bytes, reason));
        QCOMPARE(reason, QStringLiteral("No such file or directory"));
    }

    // A folder where a file should go is reported and kept as it is, its
    // contents too: only a file is ever put aside for a new file.
    void folder_at_the_name_is_kept() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("frame.svg"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("frame.svg/inner")));
        QString reason;
        QVERIFY(!writeOutputFile(path, "drawing", reason));
        QCOMPARE(reason, QStringLiteral("Is a folder"));
        {
            FolderWriter writer(dir.path());
            writer.write(QStringLiteral("frame.svg"), "drawing");
            const std::vector<FolderWriter::Failure> failures = writer.finish();
            QCOMPARE(failures.size(), 1u);
            QCOMPARE(failures[0].error, QStringLiteral("Is a folder"));
        }
        QVERIFY(QFileInfo(path + QStringLiteral("/inner")).isDir());
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("frame.svg")});
    }

    // A batch: each file whole or not at all, the others written all the same.
    void batch_writes_each_file_whole_or_not_at_all() {
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("large.svg"));
        QString error;
        QVERIFY(writeFileAtomically(kept, "old drawing", error));
        const QList<std::pair<QString, QByteArray>> files = {
            {QStringLiteral("a.svg"), "first"},
            {QStringLiteral("large.svg"), QByteArray(1'000'000, 'x')},
            {QStringLiteral("new.svg"), QByteArray(1'000'000, 'y')},
            {QStringLiteral("c.svg"), "third"},
        };
        {
            const FileSizeLimit full(100'000);
            FolderWriter writer(dir.path());
            for (const auto &[name, bytes] : files)
                writer.write(name, bytes);
            const std::vector<FolderWriter::Failure> failures = writer.finish();
            QCOMPARE(failures.size(), 2u);
            QCOMPARE(failures[0].index, 1u);
            QCOMPARE(failures[0].error, QStringLiteral("File too large"));
            QCOMPARE(failures[1].index, 2u);
            QCOMPARE(failures[1].error, QStringLiteral("File too large"));
        }
        QCOMPARE(contents(dir.filePath(QStringLiteral("a.svg"))), QByteArray("first"));
        QCOMPARE(contents(kept), QByteArray("old drawing"));
        QCOMPARE(contents(dir.filePath(QStringLiteral("c.svg"))), QByteArray("third"));
        QCOMPARE(entries(dir.path()), (QStringList{"a.svg", "c.svg", "large.svg"}));

        // Without the limit the same batch replaces the old file, with the
        // permissions a plain write gives.
        FolderWriter writer(dir.path());
        for (const auto &[name, bytes] : files)
            writer.write(name, bytes);
        QVERIFY(writer.finish().empty());
        QCOMPARE(writer.unchanged(), 2u);
        QCOMPARE(contents(kept), files[1].second);
        QCOMPARE(contents(dir.filePath(QStringLiteral("new.svg"))), files[2].second);
        for (const QString &name : {QStringLiteral("large.svg"), QStringLiteral("new.svg")})
            QCOMPARE(QFileInfo(dir.filePath(name)).permissions() & QFileDevice::WriteOther,
                     QFileDevice::Permissions());
        QCOMPARE(entries(dir.path()), (QStringList{"a.svg", "c.svg", "large.svg", "new.svg"}));
    }

    // A file that already holds the bytes is left alone, time stamp and all;
    // anything else in its place is replaced whole. A link is followed: its
    // target is what is compared and replaced, the link kept.
    void batch_leaves_unchanged_files_data() {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("the same bytes") << QByteArray("<svg>frame</svg>") << false << true;
        QTest::newRow("other bytes, the same size")
            << QByteArray("<svg>FRAME</svg>") << false << false;
        QTest::newRow("the bytes and more") << QByteArray("<svg>frame</svg>\n") << false << false;
        QTest::newRow("the first bytes") << QByteArray("<svg>frame") << false << false;
        QTest::newRow("empty") << QByteArray() << false << false;
        QTest::newRow("a link to the same bytes") << QByteArray("<svg>frame</svg>") << true << true;
        QTest::newRow("a link to other bytes") << QByteArray("<svg>old</svg>") << true << false;
    }
    void batch_leaves_unchanged_files() {
        QFETCH(QByteArray, existing);
        QFETCH(bool, link);
        QFETCH(bool, unchanged);
        const QByteArray drawing = "<svg>frame</svg>";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("frame.svg"));
        const QString target =
            dir.filePath(link ? QStringLiteral("target") : QStringLiteral("frame.svg"));
        QString error;
        QVERIFY(writeFileAtomically(target, existing, error));
        if (link)
            QVERIFY(QFile::link(target, path));
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        FolderWriter writer(dir.path());
        writer.write(QStringLiteral("frame.svg"), drawing);
        QVERIFY(writer.finish().empty());
        QCOMPARE(writer.unchanged(), unchanged ? 1u : 0u);
        QCOMPARE(contents(path), drawing);
        QCOMPARE(QFileInfo(path).isSymLink(), link);
        const qint64 age = QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime());
        QCOMPARE(age > 3600, unchanged);
        QCOMPARE(entries(dir.path()).size(), link ? 2 : 1);
    }

    // A folder that cannot be opened fails every file with its reason.
    void batch_into_a_missing_folder() {
        QTemporaryDir dir;
        FolderWriter writer(dir.filePath(QStringLiteral("missing")));
        QVERIFY(!writer.isOpen());
        QCOMPARE(writer.openError(), QStringLiteral("No such file or directory"));
        writer.write(QStringLiteral("a.svg"), "first");
        writer.write(QStringLiteral("b.svg"), "second");
        const std::vector<FolderWriter::Failure> failures = writer.finish();
        QCOMPARE(failures.size(), 2u);
        QCOMPARE(failures[1].index, 1u);
        QCOMPARE(failures[1].error, writer.openError());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomic_file.moc"
