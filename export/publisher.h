// Publishing: after every change the Top line goes to the clipboard as text,
// or in composite mode a picture of both lines.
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

    // Puts the document on the clipboard in one offer: the Top line as text
    // with an HTML copy that names `font`, or in composite mode the picture
    // (as text when it is too large to draw). Nothing is put while there is
    // nothing to paste: an empty Top line, or in composite mode empty lines
    // without a composite symbol, leaves the user's clipboard as it is.
    void publish(const SymbolDocument &document, const QFont &font, float scale);

    SymbolRenderer &renderer() { return renderer_; }
    const SymbolRenderer &renderer() const { return renderer_; }

signals:
    void published();

private:
    // The picture of `document`, when there is one to draw; false when
    // nothing was put.
    bool publishPicture(const SymbolDocument &document, const QFont &font, float scale);

    SymbolRenderer renderer_;
    // Makes each picture's PNG bytes, one picture at a time, off the
    // user-interface thread.
    QThreadPool encoder_;
};
