// The settings file in the data folder: the paste font size and composite mode.
#include "mainform.h"

#include "ini_file.h"
#include "list_routines.h"
#include "widgets.h"

#include <QDebug>

namespace {

constexpr QStringView section = u"SorvikWizard";
constexpr QStringView font_size_key = u"FontSize";
constexpr QStringView image_only_key = u"ImageOnly";

} // namespace

QString TMainForm::settings_path() const {
    return data_folder + settings_file_name;
}

void TMainForm::load_settings() {
    // A file that cannot be read gives the defaults, as a missing one does.
    const IniFile ini = load_ini_file(settings_path()).file;
    const int size = FontSizeCombo->findText(ini.read_string(section, font_size_key, {}));
    if (size > 0 && size < FontSizeCombo->count())
        FontSizeCombo->setCurrentIndex(size);
    ImageOnly->setChecked(ini.read_bool(section, image_only_key, false));
    set_composite();
}

// A file that cannot be written never keeps the program from closing; a file
// that cannot be read is left alone rather than replaced, so what it holds is
// not lost.
bool TMainForm::save_settings() {
    const QString path = settings_path();
    IniLoad loaded = load_ini_file(path);
    QString error = loaded.error;
    if (loaded.state != IniState::Unreadable) {
        loaded.file.write_string(section, font_size_key, get_text(FontSizeCombo));
        loaded.file.write_string(section, image_only_key, ImageOnly->isChecked() ? u"1" : u"0");
        if (save_ini_file(loaded.file, path, &error))
            return true;
    }
    qWarning().noquote()
        << QStringLiteral("Sorvik Wizard: settings not saved to %1: %2").arg(path, error);
    return false;
}
