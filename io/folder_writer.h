// Writing the command line's files, each whole or not at all: one file, or
// the many files of a batch into one folder while the caller makes the next.
// Unlike writeFileAtomically they do not wait for the disk: they are the
// output of a build, which makes them again, and waiting for the disk once
// per file would take most of a render's time.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// A folder opened once, into which files go under their names only once all
// their bytes are written: a new file is written unnamed and linked in, any
// other under a temporary name and renamed over the old. So a reader or a
// killed program never meets half a file, and a file that fails (a full
// disk) leaves its old file as it was and nothing else behind. What already
// lies at a name is treated by the rule of outputTarget(): a link's target
// is replaced beside itself, a pipe or device written to, a folder refused.
class OutputFolder {
public:
    explicit OutputFolder(const QString &path);
    ~OutputFolder();
    OutputFolder(const OutputFolder &) = delete;
    OutputFolder &operator=(const OutputFolder &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    QString openError() const { return open_error_; }

    enum class Outcome { Written, Unchanged, Failed };
    // Writes `bytes` as the file `name`, a plain name in the system's
    // encoding. With `keep_unchanged` a file that already holds exactly these
    // bytes is left as it is, time stamp and all. On failure `error` says why.
    Outcome write(const QByteArray &name, const QByteArray &bytes, bool keep_unchanged,
                  QString &error);

    // Removes the temporary files a killed run left: hidden names replace()
    // makes for files ending in one of `suffixes` (".svg"), of a process no
    // longer running, older than this call. Returns how many.
    std::size_t removeStaleTemporaries(const QStringList &suffixes);

private:
    Outcome writeEntry(const QByteArray &name, const QByteArray &bytes, bool keep_unchanged,
                       bool follow_links, QString &error);
    Outcome writeOther(const QByteArray &name, const QByteArray &bytes, bool keep_unchanged,
                       QString &error);
    bool holds(const QByteArray &name, const QByteArray &bytes);
    bool linkNew(const QByteArray &name, const QByteArray &bytes, int &error);
    int replace(const QByteArray &name, const QByteArray &bytes);
    bool exchange(const QByteArray &temporary, const QByteArray &name);

    int fd_ = -1;
    QString path_;
    QString open_error_;
    bool unnamed_files_ = true; // until the system says it cannot link them
    QByteArray pid_;            // names the temporary files with the count
    unsigned temporary_count_ = 0;
    QByteArray compare_buffer_;
};

// Writes one file whole or not at all, without waiting for the disk; on
// failure the file at `path` is as it was and `error` says why.
bool writeOutputFile(const QString &path, const QByteArray &bytes, QString &error);

// The files of a batch, written into one folder on a thread of the writer's
// own, in the order given, each whole or not at all; a file that fails (a
// full disk) is reported and the others are written all the same. A file
// whose bytes are already those given is left as it is, time stamp and all:
// a build that makes a batch again rewrites nothing it need not, and what
// depends on an unchanged file is not made again.
class FolderWriter {
public:
    // Opens `folder`, which must exist; openError() says why when it cannot.
    // Temporary files a killed run left for names ending in `suffixes` are
    // removed first (OutputFolder::removeStaleTemporaries).
    explicit FolderWriter(const QString &folder, const QStringList &suffixes = {});
    // Waits for the files given.
    ~FolderWriter();
    FolderWriter(const FolderWriter &) = delete;
    FolderWriter &operator=(const FolderWriter &) = delete;

    bool isOpen() const { return folder_.isOpen(); }
    QString openError() const { return folder_.openError(); }

    // Hands over `bytes` as the file `name`, a plain name in the folder.
    // Returns at once, unless many files are still waiting.
    void write(const QString &name, QByteArray bytes);

    struct Failure {
        std::size_t index; // of the file, counting every write() from 0
        QString error;
    };
    // Waits until every file given is written, left unchanged or has failed;
    // returns the failures in the order given.
    std::vector<Failure> finish();
    // How many files were left as they were, their bytes unchanged (after finish()).
    std::size_t unchanged() const { return unchanged_; }
    // How many temporary files of killed runs were removed at the start.
    std::size_t staleRemoved() const { return stale_removed_; }

private:
    struct File {
        std::size_t index;
        QByteArray name; // in the system's encoding
        QByteArray bytes;
    };
    void run();

    OutputFolder folder_;
    std::size_t given_ = 0;
    std::size_t stale_removed_ = 0;
    // Shared with the thread.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<File> waiting_;
    bool closing_ = false;
    // The thread's own until it ends.
    std::vector<Failure> failures_;
    std::size_t unchanged_ = 0;
    std::thread thread_;
};
