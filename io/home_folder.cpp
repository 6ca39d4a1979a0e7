#include "home_folder.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

QString accountHomeFolder() {
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return QString::fromLocal8Bit(found->pw_dir);
}

} // namespace

QString chooseHomeFolder(const QString &home, const QString &accountHome) {
    if (home.startsWith(u'/'))
        return home;
    if (accountHome.startsWith(u'/'))
        return accountHome;
    return {};
}

QString userHomeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    return chooseHomeFolder(home, home.startsWith(u'/') ? QString() : accountHomeFolder());
}
