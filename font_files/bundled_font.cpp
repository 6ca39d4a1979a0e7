/*
 * Locates the shipped font files and sets up the symbol font. Folders are searched in a fixed
 * order, the embeddable file found first is registered with Qt for this process, and symbol_font
 * asks for the family by name.
 */
#include "bundled_font.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

QStringList bundled_font_dirs(const QString &program_dir) {
    const QDir dir(program_dir);
    // For program_dir /opt/app/bin this gives /opt/app/bin and /opt/app/share/sorvik-wizard,
    // because cleanPath folds away the "../".
    return {dir.absolutePath(),
            QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("../share/sorvik-wizard")))};
}

QString find_bundled_font(const QString &program_dir, const QString &file) {
    for (const QString &dir : bundled_font_dirs(program_dir)) {
        const QFileInfo info(QDir(dir).filePath(file));
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return QString();
}

bool register_bundled_font(const QString &program_dir) {
    const QString path = find_bundled_font(program_dir, embeddable_font_file);
    return !path.isEmpty() && QFontDatabase::addApplicationFont(path) >= 0;
}

QFont symbol_font(int pixel_size) {
    QFont f;
    f.setFamilies({symbol_font_family});
    f.setPixelSize(pixel_size);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}
