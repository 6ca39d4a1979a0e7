// The picture as PNG bytes, as the clipboard offers it and Save Picture writes it.
#pragma once

#include <QByteArray>

class QImage;

// PNG bytes of `image`: 8-bit grey when every pixel is opaque grey (the
// renderer's black on white), deflated with fast settings; any other image
// through Qt's PNG writer. Empty for a null image. Safe to call from any thread.
QByteArray picture_png(const QImage &image);
