#include "user_font_install.h"

#include "atomic_file.h"
#include "bundled_font.h"
#include "font_places.h"
#include "output_target.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <optional>

namespace {

// The bytes of a file, at most `limit` of them; false when it is larger or unreadable.
bool read_small_file(const QString &path, qint64 limit, QByteArray &bytes, QString &error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    // One byte past the limit tells a larger file.
    bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    if (bytes.size() > limit) {
        error = QStringLiteral("larger than %1 bytes").arg(limit);
        return false;
    }
    return true;
}

// Puts back what was at `path` before an installation that did not complete:
// the old bytes, or no file when there was none.
void restore_file(const QString &path, const std::optional<QByteArray> &before) {
    QString ignored;
    if (before)
        writeFileAtomically(path, *before, ignored);
    else
        QFile::remove(path);
}

} // namespace

bool copy_whole_file(const QString &from, const QString &to, QString &error) {
    QByteArray bytes;
    if (!read_small_file(from, max_installed_file_size, bytes, error))
        return false;
    const QString folder = QFileInfo(to).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create the folder ") + folder;
        return false;
    }
    return writeFileAtomically(to, bytes, error);
}

void start_font_cache_update(const QString &font_folder, const QString &program, int timeout_ms) {
    // Owned by the application, so that quitting ends one that still runs.
    auto *cache = new QProcess(QCoreApplication::instance());
    cache->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cache->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(cache, &QProcess::finished, cache, &QObject::deleteLater);
    QObject::connect(cache, &QProcess::errorOccurred, cache, [cache](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            cache->deleteLater();
    });
    // One that hangs is ended; fontconfig notices the new font by itself as well.
    QTimer::singleShot(timeout_ms, cache, [cache] { cache->kill(); });
    cache->start(program, {QStringLiteral("--"), font_folder});
}

InstallResult install_for_user(const UserFontInstall &install) {
    // Links at either place are kept and their targets written: messages name
    // the files written.
    InstallResult result{false, outputTarget(install.font_folder + embeddable_font_file).path, {}};
    if (install.font_folder.isEmpty() || install.fontconfig_folder.isEmpty()) {
        result.reason = QStringLiteral("There is no home folder to install the font into.");
        return result;
    }
    if (!font_file_exists(install.shipped_font)) {
        result.reason =
            QStringLiteral("The font file that ships with the program (%1) was not found.")
                .arg(embeddable_font_file);
        return result;
    }
    // Both or neither: the rule goes first, and is taken back when the font
    // cannot be written.
    const QString rule = QFileInfo(install.shipped_font).dir().filePath(fontconfig_rule_file);
    const QString installed_rule =
        outputTarget(install.fontconfig_folder + fontconfig_rule_file).path;
    const bool with_rule = font_file_exists(rule);
    std::optional<QByteArray> rule_before;
    QString error;
    if (with_rule) {
        if (QFileInfo(installed_rule).isFile()) {
            QByteArray bytes;
            if (!read_small_file(installed_rule, max_installed_file_size, bytes, error)) {
                result.reason = QStringLiteral("The fontconfig rule at %1 could not be read: %2")
                                    .arg(installed_rule, error);
                return result;
            }
            rule_before = bytes;
        }
        if (!copy_whole_file(rule, installed_rule, error)) {
            result.reason = QStringLiteral("The fontconfig rule could not be written to %1: %2")
                                .arg(installed_rule, error);
            return result;
        }
    }
    if (!copy_whole_file(install.shipped_font, result.path, error)) {
        if (with_rule)
            restore_file(installed_rule, rule_before);
        result.reason = QStringLiteral("The font could not be written: ") + error;
        return result;
    }
    result.installed = true;

    // The font is in place now; the cache, which lets other programs find it
    // at once, is updated in the background. Its failure leaves the font installed.
    start_font_cache_update(install.font_folder);

    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QFontDatabase::addApplicationFont(result.path);
    return result;
}
