#include "publisher.h"

#include "clipboard.h"
#include "picture_svg.h"

RenderInput picture_input(const SymbolDocument &document, const QFont &font, float scale,
                          bool composite) {
    RenderInput in;
    in.top = document.text(Line::Top);
    in.bottom = document.text(Line::Bottom);
    in.font = font;
    if (composite)
        if (const char16_t symbol = document.compositeSymbol())
            in.composite = QString(QChar(symbol));
    in.paste_size = document.pasteSize();
    in.scale = scale;
    return in;
}

Publisher::Publisher(QObject *parent) : QObject(parent) {
    encoder_.setMaxThreadCount(1);
}

void Publisher::publish(const SymbolDocument &document, const QFont &font, float scale) {
    const QString &top = document.text(Line::Top);
    // The whole Top line, as the line's own select-all and copy would put it.
    if (!top.isEmpty())
        copy_text_to_clipboard(top, line_html(top, font.family(), document.pasteSize()));
    if (document.compositeMode()) {
        const RenderInput in = picture_input(document, font, scale, true);
        if (renderer_.renderNext(in))
            // The drawing is made from the same layout when a program asks for it.
            copy_picture_to_clipboard(
                renderer_.picture(),
                [in] { return picture_svg(layout_symbol_scene(in), in.scale); }, encoder_);
    }
    emit published();
}
