// The program's version as the build set it.
#pragma once

#include <QCoreApplication>
#include <QString>

// The application's version string; empty when none was set.
inline QString get_version() {
    return QCoreApplication::applicationVersion();
}
