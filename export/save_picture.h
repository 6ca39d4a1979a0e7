// Saving the picture of the symbol lines to a file.
#pragma once

#include "picture_dxf.h"
#include "renderer.h"

#include <QString>

// The picture's file types, told by the name's suffix (any case).
enum class PictureType { none, png, svg, dxf };
PictureType picture_type(const QString &path);

class PictureSvgWriter;

// The picture of `in` as a PNG, SVG or DXF file's bytes, drawn by `renderer`
// (and `svg`, or `dxf` with `dxf_options`, a writer of its own when none is
// given); on refusal `bytes` is empty and the reason, naming the limit
// it passes (work_limits.h), is returned.
QString picture_bytes(PictureType type, const RenderInput &in, SymbolRenderer &renderer,
                      PictureSvgWriter &svg, QByteArray &bytes, PictureDxfWriter *dxf = nullptr,
                      const DxfOptions &dxf_options = {});

// Writes the picture of `in` to `path` as PNG, SVG or DXF (at `dxf`'s size) by its suffix, whole or
// not at all (writeFileAtomically): a failure leaves the old file as it was.
// Returns the reason it failed, empty when the file was written.
QString save_picture_file(const QString &path, const RenderInput &in, SymbolRenderer &renderer,
                          const DxfOptions &dxf = {});
