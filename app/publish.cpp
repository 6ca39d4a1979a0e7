// Publishing: after every change the Top line goes to the clipboard as text,
// and in composite mode a picture of both lines replaces it.
#include "mainform.h"

#include "clipboard.h"
#include "edit_caret.h"
#include "list_routines.h"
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
    if (!top.isEmpty()) {
        const EditCaret kept(TopDisplayEdit);
        TopDisplayEdit->selectAll();
        TopDisplayEdit->copy();
        kept.restore(TopDisplayEdit);
    }
    if (!ImageOnly->isChecked())
        return;
    clean_line(BottomDisplayEdit);
    put_image_in_clipboard();
}

void TMainForm::put_image_in_clipboard() {
    RenderInput in;
    in.top = TopDisplayEdit->text();
    in.bottom = BottomDisplayEdit->text();
    in.font = TopDisplayEdit->font();
    in.composite = get_text(Composite);
    in.paste_size = has_text(FontSizeCombo) ? get_text(FontSizeCombo).toInt() : 0;
    in.scale = float(devicePixelRatioF());
    // The clipboard holds the last picture until it takes the next one, so the
    // two images take turns and neither is allocated anew while sizes stay.
    std::swap(Image1, Image1Spare);
    if (render_symbol_image(in, Image1)) {
        copy_image_to_clipboard(Image1);
        return;
    }
    // A picture too large to draw leaves the clipboard as the text copy left it
    // and Image1 as the last picture.
    std::swap(Image1, Image1Spare);
}
