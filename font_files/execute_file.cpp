#include "execute_file.h"

#include <QDir>
#include <QProcess>

QString default_opener() {
#ifdef Q_OS_MACOS
    return QStringLiteral("open");
#else
    return QStringLiteral("xdg-open");
#endif
}

bool ExecuteFile(const QString &path, const QString &opener) {
    // Openers hand the file over and return; one that hangs is not waited for forever.
    constexpr int wait_ms = 30'000;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    process.start(opener, {absolute});
    if (!process.waitForFinished(wait_ms)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
