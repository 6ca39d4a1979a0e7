// Putting the published symbol lines on the system clipboard.
#pragma once

#include <QString>

class QImage;

// The string with every U+0000 removed; all other characters keep their order.
QString delete_nulls_from_string(const QString &s);

// Puts the image on the clipboard as a PNG picture, replacing what it held.
// Does nothing when the platform offers no clipboard.
void copy_image_to_clipboard(const QImage &image);
