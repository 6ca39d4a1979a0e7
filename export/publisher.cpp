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

namespace {

// The whole Top line, as the line's own select-all and copy would put it; an
// empty line leaves the clipboard as it is.
void publish_text(const QString &top, const QFont &font, int paste_size) {
    if (!top.isEmpty())
        copy_text_to_clipboard(top, line_html(top, font.family(), paste_size));
}

} // namespace

Publisher::Publisher(QObject *parent) : QObject(parent) {
    encoder_.setMaxThreadCount(1);
}

void Publisher::publish(const SymbolDocument &document, const QFont &font, float scale) {
    // One offer on the clipboard per publish, holding every format of its
    // mode: a Wayland compositor keeps only the first selection set for one
    // input event, and a program that pastes between two offers would read
    // the wrong one.
    if (!document.compositeMode() || !publishPicture(document, font, scale))
        publish_text(document.text(Line::Top), font, document.pasteSize());
    emit published();
}

bool Publisher::publishPicture(const SymbolDocument &document, const QFont &font, float scale) {
    const RenderInput in = picture_input(document, font, scale, true);
    // A picture of nothing would replace what the user copied with blank
    // pixels; the Top line is empty then, so no text is put either.
    if (in.top.isEmpty() && in.bottom.isEmpty() && !is_composite_symbol(in.composite))
        return false;
    if (!renderer_.renderNext(in))
        return false;
    // The drawing is made from the same layout when a program asks for it.
    copy_picture_to_clipboard(
        renderer_.picture(), [in] { return picture_svg(layout_symbol_scene(in), in.scale); },
        encoder_);
    return true;
}
