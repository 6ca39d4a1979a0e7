// Publishing: after every change the Top line goes to the clipboard as text,
// and in composite mode a picture of both lines replaces it.
#pragma once

#include "document.h"
#include "renderer.h"

#include <QFont>
#include <QObject>
#include <QThreadPool>

// What the picture of `document` shows, drawn in `font` (family and style;
// the paste size gives the size) at canvas scale `scale`; the composite
// layout only when `composite`.
RenderInput picture_input(const SymbolDocument &document, const QFont &font, float scale,
                          bool composite);

class Publisher : public QObject {
    Q_OBJECT
public:
    explicit Publisher(QObject *parent = nullptr);

    // Puts the document on the clipboard: the Top line as text with an HTML
    // copy that names `font`, when the line is not empty; in composite mode
    // the picture, which replaces it. A picture too large to draw leaves the
    // clipboard as the text left it.
    void publish(const SymbolDocument &document, const QFont &font, float scale);

    SymbolRenderer &renderer() { return renderer_; }
    const SymbolRenderer &renderer() const { return renderer_; }

signals:
    void published();

private:
    SymbolRenderer renderer_;
    // Makes each picture's PNG bytes, one picture at a time, off the
    // user-interface thread.
    QThreadPool encoder_;
};
