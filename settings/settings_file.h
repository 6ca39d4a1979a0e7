// The settings file in the data folder: the paste size and composite mode.
#pragma once

#include <QString>

inline const QString settings_file_name = QStringLiteral("SorvikWizard.ini");

// The settings file's section, and its keys with the defaults a missing or
// unusable value gives.
namespace setting {
inline constexpr QStringView section = u"SorvikWizard";
inline constexpr struct {
    QStringView key;
    int fallback;
} paste_size{u"FontSize", 0}, composite_mode{u"ImageOnly", 0};
} // namespace setting

struct Settings {
    int paste_size = setting::paste_size.fallback; // 0: none chosen
    bool composite_mode = setting::composite_mode.fallback != 0;
};

// A file that cannot be read gives the defaults, as a missing one does; a
// paste size that is not one of the list's is not taken.
Settings load_settings(const QString &path);

// Rewrites the file with `settings`, other sections kept. A file that cannot
// be read is left alone rather than replaced, so what it holds is not lost.
// Returns false with the reason in `error`.
bool save_settings(const QString &path, const Settings &settings, QString *error);
