// Saving the picture of the symbol lines to a file.
#pragma once

#include "renderer.h"

#include <QString>

// The picture's file types, told by the name's suffix (any case).
enum class PictureType { none, png, svg };
PictureType picture_type(const QString &path);

// Writes the picture of `in` to `path` as PNG or SVG by its suffix, whole or
// not at all (writeFileAtomically): a failure leaves the old file as it was.
// Returns the reason it failed, empty when the file was written.
QString save_picture_file(const QString &path, const RenderInput &in, SymbolRenderer &renderer);
