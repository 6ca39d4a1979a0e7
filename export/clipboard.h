// Putting the published symbol lines on the system clipboard.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QImage;

// The line as HTML for programs that paste formatted text: one span whose
// style names the font `family` and, when `points` is above 0, its size in
// points. Every character but printable ASCII is a numeric character
// reference, so the markup reads the same in any character set.
QByteArray line_html(const QString &line, const QString &family, int points);

// Puts `text` on the clipboard as plain text together with `html`, in one put.
void copy_text_to_clipboard(const QString &text, const QByteArray &html);

// The SVG drawing of a picture, made when a program asks for it.
using SvgMaker = std::function<QByteArray()>;

// Puts the image on the clipboard as a PNG picture (and the other image types
// Qt converts to) and offers image/svg+xml beside it, made by `svg` only when
// another program asks for that type. Does nothing without a clipboard.
void copy_picture_to_clipboard(const QImage &image, SvgMaker svg);

// Makes the SVG drawing of the picture the clipboard holds from this program,
// if it is not made yet: for a clipboard manager that reads it after the
// program has begun to end.
void make_clipboard_drawing();

inline const QString svg_mime_type = QStringLiteral("image/svg+xml");
