#include "clipboard.h"

#include "picture_png.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>
#include <memory>

QByteArray line_html(const QString &line, const QString &family, int points) {
    // The family goes into a quoted CSS string inside an attribute: keep only
    // characters that can end neither.
    QByteArray name;
    for (const QChar c : family)
        if (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_'))
            name += char(c.unicode());
    // Language "zxx", no linguistic content: an office program that reads it
    // (LibreOffice: language None) leaves the symbols out of spell checking.
    QByteArray out = "<html><head><meta charset=\"utf-8\"></head><body><span lang=\"zxx\" "
                     "style=\"font-family:'" +
                     name + "'";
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

// The PNG bytes of one picture, made on an encoder thread. The picture is
// held only until its bytes are made or the clipboard drops it, since the
// renderer draws again only into an image that no one else holds.
class PngBytes {
public:
    explicit PngBytes(const QImage &picture) : picture_(picture) {}

    // On the encoder thread; nothing to do for a picture already dropped.
    void make() {
        QImage picture;
        {
            const QMutexLocker lock(&mutex_);
            picture = std::move(picture_);
            picture_ = QImage();
        }
        QByteArray bytes = picture_png(picture);
        picture = QImage();
        const QMutexLocker lock(&mutex_);
        png_ = std::move(bytes);
        made_ = true;
        made_signal_.wakeAll();
    }
    // The bytes, once made.
    QByteArray wait() {
        QMutexLocker lock(&mutex_);
        while (!made_)
            made_signal_.wait(&mutex_);
        return png_;
    }
    void drop() {
        const QMutexLocker lock(&mutex_);
        picture_ = QImage();
    }

private:
    QMutex mutex_;
    QWaitCondition made_signal_;
    QImage picture_;
    QByteArray png_;
    bool made_ = false;
};

// The picture as its PNG bytes and its SVG drawing, each made once and kept.
class PictureMimeData : public QMimeData {
public:
    PictureMimeData(std::shared_ptr<PngBytes> png, SvgMaker maker)
        : png_(std::move(png)), svg_maker(std::move(maker)) {}
    ~PictureMimeData() override { png_->drop(); }

    QStringList formats() const override {
        // PNG ahead of the vector drawing: the picture as the clipboard has
        // always held it comes first.
        return {png_mime_type, svg_mime_type};
    }

    void make_all() const {
        make_drawing();
        png_->wait();
    }

protected:
    QVariant retrieveData(const QString &type, QMetaType as) const override {
        if (type == png_mime_type)
            return png_->wait();
        if (type == svg_mime_type) {
            make_drawing();
            return svg;
        }
        return QMimeData::retrieveData(type, as);
    }

private:
    void make_drawing() const {
        if (svg_maker) {
            svg = svg_maker();
            svg_maker = nullptr;
        }
    }

    std::shared_ptr<PngBytes> png_;
    mutable SvgMaker svg_maker;
    mutable QByteArray svg;
};

} // namespace

void copy_picture_to_clipboard(const QImage &image, SvgMaker svg, QThreadPool &encoder) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto png = std::make_shared<PngBytes>(image);
    encoder.start([png] { png->make(); });
    clipboard->setMimeData(new PictureMimeData(std::move(png), std::move(svg)));
}

void make_clipboard_drawing() {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->ownsClipboard())
        return;
    if (const auto *picture = dynamic_cast<const PictureMimeData *>(clipboard->mimeData()))
        picture->make_all();
}
