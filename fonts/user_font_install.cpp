/*
 * Installs the shipped font for the current user by copying it, together with any fontconfig rule
 * beside it, into the user's folders. copy_whole_file reads the source into memory and writes it
 * through QSaveFile, so a target is either replaced whole or left as it was. install_for_user
 * copies the rule before the font, then runs fc-cache on the font folder and waits for it. Finally
 * it registers the font with this process when a GUI application exists.
 */
#include "user_font_install.h"

#include "bundled_font.h"
#include "font_places.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QSaveFile>

bool copy_whole_file(const QString &from, const QString &to, QString &error) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
        return false;
    }
    // The whole source is held in memory, with no size limit here.
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        error = source.errorString();
        return false;
    }
    const QString folder = QFileInfo(to).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create the folder ") + folder;
        return false;
    }
    QSaveFile target(to);
    // The checks short-circuit, so commit, which moves the temporary file onto `to`, runs only
    // after a complete write; on any failure the QSaveFile discards its temporary file.
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() ||
        !target.commit()) {
        error = target.errorString();
        return false;
    }
    return true;
}

InstallResult install_for_user(const UserFontInstall &install) {
    // The target path is a plain concatenation, so font_folder must end in a separator.
    InstallResult result{false, install.font_folder + embeddable_font_file, {}};
    if (!font_file_exists(install.shipped_font)) {
        result.reason =
            QStringLiteral("The font file that ships with the program (%1) was not found.")
                .arg(embeddable_font_file);
        return result;
    }
    // The rule first: should it fail, nothing is installed.
    const QString rule = QFileInfo(install.shipped_font).dir().filePath(fontconfig_rule_file);
    QString error;
    // A missing rule is not an error; the font is then installed alone.
    if (font_file_exists(rule) &&
        !copy_whole_file(rule, install.fontconfig_folder + fontconfig_rule_file, error)) {
        result.reason = QStringLiteral("The fontconfig rule could not be written to %1: %2")
                            .arg(install.fontconfig_folder + fontconfig_rule_file, error);
        return result;
    }
    if (!copy_whole_file(install.shipped_font, result.path, error)) {
        result.reason = QStringLiteral("The font could not be written: ") + error;
        return result;
    }
    result.installed = true;

    // fontconfig would also notice the changed folder by itself; the cache makes
    // other programs find the font at once. Its failure leaves the font installed.
    QProcess cache;
    cache.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cache.setStandardOutputFile(QProcess::nullDevice());
    cache.start(QStringLiteral("fc-cache"), {install.font_folder});
    // If fc-cache cannot be started, nothing waits. Otherwise this blocks the caller for up to 60
    // seconds, and a process still running then is killed when `cache` is destroyed on return.
    if (cache.waitForStarted())
        cache.waitForFinished(60'000);

    // instance() is null when there is no application object, and a plain QCoreApplication fails
    // the cast; in either case the font is not registered here.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QFontDatabase::addApplicationFont(result.path);
    return result;
}
