// The settings file in the data folder: the paste size, composite mode, the
// standard of the rule check, whether the window stays on top, and the
// letter height of a DXF drawing.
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
    standard{u"Standard", int(check::Standard::AsmeY14_5_2018)}, stay_on_top{u"StayOnTop", 1};
// A DXF drawing's letter height, a number, and its unit, "mm" or "in".
inline constexpr QStringView letter_height = u"LetterHeight", letter_unit = u"LetterUnit";
} // namespace setting

struct Settings {
    int paste_size = setting::paste_size.fallback; // 0: none chosen
    bool composite_mode = setting::composite_mode.fallback != 0;
    check::Standard standard = check::Standard(setting::standard.fallback);
    bool stay_on_top = setting::stay_on_top.fallback != 0;
    // The letter height in letter_unit; 0 when none is chosen, and the
    // standard's applies (3.5 mm for ISO, 0.12 in for ASME).
    double letter_height = 0;
    QString letter_unit; // "mm" or "in"; empty with no letter height
};

// A file that cannot be read gives the defaults, as a missing one does; a
// paste size that is not one of the list's is not taken, nor a standard
// whose name is not one of check::standard_name's or former_standard_name's
// (compared without case).
Settings load_settings(const QString &path);

// Rewrites the file with `settings`, other sections kept. The standard and
// StayOnTop are written when they are not the default or the file names them
// already, so a file of a program that never chose them holds only the paste
// size and composite mode. The letter height is written with its unit when
// one is given; without one the file's lines are kept as they are (the window
// has no control for it, and saving must not lose what the user wrote).
// A file that cannot be read is left alone rather than replaced, so what it
// holds is not lost. Returns false with the reason in `error`.
bool save_settings(const QString &path, const Settings &settings, QString *error);
