// The data folder: the user's home folder, which holds the settings file.
#pragma once

#include <QString>

// The data folder from a home path: runs of "/" made one and a single "/" at
// the end. `account_home` stands in when `home` is not an absolute path; "/"
// when neither is.
QString data_folder_path(const QString &home, const QString &account_home);

// The data folder: the user's home folder (userHomeFolder) with a trailing
// "/", the same folder below which Install Font puts the font.
QString data_folder();
