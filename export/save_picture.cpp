#include "save_picture.h"

#include "atomic_file.h"
#include "picture_png.h"
#include "picture_svg.h"

#include <QFileInfo>
#include <QImage>

PictureType picture_type(const QString &path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return PictureType::png;
    if (suffix == QLatin1String("svg"))
        return PictureType::svg;
    return PictureType::none;
}

QString save_picture_file(const QString &path, const RenderInput &in, SymbolRenderer &renderer) {
    QByteArray bytes;
    switch (picture_type(path)) {
    case PictureType::none:
        return QStringLiteral("A picture is saved as a .png or an .svg file.");
    case PictureType::svg: {
        const SymbolScene scene = renderer.scene(in);
        if (scene.layout.width == 0 || scene.layout.height == 0)
            return QStringLiteral("The picture is too large.");
        bytes = picture_svg(scene, in.scale);
        break;
    }
    case PictureType::png: {
        QImage image;
        if (!renderer.render(in, image))
            return QStringLiteral("The picture is too large.");
        bytes = picture_png(image);
        if (bytes.isEmpty())
            return QStringLiteral("The picture could not be encoded as PNG.");
        break;
    }
    }
    QString reason;
    if (!writeFileAtomically(path, bytes, reason))
        return reason;
    return {};
}
