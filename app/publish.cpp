// Publishing: after every change the Top line goes to the clipboard as text,
// and in composite mode a picture of both lines replaces it.
#include "mainform.h"

#include "clipboard.h"
#include "list_routines.h"
#include "picture_svg.h"
#include "renderer.h"
#include "widgets.h"

#include <QLineEdit>
#include <utility>

namespace {

// Writes the text back without U+0000; returns the cleaned text.
QString clean_line(QLineEdit *edit) {
    const QString text = delete_nulls_from_string(edit->text());
    // Setting the same text again would drop the caret and selection.
    if (text.size() != edit->text().size())
        edit->setText(text);
    return text;
}

} // namespace

void TMainForm::put_in_clipboard() {
    const QString top = clean_line(TopDisplayEdit);
    // The whole Top line, as the line's own select-all and copy would put
    // it, with an HTML copy beside it that names the font; the selection in
    // the line is never touched.
    if (!top.isEmpty())
        copy_text_to_clipboard(top, line_html(top, TopDisplayEdit->font().family(), paste_size()));
    if (!ImageOnly->isChecked())
        return;
    clean_line(BottomDisplayEdit);
    put_image_in_clipboard();
}

int TMainForm::paste_size() const {
    return has_text(FontSizeCombo) ? get_text(FontSizeCombo).toInt() : 0;
}

RenderInput TMainForm::picture_input(bool composite) const {
    RenderInput in;
    in.top = TopDisplayEdit->text();
    in.bottom = BottomDisplayEdit->text();
    in.font = TopDisplayEdit->font();
    if (composite)
        in.composite = get_text(Composite);
    in.paste_size = paste_size();
    in.scale = float(devicePixelRatioF());
    return in;
}

void TMainForm::put_image_in_clipboard() {
    const RenderInput in = picture_input(true);
    // The clipboard holds the last picture until it takes the next one, so the
    // two images take turns and neither is allocated anew while sizes stay.
    std::swap(Image1, Image1Spare);
    if (render_symbol_image(in, Image1)) {
        // The drawing is made from the same layout when a program asks for it.
        copy_picture_to_clipboard(Image1,
                                  [in] { return picture_svg(layout_symbol_scene(in), in.scale); });
        return;
    }
    // A picture too large to draw leaves the clipboard as the text copy left it
    // and Image1 as the last picture.
    std::swap(Image1, Image1Spare);
}
