/*
 * Builds the macOS FontPlatform from the system and user font folders. Its install action opens
 * the installer package inside the application bundle.
 */
#include "execute_file.h"
#include "font_places.h"
#include "font_platform.h"
#include "home_folder.h"

#include <QDir>
#include <QFileInfo>

FontPlatform font_platform(const QString &program_dir) {
    // The added "/" gives the folder the trailing slash that mac_installer_package expects.
    const QString package = mac_installer_package(QDir(program_dir).absolutePath() + u'/');
    return {
        {mac_system_font_folder, mac_user_font_folder(userHomeFolder())}, reboot_line, [package] {
            // The system's installer takes over; the program does not wait for it.
            if (!QFileInfo(package).isFile())
                return InstallResult{false, package,
                                     QStringLiteral("The installer package was not found.")};
            // ExecuteFile waits only for the opener, which hands the package over and returns, and
            // gives up after 30 seconds.
            if (!ExecuteFile(package))
                return InstallResult{false, package,
                                     QStringLiteral("The installer could not be opened.")};
            return InstallResult{true, package, {}};
        }};
}
