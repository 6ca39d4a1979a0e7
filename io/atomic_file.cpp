#include "atomic_file.h"

#include "output_target.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString &error) {
    bool streamed = false;
    const std::optional<QString> file_path = fileToWriteWhole(path, bytes, streamed, error);
    if (!file_path)
        return streamed;
    QSaveFile file(*file_path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    // Qt reports a write cut short by a full disk as an unknown error; the
    // system's own error says what happened.
    errno = 0;
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
    if (!written) {
        error = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
        file.cancelWriting();
        return false;
    }
    // A filesystem may report a full disk only when the data reaches it.
    if (::fsync(file.handle()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
