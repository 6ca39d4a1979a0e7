/*
 * Decides which installed symbol font file to report, what the Settings labels say about it, and
 * what Install Font does. refresh_font_labels picks a file with get_font_filename, then
 * get_font_version reads its name and OS/2 tables through font_tables. install_font checks the
 * same folders and calls the platform's install action only when none holds a usable font, and
 * that action's result sets the message.
 */
#include "font_status.h"

#include "bundled_font.h"
#include "font_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The path's bytes in the local file name encoding, for the std::filesystem readers in
// font_tables.
std::filesystem::path native_path(const QString &path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// "Font Version: 1.000" from the name record's "Version 1.000"; a record in
// another form follows the colon whole.
QString version_label(const QString &version) {
    // Example: "version 2.1" gives "Font Version: 2.1", since the match ignores case, while "v2"
    // gives "Font Version: v2".
    static const QString word = QStringLiteral("Version ");
    const QString number =
        version.startsWith(word, Qt::CaseInsensitive) ? version.mid(word.size()) : version;
    return QStringLiteral("Font Version: ") + number;
}

} // namespace

bool font_file_exists(const QString &path) {
    // Relative paths never count, so font_not_found passed on as a file name is treated as no
    // file.
    return QDir::isAbsolutePath(path) && QFileInfo(path).isFile();
}

QStringList font_candidates(const FontFolders &folders) {
    return {folders.system + embeddable_font_file, folders.system + non_embeddable_font_file,
            folders.user + embeddable_font_file, folders.user + non_embeddable_font_file};
}

bool usable_font_file(const QString &path) {
    return font_file_exists(path) && isWholeFont(native_path(path));
}

QString get_font_filename(const FontFolders &folders) {
    const QStringList candidates = font_candidates(folders);
    // Two passes. With a broken sorvik.ttf in the system folder and a whole sorvikn.ttf in the
    // user folder, the second wins; only when no candidate is whole does the first existing one
    // count.
    for (const QString &candidate : candidates)
        if (usable_font_file(candidate))
            return candidate;
    for (const QString &candidate : candidates)
        if (font_file_exists(candidate))
            return candidate;
    return font_not_found;
}

std::optional<QString> embedding_text(std::uint16_t fsType) {
    switch (fsType) {
    case 0:
    case 8:
        return QStringLiteral("Embeddable Font");
    case 2:
        return QStringLiteral("Font is NOT Embeddable");
    default:
        return std::nullopt;
    }
}

void get_font_version(const QString &path, FontLabels &labels) {
    // This covers font_not_found; the version label keeps whatever text it had.
    if (!font_file_exists(path)) {
        labels.embed = QStringLiteral("---");
        return;
    }
    if (!usable_font_file(path)) {
        labels.version = not_usable_font;
        labels.embed = QStringLiteral("---");
        return;
    }
    FontNameInfo names;
    readFontNames(native_path(path), names);
    labels.version = version_label(QString::fromStdU16String(names.version));
    Os2Info os2;
    readOs2Info(native_path(path), os2);
    // An fsType value without a text, 4 for example, leaves the embedding label as it was.
    if (const auto text = embedding_text(os2.fsType))
        labels.embed = *text;
}

void refresh_font_labels(const FontFolders &folders, FontLabels &labels) {
    labels.file_name = get_font_filename(folders);
    get_font_version(labels.file_name, labels);
}

FontMessage install_font(const FontPlatform &platform) {
    const QString embeddable_system = platform.folders.system + embeddable_font_file;
    const QString embeddable_user = platform.folders.user + embeddable_font_file;
    const QString non_embeddable_user = platform.folders.user + non_embeddable_font_file;
    // A file that is no whole font does not count: Install Font replaces it.
    const bool a = usable_font_file(embeddable_system);
    const bool u = usable_font_file(embeddable_user);
    const bool n = usable_font_file(non_embeddable_user);

    const auto message = [](const QString &title, const QString &path, const QString &closing) {
        return FontMessage{title, QStringLiteral("to ") + path + u'\n' + closing};
    };
    // With the embeddable file in both folders, the message names the user's copy.
    if (a || u)
        return message(QStringLiteral("Embeddable Font is already installed"),
                       u ? embeddable_user : embeddable_system, restart_line);
    if (n)
        return message(QStringLiteral("Non Embeddable Font is already installed"),
                       non_embeddable_user, restart_line);
    // A platform without an install action reports failure against the user folder's embeddable
    // path.
    const InstallResult result =
        platform.install ? platform.install()
                         : InstallResult{false, embeddable_user,
                                         QStringLiteral("This system has no way to install it.")};
    if (!result.installed)
        return message(QStringLiteral("Embeddable Font not installed"), result.path, result.reason);
    return message(QStringLiteral("Embeddable Font installed"), result.path,
                   platform.installed_closing);
}

QString message_box_text(const FontMessage &message) {
    return message.title + u'\n' + message.text;
}
