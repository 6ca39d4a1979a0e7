// Installing the symbol font for the current user on Linux: no administrator
// rights and no installer; fontconfig finds fonts in the user's own folder.
#pragma once

#include "font_status.h"

struct UserFontInstall {
    QString shipped_font;      // the embeddable font that ships with the program; may be empty
    QString font_folder;       // the user's font folder, ending in "/"
    QString fontconfig_folder; // the user's fontconfig rule folder, ending in "/"
};

// Copies the shipped font (and the fontconfig rule beside it, if any) into the
// user's folders, each written whole or not at all; updates fontconfig's cache
// for the font folder and makes the font available to this program.
InstallResult install_for_user(const UserFontInstall &install);

// Writes a copy of `from` at `to` through a temporary file renamed into place,
// creating the folder. On failure `to` is as before and `error` says why.
bool copy_whole_file(const QString &from, const QString &to, QString &error);
