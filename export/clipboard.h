// Putting the published symbol lines on the system clipboard.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QImage;
class QThreadPool;

// The line as HTML for programs that paste formatted text: one span whose
// style names the font `family` and, when `points` is above 0, its size in
// points, marked as no language (the symbols are no words to check). Every
// character but printable ASCII is a numeric character reference, so the
// markup reads the same in any character set.
QByteArray line_html(const QString &line, const QString &family, int points);

// Puts `text` on the clipboard as plain text together with `html`, in one put.
void copy_text_to_clipboard(const QString &text, const QByteArray &html);

// The SVG drawing of a picture, made when a program asks for it.
using SvgMaker = std::function<QByteArray()>;

// Puts the picture on the clipboard as image/png and image/svg+xml, the types
// that office, drawing and browser programs read. The PNG bytes are made once,
// on a thread of `encoder`, starting now; a program that asks before they are
// made waits for them, never for an older picture. The drawing is made by
// `svg` when a program first asks for it, and kept. Does nothing without a
// clipboard.
void copy_picture_to_clipboard(const QImage &image, SvgMaker svg, QThreadPool &encoder);

// Makes the PNG bytes and the SVG drawing of the picture the clipboard holds
// from this program, if they are not made yet: for a clipboard manager that
// reads them after the program has begun to end.
void make_clipboard_drawing();

inline const QString png_mime_type = QStringLiteral("image/png");
inline const QString svg_mime_type = QStringLiteral("image/svg+xml");
