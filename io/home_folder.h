// The user's home folder, the one place below which the program keeps its
// settings file and installs the font for the user.
#pragma once

#include <QString>

// `home` (the value of HOME) when it is an absolute path, else `accountHome`
// when that is one, else empty. A relative HOME is no home folder, as XDG
// ignores relative base folders.
QString chooseHomeFolder(const QString &home, const QString &accountHome);

// The home folder from HOME, or the account's home folder from the system
// when HOME is unset, empty or relative; empty when there is none.
QString userHomeFolder();
