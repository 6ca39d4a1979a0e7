// "Save Picture…": the picture of both lines into a PNG or SVG file.
#include "mainform.h"

#include "save_picture.h"

#include "widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// When the chooser hook is set it replaces the file dialog; an empty path from either means
// nothing is chosen and nothing is saved.
void TMainForm::SavePictureItemClick() {
    const QString path = picture_file_chooser ? picture_file_chooser() : choose_picture_file();
    if (!path.isEmpty())
        save_picture(path);
}

QString TMainForm::choose_picture_file() {
    static const QString png_filter = QStringLiteral("PNG picture (*.png)");
    static const QString svg_filter = QStringLiteral("SVG drawing (*.svg)");
    // Static, so each later dialog in the run opens in the folder of the last chosen file; the
    // first opens in the home folder.
    static QString folder = QDir::homePath();
    QString chosen_filter = png_filter;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save Picture"), folder + QStringLiteral("/symbol.png"),
        png_filter + QStringLiteral(";;") + svg_filter, &chosen_filter);
    if (path.isEmpty())
        return path;
    // A name typed without a suffix takes the chosen type's.
    if (QFileInfo(path).suffix().isEmpty())
        path += chosen_filter == svg_filter ? QStringLiteral(".svg") : QStringLiteral(".png");
    folder = QFileInfo(path).absolutePath();
    return path;
}

bool TMainForm::save_picture(const QString &path) {
    // The picture is the composite one only while Image Only is checked; an empty reason means the
    // file was written, else the path in native form and the reason go to the message and false is
    // returned.
    const QString reason = save_picture_file(path, picture_input(ImageOnly->isChecked()));
    if (reason.isEmpty())
        return true;
    drop_message(QStringLiteral("The picture was not saved."),
                 QDir::toNativeSeparators(path) + QStringLiteral("\n") + reason);
    return false;
}
