// Where the symbol font and its installer are, on Linux and on macOS. Pure
// functions of the environment and the program's folder, so both platforms'
// rules are tested everywhere.
#pragma once

#include <QString>

// Linux: fonts for everyone, and the user's own (read by fontconfig).
inline const QString linux_system_font_folder = QStringLiteral("/usr/local/share/fonts/");

// $XDG_DATA_HOME/fonts/, or `home`/.local/share/fonts/ when XDG_DATA_HOME is unset,
// empty or relative (such a value is to be ignored). Empty when `home` is no
// absolute path either. `home` is userHomeFolder(), as for the settings file.
QString linux_user_font_folder(const QString &home, const QString &xdg_data_home);

// $XDG_CONFIG_HOME/fontconfig/conf.d/, by default $HOME/.config/fontconfig/conf.d/.
QString linux_fontconfig_folder(const QString &home, const QString &xdg_config_home);

// The fontconfig rule that may ship beside the embeddable font.
inline const QString fontconfig_rule_file = QStringLiteral("65-sorvik.conf");

// macOS: the two font folders and the installer package in the application bundle.
inline const QString mac_system_font_folder = QStringLiteral("/Library/Fonts/");
inline const QString mac_installer_name = QStringLiteral("SorvikFont.pkg");

// The user's own font folder, from the home folder (not from where the program
// lies); empty without a home folder.
QString mac_user_font_folder(const QString &home);

// The installer package for a program in `executable_folder` (ending in "/"):
// the folder cut before its first "MacOS", then "MacOS/SorvikFont.pkg".
QString mac_installer_package(const QString &executable_folder);
