#include "dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

QString Dialogs::pictureFile(QWidget *window) {
    static const QString pngFilter = QStringLiteral("PNG picture (*.png)");
    static const QString svgFilter = QStringLiteral("SVG drawing (*.svg)");
    static const QString dxfFilter = QStringLiteral("DXF drawing for CAD (*.dxf)");
    if (pictureFolder_.isEmpty())
        pictureFolder_ = QDir::homePath();
    QString chosenFilter = pngFilter;
    QString path = QFileDialog::getSaveFileName(
        window, QStringLiteral("Save Picture"), pictureFolder_ + QStringLiteral("/symbol.png"),
        pngFilter + QStringLiteral(";;") + svgFilter + QStringLiteral(";;") + dxfFilter,
        &chosenFilter);
    if (path.isEmpty())
        return path;
    // A name typed without a suffix takes the chosen type's.
    if (QFileInfo(path).suffix().isEmpty())
        path += chosenFilter == svgFilter   ? QStringLiteral(".svg")
                : chosenFilter == dxfFilter ? QStringLiteral(".dxf")
                                            : QStringLiteral(".png");
    pictureFolder_ = QFileInfo(path).absolutePath();
    return path;
}

void Dialogs::message(QWidget *window, const QString &text) {
    QMessageBox box(QMessageBox::NoIcon, window->windowTitle(), text, QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("drop_message"));
    box.exec();
}
