/*
 * Turns a render input into the bytes of a PNG, SVG or DXF picture and writes them to a file.
 * picture_type picks the format from the path's suffix. picture_bytes checks the scale first. For
 * SVG and DXF it has the renderer lay out a scene and hands that to a writer; for PNG it has the
 * renderer draw a raster image and encodes it. save_picture_file chains the two and writes the
 * bytes atomically, and every refusal comes back as a message, empty on success.
 */
#include "save_picture.h"

#include "atomic_file.h"
#include "output_target.h"
#include "picture_png.h"
#include "picture_svg.h"
#include "work_limits.h"

#include <QFileInfo>
#include <QImage>

PictureType picture_type(const QString &path) {
    // The suffix is what follows the last dot, lowered, so "a.tar.PNG" gives "png".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return PictureType::png;
    if (suffix == QLatin1String("svg"))
        return PictureType::svg;
    if (suffix == QLatin1String("dxf"))
        return PictureType::dxf;
    return PictureType::none;
}

QString picture_bytes(PictureType type, const RenderInput &in, SymbolRenderer &renderer,
                      PictureSvgWriter &svg, QByteArray &bytes, PictureDxfWriter *dxf,
                      const DxfOptions &dxf_options) {
    // Cleared before any check, so every refusal below leaves `bytes` empty.
    bytes.clear();
    if (type == PictureType::none)
        return QStringLiteral("A picture is saved as a .png, an .svg or a .dxf file.");
    // Written as a negated range test so that a NaN scale is refused too.
    if (!(in.scale >= limits::min_scale && in.scale <= limits::max_scale))
        return QStringLiteral("The scale may be from %1 to %2.")
            .arg(limits::min_scale)
            .arg(limits::max_scale);
    // Why a picture is not drawn: a limit it passes, else no memory for it.
    const auto refusal = [](const SymbolScene &scene) {
        // A scene that has a size passed both limits, so a failed render can only mean the
        // allocation failed.
        if (scene.layout.width > 0 && scene.layout.height > 0)
            return QStringLiteral("The picture could not be drawn: no memory for %1 × %2 pixels.")
                .arg(scene.layout.width)
                .arg(scene.layout.height);
        const QString limit = picture_size_refusal(scene.layout.W, scene.layout.H);
        // The generic message covers a zero size that picture_size_refusal finds within the
        // limits.
        return limit.isEmpty() ? QStringLiteral("The picture is too large.") : limit;
    };
    if (type == PictureType::svg || type == PictureType::dxf) {
        const SymbolScene scene = renderer.scene(in);
        if (scene.layout.width == 0 || scene.layout.height == 0)
            return refusal(scene);
        if (type == PictureType::svg) {
            bytes = svg.write(scene, in.scale);
            return {};
        }
        if (!letter_height_allowed(dxf_options.letter_height, dxf_options.unit))
            return QStringLiteral("The letter height may be from %1 mm to %2 mm.")
                .arg(limits::min_letter_height_mm)
                .arg(limits::max_letter_height_mm);
        // Built even when `dxf` is given, and used only when it is null.
        PictureDxfWriter own;
        bytes = (dxf ? *dxf : own).write(scene, dxf_options);
        if (bytes.isEmpty())
            return QStringLiteral("The callout draws nothing.");
        return {};
    }
    QImage image;
    if (!renderer.render(in, image))
        return refusal(renderer.scene(in));
    bytes = picture_png(image);
    if (bytes.isEmpty())
        return QStringLiteral("The picture could not be encoded as PNG.");
    return {};
}

QString save_picture_file(const QString &path, const RenderInput &in, SymbolRenderer &renderer,
                          const DxfOptions &dxf) {
    QByteArray bytes;
    PictureSvgWriter svg;
    if (const QString refusal =
            picture_bytes(picture_type(path), in, renderer, svg, bytes, nullptr, dxf);
        !refusal.isEmpty())
        return refusal;
    QString reason;
    if (!writeFileAtomically(path, bytes, reason))
        return writeError(path, reason);
    return {};
}
