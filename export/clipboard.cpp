#include "clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

QByteArray line_html(const QString &line, const QString &family, int points) {
    // The family goes into a quoted CSS string inside an attribute: keep only
    // characters that can end neither.
    QByteArray name;
    for (const QChar c : family)
        if (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_'))
            name += char(c.unicode());
    QByteArray out =
        "<html><head><meta charset=\"utf-8\"></head><body><span style=\"font-family:'" + name + "'";
    if (points > 0)
        out += ";font-size:" + QByteArray::number(points) + "pt";
    out += "\">";
    for (const char32_t c : line.toUcs4()) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (c >= 0x20 && c < 0x7f)
            out += char(c);
        else
            out += "&#x" + QByteArray::number(uint(c), 16).toUpper() + ';';
    }
    out += "</span></body></html>";
    return out;
}

void copy_text_to_clipboard(const QString &text, const QByteArray &html) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("text/html"), html);
    clipboard->setMimeData(data);
}

namespace {

// The picture's image, with its SVG drawing made at the first request and
// kept for the next.
class PictureMimeData : public QMimeData {
public:
    PictureMimeData(const QImage &image, SvgMaker maker) : svg_maker(std::move(maker)) {
        setImageData(image);
    }

    QStringList formats() const override {
        // PNG ahead of the vector drawing: the picture as the clipboard has
        // always held it comes first.
        QStringList list = QMimeData::formats();
        list << QStringLiteral("image/png") << svg_mime_type;
        return list;
    }

protected:
    QVariant retrieveData(const QString &type, QMetaType as) const override {
        if (type == QLatin1String("image/png") && as.id() == QMetaType::QByteArray) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            qvariant_cast<QImage>(imageData()).save(&buffer, "PNG");
            return png;
        }
        if (type != svg_mime_type)
            return QMimeData::retrieveData(type, as);
        make_drawing();
        return svg;
    }

public:
    void make_drawing() const {
        if (svg_maker) {
            svg = svg_maker();
            svg_maker = nullptr;
        }
    }

private:
    mutable SvgMaker svg_maker;
    mutable QByteArray svg;
};

} // namespace

void copy_picture_to_clipboard(const QImage &image, SvgMaker svg) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->setMimeData(new PictureMimeData(image, std::move(svg)));
}

void make_clipboard_drawing() {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->ownsClipboard())
        return;
    if (const auto *picture = dynamic_cast<const PictureMimeData *>(clipboard->mimeData()))
        picture->make_drawing();
}
