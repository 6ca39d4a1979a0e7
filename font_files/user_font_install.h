// Installing the symbol font for the current user on Linux: no administrator
// rights and no installer; fontconfig finds fonts in the user's own folder.
#pragma once

#include "font_status.h"

struct UserFontInstall {
    QString shipped_font;      // the embeddable font that ships with the program; may be empty
    QString font_folder;       // the user's font folder, ending in "/"; empty: none
    QString fontconfig_folder; // the user's fontconfig rule folder, ending in "/"; empty: none
};

// Files larger than this are not copied (a font or rule is far smaller).
inline constexpr qint64 max_installed_file_size = 64 * 1024 * 1024;

// How long fc-cache may take before it is ended.
inline constexpr int font_cache_timeout_ms = 60'000;

// Copies the shipped font and the fontconfig rule beside it (if any) into the
// user's folders: both or neither, each written whole or not at all, so a
// broken file at the target is replaced. Then starts fontconfig's cache update
// for the font folder without waiting for it, and makes the font available to
// this program.
InstallResult install_for_user(const UserFontInstall &install);

// Runs `program` (fc-cache) on the font folder in the background and returns
// at once; one still running after `timeout_ms` is ended.
void start_font_cache_update(const QString &font_folder,
                             const QString &program = QStringLiteral("fc-cache"),
                             int timeout_ms = font_cache_timeout_ms);

// Writes a copy of `from` at `to` whole or not at all (writeFileAtomically),
// creating the folder. On failure `to` is as before and `error` says why.
bool copy_whole_file(const QString &from, const QString &to, QString &error);
