// The caret and selection of a one-line edit box, kept across a change of its
// text that should not move them.
#pragma once

#include <QLineEdit>

class EditCaret {
public:
    explicit EditCaret(const QLineEdit *edit)
        : start_(edit->selectionStart()), length_(edit->selectionLength()),
          caret_(edit->cursorPosition()) {}

    // Puts them back, cut to the text the box holds now; a selection keeps the
    // caret at the end it was on.
    void restore(QLineEdit *edit) const {
        const int size = int(edit->text().size());
        const int start = qMin(start_, size);
        const int length = qMin(length_, size - start);
        if (length > 0) {
            if (caret_ == start_)
                edit->setSelection(start + length, -length);
            else
                edit->setSelection(start, length);
        } else {
            edit->setCursorPosition(qMin(caret_, size));
        }
    }

private:
    int start_, length_, caret_;
};
