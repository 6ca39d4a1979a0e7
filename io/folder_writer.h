// Writing the many files of a batch into one folder, each whole or not at
// all, while the caller makes the next ones.
#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Each file goes to a temporary file in the folder, then is renamed into
// place, so a reader or a killed program never meets half a file; a file that
// fails (a full disk) leaves its old file as it was and no temporary file, and
// the others are written all the same. A file whose bytes are already those
// given is left as it is, time stamp and all: a build that makes a batch again
// rewrites nothing it need not, and what depends on an unchanged file is not
// made again. Unlike writeFileAtomically it does not wait for the disk: a
// batch is the output of a build, which makes it again.
//
// The files are written on a thread of the writer's own, in the order given,
// through the folder opened once.
class FolderWriter {
public:
    // Opens `folder`, which must exist; openError() says why when it cannot.
    explicit FolderWriter(const QString &folder);
    // Waits for the files given.
    ~FolderWriter();
    FolderWriter(const FolderWriter &) = delete;
    FolderWriter &operator=(const FolderWriter &) = delete;

    bool isOpen() const { return folder_ >= 0; }
    QString openError() const { return open_error_; }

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

private:
    struct File {
        std::size_t index;
        QByteArray name; // in the system's encoding
        QByteArray bytes;
    };
    enum class Existing { None, Same, Other };
    void run();
    void writeOne(const File &file);
    Existing existing(const File &file);
    bool linkNew(const File &file);
    void replace(const File &file);
    void fail(const File &file, int error);

    int folder_ = -1;
    QString open_error_;
    std::size_t given_ = 0;
    // Shared with the thread.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<File> waiting_;
    bool closing_ = false;
    // The thread's own until it ends.
    std::vector<Failure> failures_;
    std::size_t unchanged_ = 0;
    bool unnamed_files_ = true; // until the system says it cannot link them
    QByteArray pid_;            // names the temporary files with the count
    unsigned temporary_count_ = 0;
    QByteArray compare_buffer_;
    std::thread thread_;
};
