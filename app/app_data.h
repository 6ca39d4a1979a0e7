// The data folder: the user's home folder, which holds the settings file.
#pragma once

#include <QString>

// The data folder from a home path: runs of "/" made one and a single "/" at
// the end. `account_home` stands in when `home` is empty; "/" when both are.
QString data_folder_path(const QString &home, const QString &account_home);

// The data folder: the user's home folder with a trailing "/", from HOME, or
// the account's home folder from the system when HOME is unset or empty.
QString data_folder();
