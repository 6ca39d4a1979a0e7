// The settings file in the data folder: the paste size, composite mode and
// the standard of the rule check.
#pragma once

#include "frame_check.h"

#include <QString>

inline const QString settings_file_name = QStringLiteral("SorvikWizard.ini");

// The settings file's section, and its keys with the defaults a missing or
// unusable value gives.
namespace setting {
inline constexpr QStringView section = u"SorvikWizard";
inline constexpr struct {
    QStringView key;
    int fallback;
} paste_size{u"FontSize", 0}, composite_mode{u"ImageOnly", 0},
    standard{u"Standard", int(check::Standard::AsmeY14_5_2018)};
} // namespace setting

struct Settings {
    int paste_size = setting::paste_size.fallback; // 0: none chosen
    bool composite_mode = setting::composite_mode.fallback != 0;
    check::Standard standard = check::Standard(setting::standard.fallback);
};

// A file that cannot be read gives the defaults, as a missing one does; a
// paste size that is not one of the list's is not taken, nor a standard
// whose name is not one of check::standard_name's (compared without case).
Settings load_settings(const QString &path);

// Rewrites the file with `settings`, other sections kept. The standard is
// written when it is not the default or the file names one already, so a
// file of a program that never chose one holds only the other two keys.
// A file that cannot be read is left alone rather than replaced, so what it
// holds is not lost. Returns false with the reason in `error`.
bool save_settings(const QString &path, const Settings &settings, QString *error);
