#include "font_places.h"

namespace {

// `dir` with exactly one "/" at its end.
QString with_slash(QString dir) {
    while (dir.endsWith(u'/') && dir.size() > 1)
        dir.chop(1);
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

// An XDG base folder: the variable's value when it is an absolute path, else
// the default below the home folder; empty without either.
QString xdg_base(const QString &value, const QString &home, const QString &fallback) {
    if (value.startsWith(u'/'))
        return with_slash(value);
    if (!home.startsWith(u'/'))
        return {};
    return with_slash(home) + fallback;
}

} // namespace

QString linux_user_font_folder(const QString &home, const QString &xdg_data_home) {
    const QString base = xdg_base(xdg_data_home, home, QStringLiteral(".local/share/"));
    return base.isEmpty() ? base : base + QStringLiteral("fonts/");
}

QString linux_fontconfig_folder(const QString &home, const QString &xdg_config_home) {
    const QString base = xdg_base(xdg_config_home, home, QStringLiteral(".config/"));
    return base.isEmpty() ? base : base + QStringLiteral("fontconfig/conf.d/");
}

QString mac_user_font_folder(const QString &home) {
    return home.startsWith(u'/') ? with_slash(home) + QStringLiteral("Library/Fonts/") : QString();
}

QString mac_installer_package(const QString &executable_folder) {
    const QString macos = QStringLiteral("MacOS");
    const qsizetype cut = executable_folder.indexOf(macos);
    const QString base = cut >= 0 ? executable_folder.left(cut) : executable_folder;
    return base + macos + u'/' + mac_installer_name;
}
