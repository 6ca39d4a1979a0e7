#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

QString delete_nulls_from_string(const QString &s) {
    QString out = s;
    out.remove(QChar(u'\0'));
    return out;
}

void copy_image_to_clipboard(const QImage &image) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // QClipboard::setImage offers image/png (and the other image types Qt
    // converts to) and replaces the previous content as one put.
    clipboard->setImage(image);
}
