// How much work one callout may ask for: the one table of limits the window,
// Save Picture and the command line apply alike, to PNG and SVG alike.
#pragma once

#include "callout.h"

#include <QString>
#include <QtGlobal>

namespace limits {

// Longest side of a picture in device pixels: beyond it QPainter's raster
// engine no longer guarantees what it draws.
inline constexpr int picture_side = 32767;

// Most pixels in one picture, 64 mebipixels (8192 × 8192): a byte a pixel, so
// at most 64 MiB for the picture, twice that while a publish draws the next
// one beside the one on the clipboard (docs/performance.md has the figures).
// A Top line of a few thousand symbols at paste size 36 and scale 2 fits; the
// sides alone would let one picture take 1 GiB.
inline constexpr qint64 picture_area = qint64(1) << 26;

// Most characters in one callout, and in one line of the window: the
// reader's limit (callout.h), Qt's own for a one-line edit.
inline constexpr int callout_length = callout::max_length;

// Most bytes in one line of a batch file: a file name (at most 255 bytes), a
// tab and a callout at its limit in UTF-8 (at most three bytes a character).
inline constexpr int batch_line_length = 255 + 1 + 3 * callout_length;

// The paste size in whole points, and the canvas scale (a screen's device
// pixel ratio: 1, 1.25, 2 ...), that a picture may be drawn at.
inline constexpr int min_paste_size = 1, max_paste_size = 1000;
inline constexpr double min_scale = 1, max_scale = 16;

} // namespace limits

// Whether a picture of `width` × `height` whole device pixels is drawn: the
// one test of both limits the renderer and the messages share.
bool picture_fits(qint64 width, qint64 height);

// Why a picture of `width` × `height` device pixels (before rounding, as the
// renderer rounds them) is not drawn, naming the limit it passes; empty when
// it is within both.
QString picture_size_refusal(double width, double height);
