// Which symbol font file is installed, what the Settings page says about it,
// and the "Install Font" command's decision and message. The same on every
// platform; only the folders and the install action differ (FontPlatform).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

inline const QString font_not_found = QStringLiteral("Font File not found");
inline const QString restart_line = QStringLiteral(" May need to restart to take effect.");
inline const QString reboot_line = QStringLiteral(" May need to reboot to take effect.");
inline const QString not_usable_font = QStringLiteral("Not a usable font file");

// The system-wide and the per-user font folder, each ending in "/".
struct FontFolders {
    QString system;
    QString user;
};

// The four files looked for, in order: embeddable then non-embeddable, first
// in the system-wide folder, then in the per-user folder.
QStringList font_candidates(const FontFolders &folders);

// Path of the first candidate that is a usable font, else of the first that is
// a file (links followed), else "Font File not found".
QString get_font_filename(const FontFolders &folders);

// The three labels of the Settings page, with their texts before the first refresh.
struct FontLabels {
    QString file_name = QStringLiteral("---");
    QString version = QStringLiteral("Font Version:");
    QString embed = QStringLiteral("---");
};

// The embedding label for a whole fsType value, or nothing when the label keeps its text.
std::optional<QString> embedding_text(std::uint16_t fsType);

// Sets the version and embedding labels from the font file at `path`; a file
// that is no usable font says so in the version label, with "---" for embedding.
void get_font_version(const QString &path, FontLabels &labels);

// The refresh done at start-up and after "Install Font".
void refresh_font_labels(const FontFolders &folders, FontLabels &labels);

// What the install action did: the path it installed to (or meant to), and
// why not when it did not.
struct InstallResult {
    bool installed = false;
    QString path;
    QString reason;
};

// What differs between platforms.
struct FontPlatform {
    FontFolders folders;
    QString installed_closing; // last line of the message after an installation
    std::function<InstallResult()> install;
};

// A message box's title line and the text below it.
struct FontMessage {
    QString title;
    QString text;
};

// The "Install Font" command without its message box: decides the case, runs
// the platform's install action in the last one, and says what to show.
FontMessage install_font(const FontPlatform &platform);

// The text of the message box: title, line feed, text.
QString message_box_text(const FontMessage &message);

// Whether a file (not a folder) is at the absolute `path`, following links.
bool font_file_exists(const QString &path);

// Whether that file is also a whole font (isWholeFont): only such a file
// counts as installed.
bool usable_font_file(const QString &path);
