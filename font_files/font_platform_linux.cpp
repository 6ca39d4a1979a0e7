/*
 * Builds the Linux FontPlatform from the home folder and the XDG variables. Its install action
 * hands install_for_user the bundled font, the user font folder and the fontconfig folder.
 */
#include "bundled_font.h"
#include "font_places.h"
#include "font_platform.h"
#include "home_folder.h"
#include "user_font_install.h"

#include <QDir>
#include <QProcessEnvironment>

FontPlatform font_platform(const QString &program_dir) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = userHomeFolder();
    const UserFontInstall install{
        find_bundled_font(program_dir, embeddable_font_file),
        linux_user_font_folder(home, env.value(QStringLiteral("XDG_DATA_HOME"))),
        linux_fontconfig_folder(home, env.value(QStringLiteral("XDG_CONFIG_HOME")))};
    // The lambda holds its own copy of install, so the paths found here are the ones used when
    // Install Font runs later.
    return {{linux_system_font_folder, install.font_folder}, restart_line, [install] {
                return install_for_user(install);
            }};
}
