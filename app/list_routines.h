// Reading a drop-down list's selection.
#pragma once

#include <QComboBox>

// Whether the list has a selected item with a non-empty text.
inline bool has_text(const QComboBox *c) {
    return c->currentIndex() >= 0 && !c->currentText().isEmpty();
}

// The selected item's text; empty when nothing is selected.
inline QString get_text(const QComboBox *c) {
    return c->currentIndex() >= 0 ? c->currentText() : QString();
}

// The first character of the selected item's text; U+0000 when there is none.
inline char16_t get_char(const QComboBox *c) {
    const QString t = get_text(c);
    return t.isEmpty() ? char16_t(0) : t.front().unicode();
}

// Selects the first item whose text is `text`, or nothing when none matches.
inline void select_text(QComboBox *c, const QString &text) {
    c->setCurrentIndex(c->findText(text, Qt::MatchExactly));
}
