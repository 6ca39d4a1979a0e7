#include "app_data.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

QString account_home() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return QString::fromLocal8Bit(found->pw_dir);
}

} // namespace

QString data_folder_path(const QString &home, const QString &account_home) {
    const QString &path = home.isEmpty() ? account_home : home;
    QString out;
    out.reserve(path.size() + 1);
    for (QChar c : path)
        if (c != u'/' || !out.endsWith(u'/'))
            out += c;
    if (!out.endsWith(u'/'))
        out += u'/';
    return out;
}

QString data_folder() {
    const QString home = qEnvironmentVariable("HOME");
    return data_folder_path(home, home.isEmpty() ? account_home() : QString());
}
