#include "history_file.h"

#include "atomic_file.h"
#include "output_target.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A thousand long callouts take well under a megabyte.
constexpr qint64 max_history_file_size = 32 * 1024 * 1024;

} // namespace

HistoryLoad load_history(const QString &path) {
    HistoryLoad r;
    const QFileInfo info(path);
    if (!info.exists())
        return r;
    if (!info.isFile()) {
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
    r.history = CalloutHistory::fromText(data);
    return r;
}

bool save_history(const QString &path, const CalloutHistory &history, QString *error) {
    QString reason;
    if (writeFileAtomically(path, history.toText(), reason))
        return true;
    if (error)
        *error = writeError(path, reason);
    return false;
}
