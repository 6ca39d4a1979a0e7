// The picture as PNG bytes, as the clipboard offers it and Save Picture writes it.
#pragma once

#include <QByteArray>

class QImage;

// PNG bytes of `image`: 8-bit grey when the image is (the renderer's pictures
// are) or every pixel is opaque grey, deflated by the run coder of
// png_rows.h; any other image through Qt's PNG writer. Empty for a null
// image. Safe to call from any thread.
QByteArray picture_png(const QImage &image);
