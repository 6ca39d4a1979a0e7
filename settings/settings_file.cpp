#include "settings_file.h"

#include "codemap.h"
#include "ini_file.h"

#include <cmath>

namespace {

constexpr check::Standard standards[] = {check::Standard::AsmeY14_5_2018, check::Standard::Iso1101};

} // namespace

Settings load_settings(const QString &path) {
    const IniFile ini = load_ini_file(path).file;
    Settings s;
    const QString size = ini.read_string(setting::section, setting::paste_size.key, {});
    if (codemap::font_size_items().indexOf(size) > 0)
        s.paste_size = size.toInt();
    s.composite_mode = ini.read_bool(setting::section, setting::composite_mode.key,
                                     setting::composite_mode.fallback != 0);
    const QString standard = ini.read_string(setting::section, setting::standard.key, {});
    for (check::Standard st : standards)
        if (standard.compare(check::standard_name(st), Qt::CaseInsensitive) == 0 ||
            standard.compare(check::former_standard_name(st), Qt::CaseInsensitive) == 0)
            s.standard = st;
    s.stay_on_top = ini.read_bool(setting::section, setting::stay_on_top.key,
                                  setting::stay_on_top.fallback != 0);
    bool ok = false;
    const double height =
        ini.read_string(setting::section, setting::letter_height, {}).trimmed().toDouble(&ok);
    const QString unit = ini.read_string(setting::section, setting::letter_unit, {}).trimmed();
    const double metre = unit == u"mm" ? 1000 : 1000 / 25.4;
    if (ok && std::isfinite(height) && height > 0 && height <= metre &&
        (unit == u"mm" || unit == u"in")) {
        s.letter_height = height;
        s.letter_unit = unit;
    }
    return s;
}

bool save_settings(const QString &path, const Settings &settings, QString *error) {
    IniLoad loaded = load_ini_file(path);
    *error = loaded.error;
    if (loaded.state == IniState::Unreadable)
        return false;
    loaded.file.write_string(setting::section, setting::paste_size.key,
                             settings.paste_size > 0 ? QString::number(settings.paste_size)
                                                     : QString());
    loaded.file.write_string(setting::section, setting::composite_mode.key,
                             settings.composite_mode ? u"1" : u"0");
    if (settings.standard != check::Standard(setting::standard.fallback) ||
        loaded.file.value(setting::section, setting::standard.key))
        loaded.file.write_string(setting::section, setting::standard.key,
                                 check::standard_name(settings.standard));
    if (settings.stay_on_top != (setting::stay_on_top.fallback != 0) ||
        loaded.file.value(setting::section, setting::stay_on_top.key))
        loaded.file.write_string(setting::section, setting::stay_on_top.key,
                                 settings.stay_on_top ? u"1" : u"0");
    if (settings.letter_height > 0 && !settings.letter_unit.isEmpty()) {
        loaded.file.write_string(setting::section, setting::letter_height,
                                 QString::number(settings.letter_height));
        loaded.file.write_string(setting::section, setting::letter_unit, settings.letter_unit);
    }
    return save_ini_file(loaded.file, path, error);
}
